#pragma once
// The loops of the single-byte converters. They carry no state: each output element depends
// on one input element. Runs of elements that stand for the element of the same value on the
// other side (ASCII in most sets) go through the text layer's run kernels, which find the
// terminator as they go; every other element is converted one at a time with the
// substitution and stop rules, for a while before a run is tried again.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "convert/converter.h"
#include "convert/families/family_outcome.h"
#include "text/kernels.h"
#include "text/terminated_strings.h"

namespace tvu::convert {

// Inputs shorter than this are converted element by element: building a map of the byte
// range costs more than it saves.
constexpr size_t map_worth = 256;

// The byte of every unit below 0x100 (0 = none), or the unit of every byte.
struct ByteMap {
  uint8_t of[256];
};
struct UnitMap {
  unichar of[256];
};

inline constexpr text::SameBytes no_same_bytes{0, 0x100};

// The bytes that a map takes to the units of the same value.
template <class Map>
text::SameBytes same_bytes_of(const Map& map) {
  uint32_t low_end = 0;
  while (low_end < 0xFF && map.of[low_end + 1] == low_end + 1) ++low_end;
  uint32_t high_start = 0x100;
  while (high_start > low_end + 1 && map.of[high_start - 1] == high_start - 1) --high_start;
  return {low_end, high_start};
}

// A conversion between UTF-16 and single bytes as far as it has come.
template <class In, class Out>
class SingleByteLoop {
 public:
  SingleByteLoop(Out* output, int32_t output_size, const In* input, const In** stop,
                 int32_t* count, bool stops_at_unmapped, Out substitute)
      : output_(output), room_(static_cast<size_t>(output_size - 1)), input_(input),
        stop_(stop), count_(count), stops_at_unmapped_(stops_at_unmapped),
        substitute_(substitute) {}

  // Goes on until the conversion ends (giving its result) or `until` elements are done
  // (giving nothing): elements a run at a time by `run(in, limit, out)`, which gives how many
  // it converted, every other one through `target(element)`, 0 when it has none.
  template <class Run, class Target>
  std::optional<int32_t> convert(size_t until, Run run, Target target) {
    const size_t end = until < room_ ? until : room_;
    size_t one_at_a_time = first_span;
    while (true) {
      const size_t ran = run(input_ + at_, end - at_, output_ + at_);
      at_ += ran;
      // After a long run the next element is likely a lone one; after a short one, more of
      // them follow.
      one_at_a_time = ran >= 32                   ? first_span
                      : one_at_a_time < last_span ? 2 * one_at_a_time
                                                  : last_span;
      const size_t span_end = end - at_ < one_at_a_time ? end : at_ + one_at_a_time;
      // The span is measured first, so that its elements can be looked up a block at a time
      // without reading past the terminator; a block with an element without mapping is
      // redone one element at a time.
      const size_t measured = at_ + text::terminated_length(input_ + at_, span_end - at_);
      while (at_ < span_end) {
        if (measured - at_ >= block && convert_block(target)) continue;
        const size_t singles_end = span_end - at_ < block ? span_end : at_ + block;
        for (; at_ < singles_end; ++at_) {
          const In element = input_[at_];
          if (element == 0) return finish(Stop::input_end);
          uint32_t value = target(element);
          if (value == 0) {
            substituted_ = true;
            if (stops_at_unmapped_) return finish(Stop::unmapped);
            value = substitute_;
          }
          output_[at_] = static_cast<Out>(value);
        }
      }
      if (at_ == room_) return finish(why_stopped_at(input_ + at_));
      if (at_ == until) return std::nullopt;
    }
  }

 private:
  static constexpr size_t first_span = 8;
  static constexpr size_t last_span = 256;
  static constexpr size_t block = 8;

