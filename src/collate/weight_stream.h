#pragma once
// The weights of a string one at a time, as comparison takes them: the pending weights of the
// last element read wait in a ring, ignorable elements are passed over.
#include <cstdint>

#include "collate/element_cursor.h"

namespace tvu::collate {

class WeightStream {
 public:
  WeightStream(const unisort_Handle& handle, const unichar* begin, const unichar* end)
      : elements_(handle, begin, end) {}

  // At the end of the string with no weight pending.
  bool exhausted() const { return elements_.at_end() && pending_ == 0; }

  // No weight of the last element waits; then position() is where the next element starts.
  bool idle() const { return pending_ == 0; }
  const unichar* position() const { return elements_.position(); }

  // Goes on from p, an element start, with no weight waiting.
  void restart_at(const unichar* p) {
    elements_ = ElementCursor(elements_.handle(), p, elements_.end());
    pending_ = 0;
  }

  // The next weight; false when the string ends before one.
  bool next(Weight* w) {
    if (pending_ != 0) {
      *w = ring_[taken_++];
      --pending_;
      return true;
    }
    while (!elements_.at_end()) {
      const uint32_t count = elements_.read(ring_);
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

  ElementCursor elements_;
  uint32_t taken_ = 0;    // ring slot of the next pending weight
  uint32_t pending_ = 0;  // weights waiting in the ring
  Weight ring_[ring_size];
};

}  // namespace tvu::collate
