#pragma once
// Long conversions read their table through a direct array of all 65536 targets of the
// direction, filled once per call from the pages: one array step per character instead of
// the page index, the page bounds and the target. Short conversions (and any conversion when
// memory is short) read the pages.
#include <cstddef>
#include <cstdint>

#include "convert/families/family_outcome.h"
#include "convert/families/page_view.h"
#include "frame/memory.h"

namespace tvu::convert {

class DirectTargets {
 public:
  DirectTargets() = default;
  ~DirectTargets() { frame::release(targets_); }
  DirectTargets(const DirectTargets&) = delete;
  DirectTargets& operator=(const DirectTargets&) = delete;

  // False when the array cannot be allocated.
  bool fill(const WidePages& pages) {
    targets_ = frame::allocate_array<uint16_t>(0x10000);
    if (targets_ == nullptr) return false;
    for (uint32_t high = 0; high < 256; ++high) {
      uint16_t* row = targets_ + high * 256;
      for (uint32_t low = 0; low < 256; ++low) row[low] = 0;
      if (!pages.has_page(high)) continue;
      const uint16_t* page = pages.data + pages.index[high] / 2;
      for (uint32_t low = page[0]; low <= page[1] && low < 256; ++low)
        row[low] = page[2 + low - page[0]];
    }
    return true;
  }
  const uint16_t* targets() const { return targets_; }

 private:
  uint16_t* targets_ = nullptr;
};

// The same lookups as WidePages, through the direct array.
struct DirectLookup {
  const uint16_t* targets;
  WidePages pages;

  bool has_page(uint32_t high_byte) const { return pages.has_page(high_byte); }
  uint32_t look_up(uint32_t code) const { return targets[code & 0xFFFF]; }
};

// The position of a conversion between runs.
template <class Out, class In>
struct Cursor {
  Out* out;
  const In* in;
  bool substituted;
};

// Converts with run(lookup, end): over the pages for a first part of the output, then, when
// the input goes on and much room is left, over a direct array for the rest. A run ends
// like a whole conversion (output_full when it reached the end it was given).
template <class Out, class Run>
Stop run_over_table(const WidePages& pages, Out* const& out, Out* const end, Run run) {
  constexpr ptrdiff_t first_part = 16384;
  if (end - out < 4 * first_part) return run(pages, end);
  const Stop why = run(pages, out + first_part);
  if (why != Stop::output_full) return why;
  DirectTargets direct;
  if (!direct.fill(pages)) return run(pages, end);
  return run(DirectLookup{direct.targets(), pages}, end);
}

}  // namespace tvu::convert
