/*
 * Holds test bytes in vectors and exposes them as char pointers, which become invalid once the
 * vector reallocates.
 */
#pragma once
// Byte strings in the text tests.
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace text_test {

using Bytes = std::vector<uint8_t>;

// Each int keeps only its low 8 bits, so 0x1C3 becomes 0xC3.
inline Bytes bytes(std::initializer_list<int> values) {
  Bytes out;
  for (int v : values) out.push_back(static_cast<uint8_t>(v));
  return out;
}

inline const char* chars(const Bytes& b) { return reinterpret_cast<const char*>(b.data()); }
inline char* chars(Bytes& b) { return reinterpret_cast<char*>(b.data()); }

}  // namespace text_test
