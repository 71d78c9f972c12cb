// The normalisation exports, the form-C check and the combining class of a character.
#include "chars/normalizer.h"
#include "chars/table_lookup.h"
#include "chars/utf16_character.h"
#include "talvekuni.h"

namespace {

bool form_valid(int32_t form) { return form >= 1 && form <= 4; }

uint32_t terminated_length(const unichar* s) {
  uint32_t length = 0;
  if (s != nullptr)
    while (s[length] != 0) ++length;
  return length;
}

}  // namespace

extern "C" TVU_API int32_t TVU_CALL unictfrm_GetCombiningClass(const unichar* p) {
  if (p == nullptr) return 0;
  return tvu::chars::combining_class(tvu::chars::character_at(p).code_point);
}

extern "C" TVU_API int32_t TVU_CALL unictfrm_IsFormCData(const unichar* data, int32_t length) {
  if (data == nullptr || length < 1) return 1;
  for (int32_t i = 0; i < length;) {
    const tvu::chars::Character ch = tvu::chars::character_at(data + i, length - i);
    if (tvu::chars::form_c_flag(ch.code_point) != 0) return 0;
    i += static_cast<int32_t>(ch.units);
  }
  return 1;
}

extern "C" TVU_API int32_t TVU_CALL unictfrm_IsFormC(const unichar* s) {
  return unictfrm_IsFormCData(s, static_cast<int32_t>(terminated_length(s)));
}

extern "C" TVU_API int32_t TVU_CALL unictfrm_DataNormalize(unichar* out, int32_t out_size,
                                                           const unichar* src,
                                                           int32_t src_length,
                                                           int32_t* out_length,
                                                           const unichar** stop, int32_t form) {
  if (out_size < 1) return UNIRC_OUTPUT_TOO_SMALL;
  if (!form_valid(form)) return UNIRC_BAD_OPTION;
  if (out == nullptr || out_length == nullptr || (src == nullptr && src_length > 0))
    return UNIRC_NULL_POINTER;
  const unichar* ignored_stop = nullptr;
  return tvu::chars::normalize(out, static_cast<uint32_t>(out_size), src,
                               src_length > 0 ? static_cast<uint32_t>(src_length) : 0u,
                               out_length, stop != nullptr ? stop : &ignored_stop,
                               static_cast<tvu::chars::NormalForm>(form));
}

extern "C" TVU_API int32_t TVU_CALL unictfrm_Normalize(unichar* out, int32_t out_size,
                                                       const unichar* src, int32_t* out_length,
                                                       const unichar** stop, int32_t form) {
  if (out_size < 1) {
    if (out_length != nullptr) *out_length = 0;
    return UNIRC_OUTPUT_TOO_SMALL;
  }
  if (!form_valid(form)) return UNIRC_BAD_OPTION;
  if (out == nullptr || out_length == nullptr) return UNIRC_NULL_POINTER;
  const uint32_t length = terminated_length(src);
  const unichar* ignored_stop = nullptr;
  const unichar** stop_out = stop != nullptr ? stop : &ignored_stop;
  const int32_t result =
      tvu::chars::normalize(out, static_cast<uint32_t>(out_size), src, length, out_length,
                            stop_out, static_cast<tvu::chars::NormalForm>(form));
  if (*out_length < out_size) {
    out[*out_length] = 0;
    return result;
  }
  // No room for the terminator: it takes the last unit.
  out[out_size - 1] = 0;
  *stop_out = src + length;
  return UNIRC_OUTPUT_TOO_SMALL;
}
