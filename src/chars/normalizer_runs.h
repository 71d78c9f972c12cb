#pragma once
// The units each normalisation form copies unchanged, and the scan over a run of them: the
// first units one at a time (four at a time below a power of two), as most runs are short;
// then with SSE2 eight units a step against the form's copy ranges, the quick flags deciding
// only the units outside them.
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

#include "chars/generated/char_tables.h"
#include "chars/normalizer.h"
#include "chars/table_lookup.h"
#include "text/ascii_runs.h"

namespace tvu::chars::normalizing {

template <size_t count>
struct FormTraits {
  const g::UnitRange (&ranges)[count];  // copied units; the first range begins at U+0000
  uint8_t copy;                         // the quick flag of the units the form copies
  uint8_t mark;        // of the marks it copies after a class not above theirs (0: none)
  g::UnitRange marks;  // the longest range of such marks
};

template <size_t count>
FormTraits(const g::UnitRange (&)[count], uint8_t, uint8_t, g::UnitRange) -> FormTraits<count>;

// The composing forms copy no marks: a mark may compose with the starter before it.

template <NormalForm form>
constexpr auto traits_of() {
  if constexpr (form == form_c) {
    return FormTraits{g::copy_ranges_c, g::quick_copy_c, 0, {0, 0}};
  } else if constexpr (form == form_kc) {
    return FormTraits{g::copy_ranges_kc, g::quick_copy_kc, 0, {0, 0}};
  } else if constexpr (form == form_d) {
    return FormTraits{g::copy_ranges_d, g::quick_copy_d, g::quick_mark_d, g::mark_range_d};
  } else {
    return FormTraits{g::copy_ranges_kd, g::quick_copy_kd, g::quick_mark_kd, g::mark_range_kd};
  }
}

// A mask that four units share no bit with when each is below `floor` rounded down to a
// power of two.
constexpr uint64_t mask_below(uint32_t floor) {
  uint32_t power = 0x8000;
  while (power > floor) power >>= 1;
  const uint64_t unit = static_cast<uint16_t>(~(power - 1u));
  return unit * 0x0001000100010001ull;
}

template <size_t count>
constexpr g::UnitRange widest_range(const g::UnitRange (&ranges)[count]) {
  g::UnitRange widest = ranges[0];
  for (const g::UnitRange& range : ranges)
    if (range.last - range.first > widest.last - widest.first) widest = range;
  return widest;
}

// Whether the form copies `unit` after a character of class `before()`: a unit it copies
// anywhere, or a mark of its own whose class is not below that (it goes last, in order).
template <NormalForm form, class ClassBefore>
inline bool copies_after(uint16_t unit, const ClassBefore& before) {
  static constexpr auto traits = traits_of<form>();
  static constexpr g::UnitRange widest = widest_range(traits.ranges);
  if (unit <= traits.ranges[0].last) return true;
  if (static_cast<uint16_t>(unit - widest.first) <= widest.last - widest.first) return true;
  const uint8_t flags = quick_flags(unit);
  if ((flags & traits.copy) != 0) return true;
  return (flags & traits.mark) != 0 && combining_class(unit) >= before();
}

#if TVU_TEXT_SSE2
// Lanes of `units` within `range`: the offset from its first unit, moved by 0x8000, is below
// its length moved the same way in one signed comparison.
inline __m128i lanes_in(__m128i units, g::UnitRange range) {
  const auto shift = static_cast<int16_t>(0x8000 - range.first);
  const auto bound = static_cast<int16_t>(range.last - range.first + 1 - 0x8000);
  return _mm_cmplt_epi16(_mm_add_epi16(units, _mm_set1_epi16(shift)), _mm_set1_epi16(bound));
}

template <NormalForm form, size_t... k>
inline __m128i lanes_in_later_ranges(__m128i units, std::index_sequence<k...>) {
  static constexpr auto traits = traits_of<form>();
  __m128i in = _mm_setzero_si128();
  ((in = _mm_or_si128(in, lanes_in(units, traits.ranges[k + 1]))), ...);
  return in;
}

// Lanes of `units` within the form's copy ranges after the first.
template <NormalForm form>
inline __m128i lanes_in_later_ranges(__m128i units) {
  static constexpr auto traits = traits_of<form>();
  return lanes_in_later_ranges<form>(units,
                                     std::make_index_sequence<std::size(traits.ranges) - 1>());
}
#endif

// The end of the run of units that the form copies, from `end` on, after an output whose
// last character has class `before()`.
template <NormalForm form, class ClassBefore>
inline uint32_t copy_run_end(const uint16_t* src, uint32_t end, uint32_t length,
                             const ClassBefore& before) {
  static constexpr auto traits = traits_of<form>();
  const uint32_t start = end;
  const auto copies = [&](uint32_t at) {
    return copies_after<form>(src[at], [&] {
      return at == start ? before() : combining_class(src[at - 1]);
    });
  };
  // Most runs end within a few units, which go one at a time (four at a time below a power
  // of two in the first range).
  const auto four_below = [src](uint32_t at) {
    constexpr uint64_t below_mask = mask_below(traits.ranges[0].last + 1u);
    uint64_t four;
    std::memcpy(&four, src + at, sizeof four);
    return (four & below_mask) == 0;
  };
  for (const uint32_t stretch_end = length - end > 16 ? end + 16 : length; end < stretch_end;) {
    if (src[end] <= traits.ranges[0].last) {
      if (stretch_end - end >= 4 && four_below(end)) {
        end += 4;
      } else {
        ++end;
      }
      continue;
    }
    if (!copies(end)) return end;
    ++end;
  }
#if TVU_TEXT_SSE2
  // Longer runs go eight units a step: against the first range, then every range and for
  // the decomposing forms the marks straight after a starter, the flags deciding the lanes
  // outside them.
  const __m128i lane_0 = _mm_cvtsi32_si128(0xFFFF);
  __m128i starter_before = _mm_setzero_si128();  // the unit before may be a mark
  while (length - end >= 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + end));
    __m128i starters = lanes_in(units, traits.ranges[0]);
    if (_mm_movemask_epi8(starters) != 0xFFFF) {
      starters = _mm_or_si128(starters, lanes_in_later_ranges<form>(units));
      __m128i copied = starters;
      if constexpr (traits.mark != 0) {
        // A mark straight after a starter goes last in any case.
        const __m128i after_starter = _mm_or_si128(_mm_slli_si128(starters, 2), starter_before);
        const __m128i marks = lanes_in(units, traits.marks);
        copied = _mm_or_si128(copied, _mm_and_si128(marks, after_starter));
      }
      for (auto missed = static_cast<uint32_t>(~_mm_movemask_epi8(copied) & 0x5555);
           missed != 0; missed &= missed - 1) {
        const uint32_t at = end + static_cast<uint32_t>(std::countr_zero(missed)) / 2;
        if (!copies(at)) return at;
      }
    }
    if constexpr (traits.mark != 0)
      starter_before = _mm_and_si128(_mm_srli_si128(starters, 14), lane_0);
    end += 8;
  }
#endif
  while (end < length && copies(end)) ++end;
  return end;
}

}  // namespace tvu::chars::normalizing
