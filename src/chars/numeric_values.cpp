// Numeric values of characters and hexadecimal digits.
#include "chars/digit_value.h"
#include "chars/generated/char_tables.h"
#include "chars/table_lookup.h"
#include "talvekuni.h"
#include "text/utf16.h"

namespace {

constexpr int32_t no_value = -1;
// numeric_value gives this for a value held in the fractions table; float_value then looks it up
// there, while the integer exports hand -2 to the caller as it is.
constexpr int32_t fractional = -2;

// Whole values and no_value convert directly, so -1 becomes -1.0; only fractional leads to the
// linear search by code point.
double float_value(uint32_t code_point) {
  const int32_t value = tvu::chars::numeric_value(code_point);
  if (value != fractional) return static_cast<double>(value);
  for (const auto& row : tvu::chars::generated::fractions)
    if (row.code_point == code_point) return static_cast<double>(row.value);
  return -1.0;
}

}  // namespace

extern "C" TVU_API int32_t TVU_CALL unictfrm_ToIntValue(unichar unit) {
  return tvu::chars::numeric_value(unit);
}

extern "C" TVU_API int32_t TVU_CALL unictfrm_UTF16ToIntValue(const unichar* p) {
  if (p == nullptr) return no_value;
  // This test reads p[1] only after a high surrogate; a terminator there counts as unpaired and
  // gives -1.
  if (tvu::text::is_high_surrogate(p[0]) && !tvu::text::is_low_surrogate(p[1])) return no_value;
  return tvu::chars::numeric_value(tvu::text::character_at(p).code_point);
}

extern "C" TVU_API double TVU_CALL unictfrm_ToFloatValue(unichar unit) { return float_value(unit); }

// The unit at p alone: a high surrogate has no value, even as the first half of a pair.
extern "C" TVU_API double TVU_CALL unictfrm_UTF16ToFloatValue(const unichar* p) {
  if (p == nullptr || tvu::text::is_high_surrogate(p[0])) return -1.0;
  return float_value(p[0]);
}

extern "C" TVU_API int32_t TVU_CALL unictfrm_ToHexValue(unichar unit) {
  return tvu::chars::digit_value(unit);
}

extern "C" TVU_API int32_t TVU_CALL unictfrm_UTF16ToHexValue(const unichar* p) {
  // As in unictfrm_UTF16ToFloatValue, only p[0] is looked at, so a surrogate pair gives -1.
  if (p == nullptr || tvu::text::is_high_surrogate(p[0])) return -1;
  return tvu::chars::digit_value(p[0]);
}
