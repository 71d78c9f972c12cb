#pragma once
// The value of a unit as a digit of radix 2 to 16, for the numeric and radix exports.
#include <cstdint>

#include "chars/case_mapping.h"

namespace tvu::chars {

// 0 to 15 for the digits and the letters A to F in either case, full-width forms included;
// -1 for every other unit.
inline int32_t digit_value(uint32_t unit) {
  if (unit >= 0xFF10 && unit <= 0xFF5E) unit -= 0xFEE0;  // full-width to ASCII
  if (unit > 0x60) unit = to_upper(unit);
  if (unit >= '0' && unit <= '9') return static_cast<int32_t>(unit - '0');
  if (unit >= 'A' && unit <= 'F') return static_cast<int32_t>(unit - 'A' + 10);
  return -1;
}

}  // namespace tvu::chars
