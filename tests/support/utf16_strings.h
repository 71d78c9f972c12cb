#pragma once
// UTF-16 strings for the tests: units from code points and from literals, terminated copies,
// char16_t text as the units the C interface takes, and the way back.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "talvekuni.h"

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

// The units of a literal, with a terminator.
inline Units terminated(std::u16string_view text) {
  return terminated(Units(text.begin(), text.end()));
}

// Terminated char16_t text as the units the C interface takes.
inline const unichar* units(const char16_t* text) { return reinterpret_cast<const unichar*>(text); }
inline const unichar* units(const std::u16string& text) { return units(text.c_str()); }

// ASCII text widened unit by unit.
inline std::u16string u16(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

// The text of terminated units.
inline std::u16string u16(const unichar* units) {
  return std::u16string(reinterpret_cast<const char16_t*>(units));
}

// Terminated units as ASCII, '?' for every unit outside it.
inline std::string narrow(const unichar* units) {
  std::string text;
  for (; *units != 0; ++units) text += *units < 0x80 ? static_cast<char>(*units) : '?';
  return text;
}
