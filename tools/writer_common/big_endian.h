#pragma once
// Fields of the table files, which store every number most significant byte first.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tvu::writer_common {

inline void put16(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  out[at] = static_cast<uint8_t>(value >> 8);
  out[at + 1] = static_cast<uint8_t>(value);
}

inline void put32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  put16(out, at, value >> 16);
  put16(out, at + 2, value & 0xFFFF);
}

inline uint32_t get16(const std::vector<uint8_t>& in, size_t at) {
  return static_cast<uint32_t>(in[at]) << 8 | in[at + 1];
}

inline uint32_t get32(const std::vector<uint8_t>& in, size_t at) {
  return get16(in, at) << 16 | get16(in, at + 2);
}

}  // namespace tvu::writer_common
