/*
 * Lower-cases UTF-16 text and recognises units tied to ASCII letters, using generated tables.
 * Surrogate pairs are joined into code points before the lookup. Results go back over the same
 * units.
 */
#include "frame/tablefiles/name_case.h"

namespace tvu::frame {
namespace {

struct CasePair {
  uint32_t code_point;
  uint32_t lower;
};

#include "frame/tablefiles/generated/name_case_table.inc"

// Binary search for the first pair not below code_point, so the table must be sorted ascending; a
// code point without a pair maps to itself.
uint32_t lower_case_of(uint32_t code_point) {
  uint32_t low = 0;
  uint32_t high = sizeof lower_case_pairs / sizeof lower_case_pairs[0];
  while (low < high) {
    const uint32_t middle = (low + high) / 2;
    if (lower_case_pairs[middle].code_point < code_point) low = middle + 1;
    else high = middle;
  }
  if (low < sizeof lower_case_pairs / sizeof lower_case_pairs[0] &&
      lower_case_pairs[low].code_point == code_point)
    return lower_case_pairs[low].lower;
  return code_point;
}

bool is_high_surrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

bool upper_cases_to_ascii_letter(uint16_t unit) {
  if ((unit >= 'A' && unit <= 'Z') || (unit >= 'a' && unit <= 'z')) return true;
  for (const uint16_t other : units_upper_to_ascii_letter)
    if (other == unit) return true;
  return false;
}

void lower_case_in_place(uint16_t* text) {
  for (uint16_t* p = text; *p != 0; ++p) {
    if (is_high_surrogate(*p)) {
      // A terminator is no low surrogate, so a high surrogate ending the text is skipped.
      if (!is_low_surrogate(p[1])) continue;
      // D801 DC00 gives 0x10000 + 0x400 + 0 = 0x10400.
      const uint32_t code_point = 0x10000 + ((p[0] - 0xD800u) << 10) + (p[1] - 0xDC00u);
      // The mapping must stay at or above 0x10000, or this subtraction would wrap.
      const uint32_t lower = lower_case_of(code_point) - 0x10000;
      p[0] = static_cast<uint16_t>(0xD800 + (lower >> 10));
      p[1] = static_cast<uint16_t>(0xDC00 + (lower & 0x3FF));
      ++p;
      continue;
    }
    if (!is_low_surrogate(*p)) *p = static_cast<uint16_t>(lower_case_of(*p));
  }
}

}  // namespace tvu::frame
