#pragma once
// Where an expander puts its characters: an output buffer of a given room, or a count only,
// so that the length functions walk their input with the expander itself.
#include <cstddef>
#include <cstdint>

#include "talvekuni.h"

namespace tvu::compress {

class UnitOutput {
 public:
  UnitOutput(unichar* out, size_t room) : out_(out), room_(room) {}
  size_t room() const { return room_ - written_; }
  void put(uint32_t unit) { out_[written_++] = static_cast<unichar>(unit); }
  size_t written() const { return written_; }
  // For expanders that write blocks of units themselves: where the next unit goes, and how
  // many they wrote there.
  unichar* next() { return out_ + written_; }
  void advance(size_t units) { written_ += units; }

 private:
  unichar* out_;
  size_t room_;
  size_t written_ = 0;
};

class UnitCount {
 public:
  size_t room() const { return SIZE_MAX; }
  void put(uint32_t) { ++written_; }
  size_t written() const { return written_; }

 private:
  size_t written_ = 0;
};

// The room before the terminator's unit of an output of out_size units (none without one).
inline size_t room_before_last(const unichar* out, int32_t out_size) {
  return out != nullptr && out_size > 1 ? static_cast<size_t>(out_size) - 1 : 0;
}

}  // namespace tvu::compress
