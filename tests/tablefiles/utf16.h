#pragma once
// UTF-16 helpers for tests: ASCII/UTF-8 text to units and back.
#include <cstdint>
#include <string>

inline std::u16string u16(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}
inline std::string narrow(const uint16_t* units) {
  std::string text;
  for (; *units != 0; ++units) text += *units < 0x80 ? static_cast<char>(*units) : '?';
  return text;
}
inline const uint16_t* units(const std::u16string& text) {
  return reinterpret_cast<const uint16_t*>(text.c_str());
}
