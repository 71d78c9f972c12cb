// The kernel table of the AVX-512 VBMI level: the AVX2 kernels, but for the lookups through a
// map of bytes, which one byte permutation does 64 elements at a time.
#include "text/avx2/avx2_kernels.h"

#if TVU_TEXT_AVX2

namespace tvu::text {

namespace avx512 {
size_t widen_mapped(const uint8_t* in, size_t limit, unichar* out, const uint8_t* map);
size_t narrow_mapped(const unichar* in, size_t limit, uint8_t* out, const uint8_t* map);

constexpr Kernels table() {
  Kernels k = avx2::table;
  k.level = KernelLevel::avx512_vbmi;
  k.widen_mapped = widen_mapped;
  k.narrow_mapped = narrow_mapped;
  return k;
}
}  // namespace avx512

constinit const Kernels avx512_vbmi_kernels = avx512::table();

}  // namespace tvu::text

#endif
