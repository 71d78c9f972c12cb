#pragma once
// Small helpers for building UTF-16 test strings from code points.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "talvekuni.h"

namespace chars_test {

using Units = std::vector<unichar>;

// The UTF-16 form of the code points, without a terminator.
inline Units utf16(std::initializer_list<uint32_t> code_points) {
  Units units;
  for (uint32_t cp : code_points) {
    if (cp >= 0x10000) {
      units.push_back(static_cast<unichar>(0xD800 + ((cp - 0x10000) >> 10)));
      units.push_back(static_cast<unichar>(0xDC00 + (cp & 0x3FF)));
    } else {
      units.push_back(static_cast<unichar>(cp));
    }
  }
  return units;
}

inline Units utf16(uint32_t cp) { return utf16({cp}); }

// A terminated copy, for the functions that take terminated strings.
inline Units terminated(Units units) {
  units.push_back(0);
  return units;
}

}  // namespace chars_test
