#pragma once
// The level rules that string comparison and sort-key comparison share: a primary difference
// decides at once; the first secondary difference (under the accent rule, the last among
// provisional ones) and the first tertiary difference are kept for the end.
#include <cstdint>

#include "collate/collation_handle.h"

namespace tvu::collate {

class LevelComparison {
 public:
  explicit LevelComparison(const unisort_Handle& handle)
      : secondary_in_use_(uses_secondary(handle.level_mask)),
        tertiary_in_use_(uses_tertiary(handle.level_mask)),
        accents_((handle.options & option_accent_rule) != 0 ? handle.accents : nullptr) {}

  // Compares one pair of weights: -1 or 1 when their primaries decide, else 0 after noting
  // their secondary or tertiary difference.
  int32_t compare(Weight w1, Weight w2) {
    if (w1 == w2) return 0;
    if (primary_of(w1) != primary_of(w2)) return primary_of(w1) < primary_of(w2) ? -1 : 1;
    if (secondary_in_use_ && secondary_open_) {
      const Weight s1 = w1 & secondary_and_type;
      const Weight s2 = w2 & secondary_and_type;
      if (s1 != s2) {
        secondary_ = s1 < s2 ? -1 : 1;
        secondary_open_ = provisional(s1) && provisional(s2);
        return 0;
      }
    }
    if (tertiary_in_use_ && tertiary_ == 0) tertiary_ = sign(tertiary_of(w1), tertiary_of(w2));
    return 0;
  }

  // The secondary result, else the tertiary one, else 0.
  int32_t lower_levels() const { return secondary_ != 0 ? secondary_ : tertiary_; }

 private:
  // Bits 15..5: the secondary and the type bits above it, where the variant marker lives.
  static constexpr Weight secondary_and_type = 0xFFE0;
  static constexpr Weight unaccented_most = 0x400;

  static int32_t sign(uint32_t a, uint32_t b) { return a < b ? -1 : a > b ? 1 : 0; }

  // Under the accent rule, a difference between two unaccented values or members of the
  // accent set is provisional: a later secondary difference replaces it.
  bool provisional(Weight s) const {
    return accents_ != nullptr && (s <= unaccented_most || is_member(*accents_, s >> 5 & 0xFFu));
  }

  bool secondary_in_use_;
  bool tertiary_in_use_;
  const AccentSet* accents_;  // null unless the accent rule applies
  bool secondary_open_ = true;
  int32_t secondary_ = 0;
  int32_t tertiary_ = 0;
};

}  // namespace tvu::collate
