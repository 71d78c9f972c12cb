#pragma once
// The pairs of the double-byte EBCDIC sets, alone or between the shifts of the mixed sets:
// both bytes 0x40..0xFE, through the handle's table or, in the Japanese sets, by the rule of
// the user-defined area where the table has no page.
#include <cstdint>

#include "convert/families/ebcdic_user_defined.h"
#include "convert/families/lead_bytes.h"
#include "convert/families/page_view.h"

namespace tvu::convert {

constexpr bool is_ebcdic_pair(uint32_t lead, uint32_t trail) {
  return in_range(lead, 0x40, 0xFE) && in_range(trail, 0x40, 0xFE);
}

// The unit of a pair; 0 when unmapped.
inline uint32_t ebcdic_unit_of_pair(const WidePages& pages, uint32_t lead, uint32_t trail,
                                    bool user_rule) {
  const uint32_t unit =
      user_rule && !pages.has_page(lead) ? ebcdic_user_unit_of_pair(lead, trail) : 0;
  return unit != 0 ? unit : pages.look_up(lead << 8 | trail);
}

// The pair of a unit, or 0: the first `user_units` units of the user-defined area take
// their pairs by rule where the table has no page for them, and a target without a lead
// byte cannot be written as a pair.
inline uint32_t ebcdic_pair_of_unit(const WidePages& pages, uint32_t unit, uint32_t user_units) {
  const uint32_t code = pages.look_up(unit);
  if (code > 0xFF) return code;
  return pages.has_page(unit >> 8) ? 0 : ebcdic_user_code_of_unit(unit, user_units);
}

}  // namespace tvu::convert
