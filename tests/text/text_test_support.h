#pragma once
// Small helpers for writing UTF-16 and byte strings in the text tests.
#include <cstdint>
#include <string>
#include <vector>

#include "talvekuni.h"

namespace text_test {

using Units = std::vector<unichar>;
using Bytes = std::vector<uint8_t>;

// The units of a literal, with its terminator.
inline Units units(std::u16string_view s) {
  Units out(s.begin(), s.end());
  out.push_back(0);
  return out;
}

inline Bytes bytes(std::initializer_list<int> values) {
  Bytes out;
  for (int v : values) out.push_back(static_cast<uint8_t>(v));
  return out;
}

inline const char* chars(const Bytes& b) { return reinterpret_cast<const char*>(b.data()); }
inline char* chars(Bytes& b) { return reinterpret_cast<char*>(b.data()); }

}  // namespace text_test
