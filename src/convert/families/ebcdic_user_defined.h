#pragma once
// The user-defined area of the Japanese EBCDIC double-byte sets: the codes 0x6941..0x7FFE
// (lead bytes 0x69..0x7F, 190 trail bytes 0x41..0xFE each) stand for U+E000 upwards.
#include <cstdint>

#include "convert/families/lead_bytes.h"

namespace tvu::convert {

constexpr uint32_t ebcdic_user_first_lead = 0x69;
constexpr uint32_t ebcdic_user_last_lead = 0x7F;
constexpr uint32_t ebcdic_user_trails = 190;
constexpr uint32_t ebcdic_user_area_units =
    (ebcdic_user_last_lead - ebcdic_user_first_lead + 1) * ebcdic_user_trails;

// The units from U+E000 that a handle maps by rule: its size, cut to what the codes hold.
constexpr uint32_t ebcdic_user_units(uint32_t handle_size) {
  return handle_size < ebcdic_user_area_units ? handle_size : ebcdic_user_area_units;
}

// The code of a unit of the user-defined area, 0 when the unit lies outside the first
// `units` of it.
constexpr uint32_t ebcdic_user_code_of_unit(uint32_t unit, uint32_t units) {
  const uint32_t offset = unit - 0xE000;
  if (offset >= units) return 0;
  return (ebcdic_user_first_lead + offset / ebcdic_user_trails) << 8 |
         (0x41 + offset % ebcdic_user_trails);
}

// The unit of a pair of the user-defined area, 0 for any other pair.
constexpr uint32_t ebcdic_user_unit_of_pair(uint32_t lead, uint32_t trail) {
  if (!in_range(lead, ebcdic_user_first_lead, ebcdic_user_last_lead) ||
      !in_range(trail, 0x41, 0xFE))
    return 0;
  return 0xE000 + (lead - ebcdic_user_first_lead) * ebcdic_user_trails + (trail - 0x41);
}

}  // namespace tvu::convert
