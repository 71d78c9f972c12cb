// One UTF-16 unit to one byte and back, through the handle's string routines.
#include "convert/routine_call.h"

namespace {

// A converted character that needs more than one element is too long for these calls,
// except in a single-byte set, where a full output means the routine ran out of room.
int32_t single_result(int32_t result, const uniconv_Handle* handle) {
  if (result == UNIRC_CVT_OUTPUT_TOO_SMALL &&
      handle->encoding_type != tvu::convert::encoding_single_byte)
    return UNIRC_CVT_CHAR_TOO_LONG;
  return result;
}

// Converts one element with the handle's routine of a direction, into a work output of two
// elements; element 0 is itself.
template <class Out, class In>
int32_t convert_one(const uniconv_Handle* handle, In element, Out* output,
                    int32_t (*convert)(const uniconv_Handle*, Out*, int32_t, const In*,
                                       const In**, int32_t*)) {
  if (element == 0) {
    *output = 0;
    return UNIRC_OK;
  }
  const In text[2] = {element, 0};
  Out work[2] = {0, 0};
  const int32_t result = convert(handle, work, 2, text, nullptr, nullptr);
  if (result != UNIRC_OK && result != UNIRC_CVT_SUBSTITUTED) return single_result(result, handle);
  *output = work[0];
  return result;
}

}  // namespace

extern "C" TVU_API int32_t TVU_CALL uniconv_unicodeToC(const uniconv_Handle* handle, char* output,
                                                       uint32_t unit) {
  if (output == nullptr) return UNIRC_CVT_BAD_BUFFER;
  const auto c = static_cast<unichar>(unit);
  if (c == 0xFFFE) return UNIRC_CVT_NONCHARACTER;
  if (c == 0xFFFF) return UNIRC_CVT_BAD_INPUT;
  return convert_one(handle, c, reinterpret_cast<uint8_t*>(output),
                     tvu::convert::convert_from_unicode);
}

extern "C" TVU_API int32_t TVU_CALL uniconv_unicodeFromC(const uniconv_Handle* handle,
                                                         unichar* output, uint32_t byte) {
  if (output == nullptr) return UNIRC_CVT_BAD_BUFFER;
  return convert_one(handle, static_cast<uint8_t>(byte), output,
                     tvu::convert::convert_to_unicode);
}
