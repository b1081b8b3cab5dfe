#!/usr/bin/env bash
# Compiles the C library locales that the programs select by their Windows
# run-time names (setlocale(LC_ALL, "german") and so on), each in the ANSI
# code page of its language, so that the names work as they do there.
# Idempotent and quiet when every locale exists already.
set -euo pipefail

locales=(
  "danish da_DK CP1252"   "german de_DE CP1252"     "spanish es_ES CP1252"
  "finnish fi_FI CP1252"  "french fr_FR CP1252"     "italian it_IT CP1252"
  "dutch nl_NL CP1252"    "norwegian nb_NO CP1252"  "polish pl_PL CP1250"
  "portuguese pt_PT CP1252" "swedish sv_SE CP1252"  "english en_US CP1252"
)

present=$(locale -a 2>/dev/null || true)
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
for entry in "${locales[@]}"; do
  read -r name source charmap <<<"$entry"
  grep -qx "$name" <<<"$present" && continue
  echo "make-locales: compiling $name ($source, $charmap)"
  # localedef warns about details of some sources and then exits 1; the
  # check below decides whether the locale is there.
  $SUDO localedef -i "$source" -f "$charmap" "$name" >/dev/null 2>&1 || true
  if ! locale -a 2>/dev/null | grep -qx "$name"; then
    echo "make-locales: could not compile $name" >&2
    exit 1
  fi
done
