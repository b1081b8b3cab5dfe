#!/usr/bin/env bash
# Installs what is missing, builds, and starts the most complete program the
# tree has: the control panel once it exists, until then the tools below.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"

for program in vantor vantorctl vantor-reg; do
  if [ -x "build/bin/$program" ]; then
    [ "$program" != vantor ] && echo "run.sh: the control panel is not built yet; starting $program instead" >&2
    case $program in
      vantor) exec build/bin/vantor "$@" ;;
      vantorctl) exec build/bin/vantorctl "${@:-show}" ;;
      vantor-reg) exec build/bin/vantor-reg "${@:-export}" ;;
    esac
  fi
done
echo "run.sh: nothing runnable is built yet" >&2
exit 1
