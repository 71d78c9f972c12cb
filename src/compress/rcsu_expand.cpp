// RCSU expansion: the byte stream back to UTF-16 units, for counted data and for
// terminated strings, and the length a string expands to.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "compress/expansion_sinks.h"
#include "compress/rcsu_format.h"
#include "compress/rcsu_runs.h"
#include "compress/string_input.h"
#include "talvekuni.h"

namespace tvu::compress::rcsu {
namespace {

enum class Ending { input_end, output_full, noncharacter, cut, bad_byte };

struct Expanded {
  Ending ending;
  size_t stop;  // the byte reading stopped at (see each ending)
};

// Single-byte mode's bytes below 0x20 that are neither controls nor tags are invalid.
bool is_invalid_byte(uint8_t byte) {
  return byte < 0x20 && !is_plain_control(byte) && byte != quote_tag && byte != unicode_tag;
}

// Reads the stream at in: `length` bytes, or, for a string (Terminated), up to a 0x00 byte
// where an element starts in single-byte mode or a 0x0000 value in Unicode mode. A string
// reads nothing past that terminator, and a quote of the value 0x0000, which no writer
// produces, is its terminator fallen inside the quote: the string ends there, cut.
// Counted data is full as soon as the output is and any byte is left; a string only when a
// character does not fit, so that its length is the room it needs.
template <bool Terminated, class Sink>
Expanded expand(const uint8_t* in, size_t length, Sink& sink) {
  size_t i = 0;
  uint32_t window = initial_window;
  const auto left = [&](size_t bytes) { return Terminated || length - i >= bytes; };
  const auto value_at = [&](size_t at) { return static_cast<uint32_t>(in[at] << 8 | in[at + 1]); };
  const auto full_before_element = [&] { return !Terminated && sink.room() == 0; };
  const auto full_before_character = [&] { return Terminated && sink.room() == 0; };
  for (;;) {
    // Single-byte mode.
    for (;;) {
      if constexpr (!Terminated) {
        // Counted data may be read ahead: as far as blocks take it.
        const SingleByteSteps steps =
            decode_single_byte_mode(in + i, length - i, sink.next(), sink.room(), window);
        i += steps.read;
        sink.advance(steps.written);
        window = steps.window;
      }
      if (!left(1)) return Expanded{Ending::input_end, i};
      const uint8_t byte = in[i];
      if (Terminated && byte == 0) return Expanded{Ending::input_end, i};
      if (full_before_element()) return Expanded{Ending::output_full, i};
      if (byte >= 0x20) {
        const uint32_t unit = byte < 0x80 ? byte : window + (byte - 0x80u);
        if (unit > largest_value) return Expanded{Ending::noncharacter, i};
        if (full_before_character()) return Expanded{Ending::output_full, i};
        sink.put(unit);
        ++i;
        continue;
      }
      if (is_plain_control(byte)) {
        if (full_before_character()) return Expanded{Ending::output_full, i};
        sink.put(byte);
        ++i;
        continue;
      }
      if (is_invalid_byte(byte)) return Expanded{Ending::bad_byte, i};
      if (byte == unicode_tag) {
        ++i;
        break;
      }
      // A quote; one that is the last byte of counted data is ignored.
      if (!left(2)) return Expanded{Ending::input_end, i + 1};
      if (!left(3)) return Expanded{Ending::cut, length};
      const uint32_t value = value_at(i + 1);
      if (Terminated && value == 0) return Expanded{Ending::cut, i + 3};
      if (is_window_definition(value)) {
        window = window_of_definition(value);
      } else {
        if (value > largest_value) return Expanded{Ending::noncharacter, i + 1};
        if (full_before_character()) return Expanded{Ending::output_full, i};
        sink.put(value);
      }
      i += 3;
    }
    // Unicode mode: pairs until a window definition.
    for (;;) {
      if constexpr (!Terminated) {
        const size_t pairs =
            decode_pair_run(in + i, std::min((length - i) / 2, sink.room()), sink.next());
        sink.advance(pairs);
        i += 2 * pairs;
      }
      if (!left(1)) return Expanded{Ending::input_end, i};
      if (full_before_element()) return Expanded{Ending::output_full, i};
      if (!left(2)) return Expanded{Ending::cut, length};
      const uint32_t value = value_at(i);
      if (Terminated && value == 0) return Expanded{Ending::input_end, i};
      if (is_window_definition(value)) {
        window = window_of_definition(value);
        i += 2;
        break;
      }
      if (value > largest_value) return Expanded{Ending::noncharacter, i};
      if (full_before_character()) return Expanded{Ending::output_full, i};
      sink.put(value);
      i += 2;
    }
  }
}

int32_t result_of(const Expanded& e, int32_t written) {
  switch (e.ending) {
    case Ending::input_end:
      return written;
    case Ending::output_full:
      return UNIRCSU_NO_ROOM;
    case Ending::noncharacter:
      return UNIRCSU_NONCHARACTER;
    case Ending::cut:
      return UNIRCSU_TRUNCATED;
    case Ending::bad_byte:
      return UNIRCSU_BAD_BYTE;
  }
  return UNIRCSU_BAD_BYTE;
}

}  // namespace
}  // namespace tvu::compress::rcsu

namespace rcsu = tvu::compress::rcsu;

extern "C" TVU_API int32_t TVU_CALL unircsu_dataExpand(unichar* out, int32_t out_size,
                                                       const uint8_t* in, int32_t in_length,
                                                       const uint8_t** stop_out) {
  const size_t length = in != nullptr && in_length > 0 ? static_cast<size_t>(in_length) : 0;
  tvu::compress::UnitOutput output(out, tvu::compress::room_before_last(out, out_size));
  const rcsu::Expanded e = rcsu::expand<false>(in, length, output);
  if (stop_out != nullptr) *stop_out = in + e.stop;
  return rcsu::result_of(e, static_cast<int32_t>(output.written()));
}

extern "C" TVU_API int32_t TVU_CALL unircsu_strExpand(unichar* out, int32_t out_size,
                                                      const uint8_t* in, const uint8_t** stop_out) {
  in = tvu::compress::or_empty(in);
  if (out == nullptr || out_size < 1) {
    if (stop_out != nullptr) *stop_out = in;
    return UNIRCSU_NO_ROOM;
  }
  tvu::compress::UnitOutput output(out, tvu::compress::room_before_last(out, out_size));
  const rcsu::Expanded e = rcsu::expand<true>(in, 0, output);
  out[output.written()] = 0;
  if (stop_out != nullptr) *stop_out = in + e.stop;
  return rcsu::result_of(e, static_cast<int32_t>(output.written() + 1));
}

extern "C" TVU_API int32_t TVU_CALL unircsu_strLength(const uint8_t* in) {
  if (in == nullptr) return 1;
  tvu::compress::UnitCount count;
  rcsu::expand<true>(in, 0, count);
  return static_cast<int32_t>(count.written() + 1);
}
