#pragma once
// The units each normalisation form copies unchanged, and the scan over a run of them.
#include <cstdint>
#include <cstring>

#include "chars/generated/char_tables.h"
#include "chars/normalizer.h"
#include "chars/table_lookup.h"

namespace tvu::chars::normalizing {

struct FormTraits {
  uint16_t floor;       // every unit below it may be copied
  uint16_t span_first;  // and every unit of this range
  uint16_t span_length;
  uint64_t below_mask;  // four units that share no bit with it are all below the floor
  uint8_t copy;         // the quick flag of the units the form copies
};

constexpr uint64_t mask_below(uint16_t floor) {
  uint32_t power = 0x8000;
  while (power > floor) power >>= 1;
  const uint64_t unit = static_cast<uint16_t>(~(power - 1u));
  return unit * 0x0001000100010001ull;
}

constexpr uint16_t span_length(uint16_t first, uint16_t last) {
  return static_cast<uint16_t>(last - first);
}

template <NormalForm form>
constexpr FormTraits traits_of() {
  switch (form) {
    case form_c:
      return {g::floor_c, g::span_c_first, span_length(g::span_c_first, g::span_c_last),
              mask_below(g::floor_c), g::quick_copy_c};
    case form_d:
      return {g::floor_d, g::span_d_first, span_length(g::span_d_first, g::span_d_last),
              mask_below(g::floor_d), g::quick_copy_d};
    case form_kc:
      return {g::floor_kc, g::span_kc_first, span_length(g::span_kc_first, g::span_kc_last),
              mask_below(g::floor_kc), g::quick_copy_kc};
    case form_kd: break;
  }
  return {g::floor_kd, g::span_kd_first, span_length(g::span_kd_first, g::span_kd_last),
          mask_below(g::floor_kd), g::quick_copy_kd};
}

// The end of the run of units that the form copies, from `end` on.
template <NormalForm form>
inline uint32_t copy_run_end(const uint16_t* src, uint32_t end, uint32_t length) {
  static constexpr FormTraits traits = traits_of<form>();
  const auto in_span = [](uint16_t unit) {
    return static_cast<uint16_t>(unit - traits.span_first) <= traits.span_length;
  };
  while (end < length) {
    const uint16_t unit = src[end];
    if (unit < traits.floor) {
      ++end;
      // Text below the floor goes four units at a time.
      while (length - end >= 4) {
        uint64_t four;
        std::memcpy(&four, src + end, sizeof four);
        if ((four & traits.below_mask) != 0) break;
        end += 4;
      }
    } else if (in_span(unit)) {
      ++end;
      while (end < length && in_span(src[end])) ++end;
    } else if ((quick_flags(unit) & traits.copy) != 0) {
      ++end;
    } else {
      break;
    }
  }
  return end;
}

}  // namespace tvu::chars::normalizing
