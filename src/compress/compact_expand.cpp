// Compact expansion, the expanded length and the test for the compact form.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "compress/compact_format.h"
#include "compress/compact_expand_blocks.h"
#include "compress/expansion_sinks.h"
#include "compress/string_input.h"
#include "talvekuni.h"
#include "text/kernels.h"
#include "text/utf16.h"

namespace tvu::compress::compact {
namespace {

enum class Ending { input_end, bad_character, output_full, cut };

struct Expanded {
  Ending ending;
  size_t stop;  // the terminator, or the literal or packed unit reading stopped at
};

// Walks the compressed string up to its terminator. A run yields no 0x0000 and no 0xFFFF,
// as no uncompressed string holds them; where a run of high byte 0 meets a packed unit
// 0x0000, or a marker a header 0x0000, that unit is the terminator fallen inside the run,
// and nothing after it is read.
template <class Sink>
Expanded expand(const unichar* in, Sink& sink) {
  size_t i = 0;
  // No unit of in[i..clear) is 0x0000, so all of them belong to the string and may be read
  // in blocks; in[clear] is the first 0x0000 from there when `zero_found`.
  size_t clear = 0;
  bool zero_found = false;
  for (;;) {
    if constexpr (TVU_TEXT_SSE2 != 0 && requires { sink.next(); }) {
      if (sink.room() >= blocks::expand_chunk_room) {
        // A scan as far as the blocks may take the input with this room, again only once
        // the string has gone on past the 0x0000 found (which a run stood over).
        if (zero_found ? i > clear : clear - i < blocks::expand_chunk_reads) {
          const size_t reach = sink.room() + blocks::expand_chunk_reads;
          const size_t found = text::length_bounded(in + i, reach);
          clear = i + found;
          zero_found = found < reach;
        }
        const ExpandSteps steps = expand_blocks(in + i, clear - i, sink.next(), sink.room());
        i += steps.read;
        sink.advance(steps.written);
      }
    }
    // Literals, each looked at before the next is read.
    uint32_t unit = in[i];
    for (; static_cast<unichar>(unit + 1u) > 1; unit = in[++i]) {
      if (sink.room() == 0) return Expanded{Ending::output_full, i};
      sink.put(unit);
    }
    if (unit == 0) return Expanded{Ending::input_end, i};
    const uint32_t head = in[i + 1];
    if (head == 0) return Expanded{Ending::cut, i + 1};
    const uint32_t high = head >> 8;
    const uint32_t count = head & 0xFFu;
    i += 2;
    uint32_t k = 0;
    if constexpr (requires { sink.next(); }) {
      if (high != 0) {
        const size_t blocks = unpack_run_blocks(
            in + i, std::min(size_t{count / 2}, sink.room() / 2), sink.next(), high);
        sink.advance(2 * blocks);
        k = static_cast<uint32_t>(2 * blocks);
      }
    }
    // Whole packed units while both their characters are sound and fit; then one character
    // at a time, which tells exactly where and why the run stops.
    const auto sound = [&](uint32_t pack) {
      if (high == 0) return (pack & 0xFFu) != 0 && pack > 0xFF;
      return high != 0xFF || ((pack & 0xFFu) != 0xFF && pack < 0xFF00);
    };
    for (; k + 1 < count && sink.room() >= 2; k += 2) {
      const uint32_t pack = in[i + k / 2];
      if (!sound(pack)) break;
      sink.put(high << 8 | pack >> 8);
      sink.put(high << 8 | (pack & 0xFFu));
    }
    for (; k < count; ++k) {
      const size_t at = i + k / 2;
      const uint32_t pack = in[at];
      if (high == 0 && pack == 0) return Expanded{Ending::cut, at};
      const uint32_t character = high << 8 | (k % 2 == 0 ? pack >> 8 : pack & 0xFFu);
      if (character == 0 || character == marker) return Expanded{Ending::bad_character, at};
      if (sink.room() == 0) return Expanded{Ending::output_full, at};
      sink.put(character);
    }
    i += (count + 1) / 2;
  }
}

int32_t result_of(Ending ending, size_t written_with_terminator) {
  switch (ending) {
    case Ending::input_end:
      return static_cast<int32_t>(written_with_terminator);
    case Ending::bad_character:
      return UNICMPRS_BAD_CHARACTER;
    case Ending::output_full:
      return UNICMPRS_OUTPUT_FULL;
    case Ending::cut:
      return UNICMPRS_TRUNCATED;
  }
  return UNICMPRS_TRUNCATED;
}

}  // namespace
}  // namespace tvu::compress::compact

namespace compact = tvu::compress::compact;

extern "C" TVU_API int32_t TVU_CALL unicmprs_strExpand(unichar* out, int32_t out_size,
                                                       const unichar* in,
                                                       const unichar** stop_out) {
  in = tvu::compress::or_empty(in);
  if (out == nullptr || out_size < 1) {
    if (stop_out != nullptr) *stop_out = in;
    return UNICMPRS_OUTPUT_FULL;
  }
  tvu::compress::UnitOutput output(out, tvu::compress::room_before_last(out, out_size));
  const compact::Expanded e = compact::expand(in, output);
  out[output.written()] = 0;
  if (stop_out != nullptr) *stop_out = in + e.stop;
  return compact::result_of(e.ending, output.written() + 1);
}

extern "C" TVU_API int32_t TVU_CALL unicmprs_strLength(const unichar* in) {
  if (in == nullptr) return 1;
  tvu::compress::UnitCount count;
  compact::expand(in, count);
  return static_cast<int32_t>(count.written() + 1);
}

extern "C" TVU_API int32_t TVU_CALL unicmprs_strIsCompressed(const unichar* in) {
  if (in == nullptr) return 0;
  return *tvu::text::kernels().find(in, compact::marker) == compact::marker ? 1 : 0;
}
