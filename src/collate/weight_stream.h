#pragma once
// The weights of a string one at a time, as comparison takes them: the pending weights of the
// last element read wait in a ring, ignorable elements are passed over.
#include <cstdint>

#include "collate/element_reader.h"

namespace tvu::collate {

class WeightStream {
 public:
  WeightStream(const unisort_Handle& handle, const unichar* begin, const unichar* end)
      : handle_(handle), p_(begin), end_(end), plain_path_(reads_tables(handle)) {}

  // At the end of the string with no weight pending.
  bool exhausted() const { return p_ == end_ && pending_ == 0; }

  // The next weight; false when the string ends before one.
  bool next(Weight* w) {
    if (pending_ != 0) {
      *w = ring_[taken_++];
      --pending_;
      return true;
    }
    while (p_ != end_) {
      if (plain_path_ && plain_element(handle_, p_, end_, w)) {
        ++p_;
        return true;
      }
      uint32_t count = 0;
      p_ += read_element(handle_, p_, end_, ring_, &count);
      if (count != 0) {
        *w = ring_[0];
        taken_ = 1;
        pending_ = count - 1;
        return true;
      }
    }
    return false;
  }

 private:
  // The ring of 19 words holds one element's weights; it is filled only when empty, so they
  // always start at slot 0.
  static constexpr uint32_t ring_size = element_weights_most + 1;

  const unisort_Handle& handle_;
  const unichar* p_;
  const unichar* end_;
  bool plain_path_;
  uint32_t taken_ = 0;    // ring slot of the next pending weight
  uint32_t pending_ = 0;  // weights waiting in the ring
  Weight ring_[ring_size];
};

}  // namespace tvu::collate
