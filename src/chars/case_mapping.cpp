// Case mapping and case kinds through the generated case tables.
#include "chars/case_mapping.h"

#include "chars/table_lookup.h"
#include "talvekuni.h"
#include "text/utf16.h"

namespace tvu::chars {

uint32_t to_upper(uint32_t code_point) {
  // The table holds a signed distance, not the target, so the sum is done in int32_t: 'a' (0x61)
  // with -32 gives 0x41.
  return static_cast<uint32_t>(static_cast<int32_t>(code_point) + upper_difference(code_point));
}

uint32_t to_lower(uint32_t code_point) {
  return static_cast<uint32_t>(static_cast<int32_t>(code_point) + lower_difference(code_point));
}

void map_string_case(uint16_t* s, bool upper) {
  // A null string is left alone; an empty one ends the loop at once.
  if (s == nullptr) return;
  while (*s != 0) {
    const text::Character ch = text::character_at(s);
    const uint32_t mapped = upper ? to_upper(ch.code_point) : to_lower(ch.code_point);
    if (ch.units == 1) {
      *s = static_cast<uint16_t>(mapped);
    } else if (mapped >= text::supplementary_first) {  // supplementary mappings stay so
      // A pair is rewritten only by another pair. A mapping below the supplementary range is
      // dropped and the character stays as it was, since one unit would shorten the string.
      s[0] = text::high_surrogate_of(mapped);
      s[1] = text::low_surrogate_of(mapped);
    }
    // Steps by the units read, which equal the units written, so s lands on the next character and
    // never inside a pair.
    s += ch.units;
  }
}

}  // namespace tvu::chars

namespace {

// Null gives kind 0, which matches none of 1, 2 or 3, so the three UTF16 tests below answer 0 for
// it.
int32_t kind_at(const unichar* p) {
  if (p == nullptr) return 0;
  return tvu::chars::case_kind(tvu::text::character_at(p).code_point);
}

}  // namespace

// Sees one unit only, so a surrogate is looked up by itself; pairs need unictfrm_StrToUpper.
extern "C" TVU_API unichar TVU_CALL unictfrm_ToUpper(unichar unit) {
  return static_cast<unichar>(tvu::chars::to_upper(unit));
}

extern "C" TVU_API unichar TVU_CALL unictfrm_ToLower(unichar unit) {
  return static_cast<unichar>(tvu::chars::to_lower(unit));
}

extern "C" TVU_API void TVU_CALL unictfrm_StrToUpper(unichar* s) {
  tvu::chars::map_string_case(s, true);
}

extern "C" TVU_API void TVU_CALL unictfrm_StrToLower(unichar* s) {
  tvu::chars::map_string_case(s, false);
}

extern "C" TVU_API int32_t TVU_CALL unictfrm_IsUpper(unichar unit) {
  return tvu::chars::case_kind(unit) == 2 ? 1 : 0;
}

extern "C" TVU_API int32_t TVU_CALL unictfrm_IsLower(unichar unit) {
  return tvu::chars::case_kind(unit) == 1 ? 1 : 0;
}

extern "C" TVU_API int32_t TVU_CALL unictfrm_IsTitle(unichar unit) {
  return tvu::chars::case_kind(unit) == 3 ? 1 : 0;
}

// Judges the whole character at p, so a surrogate pair counts as one code point, unlike in
// unictfrm_IsUpper.
extern "C" TVU_API int32_t TVU_CALL unictfrm_UTF16IsUpper(const unichar* p) {
  return kind_at(p) == 2 ? 1 : 0;
}

extern "C" TVU_API int32_t TVU_CALL unictfrm_UTF16IsLower(const unichar* p) {
  return kind_at(p) == 1 ? 1 : 0;
}

extern "C" TVU_API int32_t TVU_CALL unictfrm_UTF16IsTitle(const unichar* p) {
  return kind_at(p) == 3 ? 1 : 0;
}
