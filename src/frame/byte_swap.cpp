/*
 * Reverses the bytes of 16-bit and 32-bit values in place, through one template whose width is
 * fixed at compile time.
 */
#include "frame/byte_swap.h"

#include "talvekuni.h"

namespace tvu::frame {
namespace {

// Works on bytes so that values need no alignment.
template <int Width>
void reverse_bytes(unsigned char* p) {
  // Swaps from both ends inwards: for Width 4, bytes 0 and 3, then 1 and 2.
  for (int i = 0; i < Width / 2; ++i) {
    const unsigned char t = p[i];
    p[i] = p[Width - 1 - i];
    p[Width - 1 - i] = t;
  }
}

template <int Width>
void swap_array(void* values, int32_t count) {
  auto* p = static_cast<unsigned char*>(values);
  // The cast makes the product unsigned, so a large offset cannot overflow int.
  for (int32_t i = 0; i < count; ++i) reverse_bytes<Width>(p + static_cast<uint32_t>(i) * Width);
}

}  // namespace

void swap16_array(void* values, int32_t count) { swap_array<2>(values, count); }
void swap32_array(void* values, int32_t count) { swap_array<4>(values, count); }

}  // namespace tvu::frame

extern "C" TVU_API void TVU_CALL i18nswap_SwapOneShort(void* value) {
  if (value != nullptr) tvu::frame::swap16_array(value, 1);
}

extern "C" TVU_API void TVU_CALL i18nswap_SwapOneLong(void* value) {
  if (value != nullptr) tvu::frame::swap32_array(value, 1);
}
