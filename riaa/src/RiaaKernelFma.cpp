// Compiled with -mfma; only called after the processor said it has FMA.
#include "RiaaKernel.h"

#include <immintrin.h>

namespace riaa_kernel_fma {
#include "RiaaKernel.inl"
}
