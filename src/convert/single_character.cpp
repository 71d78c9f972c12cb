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

}  // namespace

extern "C" TVU_API int32_t TVU_CALL uniconv_unicodeToC(const uniconv_Handle* handle, char* output,
                                                       uint32_t unit) {
  if (output == nullptr) return UNIRC_CVT_BAD_BUFFER;
  const auto c = static_cast<unichar>(unit);
  if (c == 0) {
    *output = 0;
    return UNIRC_OK;
  }
  if (c == 0xFFFE) return UNIRC_CVT_NONCHARACTER;
  if (c == 0xFFFF) return UNIRC_CVT_BAD_INPUT;
  const unichar text[2] = {c, 0};
  uint8_t work[2] = {0, 0};
  const int32_t result =
      tvu::convert::convert_from_unicode(handle, work, 2, text, nullptr, nullptr);
  if (result != UNIRC_OK && result != UNIRC_CVT_SUBSTITUTED) return single_result(result, handle);
  *output = static_cast<char>(work[0]);
  return result;
}

extern "C" TVU_API int32_t TVU_CALL uniconv_unicodeFromC(const uniconv_Handle* handle,
                                                         unichar* output, uint32_t byte) {
  if (output == nullptr) return UNIRC_CVT_BAD_BUFFER;
  const auto b = static_cast<uint8_t>(byte);
  if (b == 0) {
    *output = 0;
    return UNIRC_OK;
  }
  const uint8_t text[2] = {b, 0};
  unichar work[2] = {0, 0};
  const int32_t result =
      tvu::convert::convert_to_unicode(handle, work, 2, text, nullptr, nullptr);
  if (result != UNIRC_OK && result != UNIRC_CVT_SUBSTITUTED) return single_result(result, handle);
  *output = work[0];
  return result;
}
