#pragma once
#include <cstdint>

namespace tvu::tablefiles {

// Appends pieces to a caller's UTF-16 buffer of `count` units, never past it. Once a piece
// does not fit (with the terminator) the builder is spoilt: the buffer is left holding an
// empty string, nothing more is written and fits() is false.
class PathBuilder {
 public:
  PathBuilder(uint16_t* out, int32_t count) : out_(out), count_(count) {
    if (count_ >= 1) out_[0] = 0;
  }
  PathBuilder& add(const uint16_t* text) {
    while (text != nullptr && *text != 0) put(*text++);
    return *this;
  }
  PathBuilder& add_ascii(const char* text) {
    while (*text != 0) put(static_cast<uint16_t>(*text++));
    return *this;
  }
  bool fits() const { return fits_; }

 private:
  void put(uint16_t unit) {
    if (!fits_) return;
    if (length_ + 1 >= count_) {
      fits_ = false;
      if (count_ >= 1) out_[0] = 0;
      return;
    }
    out_[length_++] = unit;
    out_[length_] = 0;
  }
  uint16_t* out_;
  int32_t count_;
  int32_t length_ = 0;
  bool fits_ = true;
};

}  // namespace tvu::tablefiles
