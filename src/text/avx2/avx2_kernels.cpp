// The kernel table of the AVX2 level.
#include "text/avx2/avx2_kernels.h"

#if TVU_TEXT_AVX2

namespace tvu::text {

constinit const Kernels avx2_kernels = avx2::table;

}  // namespace tvu::text

#endif
