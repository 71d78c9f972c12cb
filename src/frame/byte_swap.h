#pragma once
#include <cstdint>
#include <cstring>

// Table files store numbers most significant byte first; these turn them into machine order.
namespace tvu::frame {

// Reverse the bytes of `count` consecutive 16-bit or 32-bit values; count <= 0 does nothing.
void swap16_array(void* values, int32_t count);
void swap32_array(void* values, int32_t count);

inline uint16_t load_be16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] << 8 | p[1]);
}
inline uint32_t load_be32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}
inline void store_be16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v >> 8);
  p[1] = static_cast<unsigned char>(v);
}
inline void store_be32(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
}

}  // namespace tvu::frame
