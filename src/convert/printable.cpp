// A printable ASCII rendering of UTF-16 text, for messages and traces.
#include <cstdint>

#include "talvekuni.h"

namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";

// The rendering of one unit into `form`; returns its length (1, 2 or 6).
uint32_t render(unichar c, bool escapes, char (&form)[6]) {
  if (c >= 0x20 && c <= 0x7E) {
    form[0] = static_cast<char>(c);
    return 1;
  }
  if (c >= 0x08 && c <= 0x0D) {
    if (!escapes) {
      form[0] = static_cast<char>(c);
      return 1;
    }
    form[0] = '\\';
    form[1] = "btnvfr"[c - 0x08];
    return 2;
  }
  if (c == 0x2028 || c == 0x2029) {
    if (!escapes) {
      form[0] = '\n';
      return 1;
    }
    form[0] = '\\';
    form[1] = 'n';
    return 2;
  }
  form[0] = 'U';
  form[1] = '+';
  for (uint32_t i = 0; i < 4; ++i) form[2 + i] = hex_digits[c >> (12 - 4 * i) & 0xF];
  return 6;
}

}  // namespace

// When the output fills before the input ends, the caller gets a terminated prefix and
// UNIRC_CVT_OUTPUT_TOO_SMALL, whether the last form fitted exactly or not.
extern "C" TVU_API int32_t TVU_CALL uniconv_ToPrintable(char* output, int32_t output_size,
                                                        const unichar* input, int32_t escapes) {
  if (output == nullptr || output_size < 1) return UNIRC_CVT_BAD_BUFFER;
  const auto room = static_cast<uint32_t>(output_size - 1);
  uint32_t written = 0;
  int32_t result = UNIRC_OK;
  for (const unichar* in = input; in != nullptr && *in != 0; ++in) {
    char form[6];
    const uint32_t length = render(*in, escapes != 0, form);
    if (length > room - written) {
      result = UNIRC_CVT_OUTPUT_TOO_SMALL;
      break;
    }
    for (uint32_t i = 0; i < length; ++i) output[written++] = form[i];
  }
  output[written] = 0;
  return result;
}
