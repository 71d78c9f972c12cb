// The normalisation exports, the form-C check and the combining class of a character.
#include <cstring>

#include "chars/generated/char_tables.h"
#include "chars/normalizer.h"
#include "chars/table_lookup.h"
#include "talvekuni.h"
#include "text/utf16.h"

namespace {

bool form_valid(int32_t form) { return form >= 1 && form <= 4; }


namespace g = tvu::chars::generated;
static_assert(g::form_c_floor >= 0x0200, "the quick test assumes flag 0 below U+0200");
constexpr uint16_t span_length = g::form_c_span_last - g::form_c_span_first;

// The form-C check over `length` units.
int32_t form_c_check(const unichar* data, uint32_t length) {
  constexpr uint64_t below_floor = 0xFE00FE00FE00FE00ull;  // four units all below U+0200
  uint32_t i = 0;
  for (;;) {
    while (length - i >= 4) {
      uint64_t four;
      std::memcpy(&four, data + i, sizeof four);
      if ((four & below_floor) != 0) break;
      i += 4;
    }
    if (i >= length) return 1;
    if (data[i] < g::form_c_floor) {
      ++i;
      continue;
    }
    const tvu::text::Character ch = tvu::text::character_at(data + i, length - i);
    if (tvu::chars::form_c_flag(ch.code_point) != 0) return 0;
    i += ch.units;
  }
}

// The same on a terminated string, in one walk: the terminator has flag 0, so stopping at it
// gives the check of the string's length. Units are read one at a time, never past the end.
int32_t form_c_check_terminated(const unichar* s) {
  for (;;) {
    // 1 <= unit < floor in one unsigned comparison; four at a time, each read only after
    // the one before it was found not to be the terminator.
    const auto plain = [](unichar unit) {
      return static_cast<uint16_t>(unit - 1u) < g::form_c_floor - 1u;
    };
    while (plain(s[0]) && plain(s[1]) && plain(s[2]) && plain(s[3])) s += 4;
    while (plain(*s)) ++s;
    if (*s == 0) return 1;
    if (*s < g::form_c_floor) {
      ++s;
      continue;
    }
    // Basic-plane units one lookup each, the longest range of flag 0 without one.
    while (*s >= g::form_c_floor && !tvu::text::is_high_surrogate(*s)) {
      if (static_cast<uint16_t>(*s - g::form_c_span_first) > span_length &&
          tvu::chars::form_c_flag(*s) != 0)
        return 0;
      ++s;
    }
    if (*s < g::form_c_floor) continue;
    const tvu::text::Character ch = tvu::text::character_at(s);
    if (tvu::chars::form_c_flag(ch.code_point) != 0) return 0;
    s += ch.units;
  }
}

}  // namespace

extern "C" TVU_API int32_t TVU_CALL unictfrm_GetCombiningClass(const unichar* p) {
  if (p == nullptr) return 0;
  return tvu::chars::combining_class(tvu::text::character_at(p).code_point);
}

extern "C" TVU_API int32_t TVU_CALL unictfrm_IsFormCData(const unichar* data, int32_t length) {
  if (data == nullptr || length < 1) return 1;
  return form_c_check(data, static_cast<uint32_t>(length));
}

extern "C" TVU_API int32_t TVU_CALL unictfrm_IsFormC(const unichar* s) {
  if (s == nullptr) return 1;
  return form_c_check_terminated(s);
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
  const auto length = static_cast<uint32_t>(
      src == nullptr ? 0 : tvu::text::length_bounded(src, UINT32_MAX));
  const unichar* ignored_stop = nullptr;
  const unichar** stop_out = stop != nullptr ? stop : &ignored_stop;
  const int32_t result =
      tvu::chars::normalize(out, static_cast<uint32_t>(out_size), src, length, out_length,
                            stop_out, static_cast<tvu::chars::NormalForm>(form));
  if (*out_length < out_size) {
    out[*out_length] = 0;
    return result;
  }
  // No room for the terminator: it takes the last unit, or both units of a pair there, so
  // that no half of a pair is left.
  const auto last = static_cast<uint32_t>(out_size) - 1;
  if (last >= 1 && tvu::text::is_low_surrogate(out[last]) &&
      tvu::text::is_high_surrogate(out[last - 1]))
    out[last - 1] = 0;
  out[last] = 0;
  *stop_out = src + length;
  return UNIRC_OUTPUT_TOO_SMALL;
}