  // Converts the next `block` elements, all before the terminator, when every one of them
  // has a target; otherwise writes nothing and gives false.
  // The targets are gathered into machine words, one store each: kept apart, they would be
  // stored and read again narrower, which stalls.
  template <class Target>
  bool convert_block(Target& target) {
    constexpr size_t per_word = sizeof(uint64_t) / sizeof(Out);
    uint64_t words[block / per_word] = {};
    uint32_t missing = 0;
    for (size_t k = 0; k < block; ++k) {
      const uint32_t value = target(input_[at_ + k]);
      missing |= value - 1;  // the top bit comes from a 0 alone: targets stay below 0x10000
      const size_t lane = std::endian::native == std::endian::little ? k % per_word
                                                                     : per_word - 1 - k % per_word;
      words[k / per_word] |= uint64_t{value} << (8 * sizeof(Out) * lane);
    }
    if (missing >> 31 != 0) return false;
    std::memcpy(output_ + at_, words, sizeof words);
    at_ += block;
    return true;
  }

  int32_t finish(Stop why) {
    return end_conversion(output_, output_ + at_, input_ + at_, stop_, count_, why, substituted_);
  }

  Out* output_;
  size_t room_;
  const In* input_;
  const In** stop_;
  int32_t* count_;
  bool stops_at_unmapped_;
  Out substitute_;
  size_t at_ = 0;
  bool substituted_ = false;
};

// The runs of `same` as the text layer's kernels convert them.
inline auto narrow_run(text::SameBytes same) {
  return [same](const unichar* in, size_t limit, uint8_t* out) {
    return text::kernels().narrow_run(in, limit, out, same);
  };
}
inline auto widen_run(text::SameBytes same) {
  return [same](const uint8_t* in, size_t limit, unichar* out) {
    return text::kernels().widen_run(in, limit, out, same);
  };
}

// From UTF-16 through a map of the units below 0x100, for tables; other units go through
// `lookup`, which gives a unit's byte or 0 when it has none. The map is made once the input
// is found to be long enough.
template <class Lookup>
int32_t narrow_runs(uint8_t* output, int32_t output_size, const unichar* input,
                    const unichar** stop, int32_t* count, const Converter& converter,
                    ByteMap& map, Lookup lookup) {
  SingleByteLoop<unichar, uint8_t> loop(output, output_size, input, stop, count,
                                        converter.stops_at_unmapped(),
                                        converter.substitution_byte());
  if (const auto short_input = loop.convert(map_worth, narrow_run(no_same_bytes), lookup))
    return *short_input;
  for (uint32_t u = 0; u < 256; ++u)
    map.of[u] = static_cast<uint8_t>(lookup(static_cast<unichar>(u)));
  const auto through_map = [&map, &lookup](uint32_t c) {
    return c < 0x100 ? map.of[c] : lookup(static_cast<unichar>(c));
  };
  return *loop.convert(SIZE_MAX, narrow_run(same_bytes_of(map)), through_map);
}

// From UTF-16 for a set that holds exactly the units up to `highest` (0x7F or 0xFF).
template <unichar highest>
int32_t narrow_range(uint8_t* output, int32_t output_size, const unichar* input,
                     const unichar** stop, int32_t* count, const Converter& converter) {
  static_assert(highest == 0x7F || highest == 0xFF);
  SingleByteLoop<unichar, uint8_t> loop(output, output_size, input, stop, count,
                                        converter.stops_at_unmapped(),
                                        converter.substitution_byte());
  return *loop.convert(SIZE_MAX, narrow_run(text::SameBytes{highest, 0x100}),
                       [](uint32_t c) { return c <= highest ? c : 0u; });
}

// To UTF-16 from single bytes. `unit_of(byte)` gives a byte's unit or 0 when it has none.
template <class UnitOf>
int32_t widen_runs(unichar* output, int32_t output_size, const uint8_t* input,
                   const uint8_t** stop, int32_t* count, const Converter& converter,
                   UnitOf unit_of) {
  SingleByteLoop<uint8_t, unichar> loop(output, output_size, input, stop, count,
                                        converter.stops_at_unmapped(), replacement_unit);
  if (const auto short_input = loop.convert(map_worth, widen_run(no_same_bytes), unit_of))
    return *short_input;
  UnitMap map;
  for (uint32_t b = 0; b < 256; ++b) map.of[b] = unit_of(b);
  return *loop.convert(SIZE_MAX, widen_run(same_bytes_of(map)),
                       [&map](uint32_t b) { return map.of[b]; });
}

}  // namespace tvu::convert
