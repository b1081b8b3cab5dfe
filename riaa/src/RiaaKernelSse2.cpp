#include "RiaaKernel.h"

#include <immintrin.h>

namespace riaa_kernel_sse2 {
#include "RiaaKernel.inl"
}
