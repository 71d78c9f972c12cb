#pragma once
// The weights of a string one at a time, as comparison takes them: the pending weights of the
// last element read wait in a ring, ignorable elements are passed over.
#include <cstdint>

#include "collate/element_cursor.h"

namespace tvu::collate {

template <class Text, class Units>
class WeightStream {
 public:
  // Goes on from a place of a walk, an element start.
  WeightStream(const UnitWalk<Text, Units>& walk, Place place) : elements_(walk, place) {}

  // Where the string ends (measured now for a terminated string).
  const unichar* end() { return elements_.end(); }

  // No weight of the last element waits: the cursor's place is where the next one starts.
  bool idle() const { return pending_ == 0; }
  ElementCursor<Text, Units>& elements() { return elements_; }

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

  ElementCursor<Text, Units> elements_;
  uint32_t taken_ = 0;    // ring slot of the next pending weight
  uint32_t pending_ = 0;  // weights waiting in the ring
  Weight ring_[ring_size];
};

}  // namespace tvu::collate
