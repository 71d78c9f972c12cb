// Conversion between unsigned 32-bit numbers and digit strings in radix 2 to 16.
#include "chars/digit_value.h"
#include "talvekuni.h"

namespace {

// A 32-bit value needs at most 32 digits, in radix 2, so this sizes the digit buffer and also caps
// the requested width.
constexpr int32_t max_digits = 32;

bool radix_valid(int32_t radix) { return radix >= 2 && radix <= 16; }

}  // namespace

extern "C" TVU_API int32_t TVU_CALL unictfrm_StrToInt(uint32_t* out, const unichar* s,
                                                      int32_t radix) {
  if (!radix_valid(radix)) return UNIRC_BAD_RADIX;
  if (out == nullptr) return UNIRC_NULL_POINTER;
  *out = 0;
  if (s == nullptr) return UNIRC_OK;
  uint32_t value = 0;
  for (; *s != 0; ++s) {
    const int32_t digit = tvu::chars::digit_value(*s);
    if (digit < 0) return UNIRC_NOT_A_DIGIT;
    if (digit >= radix) return UNIRC_DIGIT_TOO_LARGE;
    // Wraps modulo 2^32 with no error: "100000000" in radix 16 gives 0. The running value is
    // stored after each digit, so "12G" in radix 16 fails but leaves 0x12 in *out.
    value = value * static_cast<uint32_t>(radix) + static_cast<uint32_t>(digit);
    *out = value;
  }
  return UNIRC_OK;
}

extern "C" TVU_API int32_t TVU_CALL unictfrm_IntToStr(unichar* out, int32_t out_size,
                                                      uint32_t value, int32_t radix,
                                                      int32_t width) {
  if (!radix_valid(radix)) return UNIRC_BAD_RADIX;
  if (width < 0 || width > max_digits) return UNIRC_BAD_WIDTH;
  unichar digits[max_digits];
  int32_t count = 0;
  const uint32_t base = static_cast<uint32_t>(radix);
  // The body runs at least once, so 0 gives "0". Width 0 stops when the value is used up; any
  // other width gives exactly that many digits: 255 in radix 16 is "00FF" at width 4 and "F" at
  // width 1.
  do {
    const uint32_t digit = value % base;
    digits[count++] = static_cast<unichar>(digit < 10 ? '0' + digit : 'A' + digit - 10);
    value /= base;
  } while (count < max_digits && (width == 0 ? value != 0 : count < width));
  if (count + 1 > out_size) return UNIRC_OUTPUT_TOO_SMALL;
  if (out == nullptr) return UNIRC_NULL_POINTER;
  // The digits were collected lowest first, so they are copied in reverse.
  for (int32_t i = 0; i < count; ++i) out[i] = digits[count - 1 - i];
  out[count] = 0;
  return UNIRC_OK;
}
