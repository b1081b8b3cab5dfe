// rand and srand as the platform's C runtime has them: a linear
// congruential generator (x * 214013 + 2531011), bits 16 to 30 of the state
// as the 15-bit result (RAND_MAX 32767), seed 1 until srand, one state per
// thread. Code written for the platform relies on the exact sequence (a
// colour set made from srand(t * t) must come out the same every time).
//
// The definitions are hidden: linked into a module (platform_crt comes with
// the window library, so every program of the platform gets it), they serve
// that module's own calls only. glibc's rand keeps serving everything else
// in the process, so host libraries that use it see no change.
#include <cstdlib>

namespace {

thread_local unsigned int t_nState = 1;

} // namespace

extern "C" {

__attribute__((visibility("hidden"))) void srand(unsigned int seed) noexcept
{
    t_nState = seed;
}

__attribute__((visibility("hidden"))) int rand() noexcept
{
    t_nState = t_nState * 214013u + 2531011u;
    return static_cast<int>((t_nState >> 16) & 0x7FFF);
}

} // extern "C"
