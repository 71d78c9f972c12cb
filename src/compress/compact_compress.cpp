// Compact compression of terminated strings, into a buffer or in place.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "compress/compact_format.h"
#include "compress/compact_compress_blocks.h"
#include "compress/string_input.h"
#include "talvekuni.h"
#include "text/kernels.h"

namespace tvu::compress::compact {
namespace {

struct Compacted {
  bool complete;
  size_t stop;     // the unit, or the start of the run, that did not fit
  size_t written;  // units of the output that hold the form of in[0..stop)
};

// Compresses in[0..length) into out, `room` units at most. out may be in itself (with exact
// stores): the write position never passes the read position, and every unit is read before
// the output unit at its place is written (a run's first six units are packed before its
// opening five are stored over them).
template <Stores S>
Compacted compact(const unichar* in, size_t length, unichar* out, size_t room) {
  size_t r = 0;
  size_t w = 0;
  while (r < length) {
    const BlockSteps steps = compress_blocks<S>(in + r, length - r, out + w, room - w);
    r += steps.read;
    w += steps.written;
    if (r == length) break;
    const uint32_t high = high_byte(in[r]);
    size_t same = 1;
    while (same < shortest_run && r + same < length && high_byte(in[r + same]) == high) ++same;
    if (same < shortest_run || r + same == length) {
      for (const size_t end = r + same; r < end; ++r) {
        if (w == room) return Compacted{false, r, w};
        out[w++] = in[r];
      }
      continue;
    }
    if (room - w < opening_units) return Compacted{false, r, w};
    const size_t run_start = r;
    const size_t run_out = w;
    const unichar first[3] = {packed(in[r], in[r + 1]), packed(in[r + 2], in[r + 3]),
                              packed(in[r + 4], in[r + 5])};
    out[w] = marker;
    out[w + 2] = first[0];
    out[w + 3] = first[1];
    out[w + 4] = first[2];
    w += opening_units;
    r += shortest_run;
    uint32_t count = shortest_run;
    const size_t blocks = pack_run_blocks(
        in + r, std::min({length - r, size_t{longest_run - count}, 2 * (room - w)}), out + w, high);
    r += blocks;
    w += blocks / 2;
    count += static_cast<uint32_t>(blocks);
    while (count < longest_run && r < length && high_byte(in[r]) == high) {
      if (w == room) return Compacted{false, run_start, run_out};
      const bool pair = count + 1 < longest_run && r + 1 < length && high_byte(in[r + 1]) == high;
      out[w++] = packed(in[r], pair ? in[r + 1] : 0);
      r += pair ? 2 : 1;
      count += pair ? 2 : 1;
      if (!pair) break;
    }
    out[run_out + 1] = static_cast<unichar>(header(high, count));
  }
  return Compacted{true, r, w};
}

// The length of the string, or the position of its first marker unit.
struct Scanned {
  bool has_marker;
  size_t length_or_marker;
};

Scanned scan(const unichar* s) {
  const auto n = static_cast<size_t>(text::kernels().find(s, marker) - s);
  return Scanned{s[n] == marker, n};
}

}  // namespace
}  // namespace tvu::compress::compact

namespace compact = tvu::compress::compact;

extern "C" TVU_API int32_t TVU_CALL unicmprs_strCompress(unichar* out, int32_t out_size,
                                                         const unichar* in,
                                                         const unichar** stop_out) {
  in = tvu::compress::or_empty(in);
  const compact::Scanned scanned = compact::scan(in);
  const auto stop_at = [&](size_t at) {
    if (stop_out != nullptr) *stop_out = in + at;
  };
  if (scanned.has_marker || out == nullptr || out_size < 1) {
    stop_at(scanned.has_marker ? scanned.length_or_marker : 0);
    return UNICMPRS_FAILED;
  }
  // The last unit is kept for the terminator; a failed call leaves the form of the input
  // before the stop, terminated.
  const compact::Compacted c = compact::compact<tvu::compress::Stores::with_scratch>(
      in, scanned.length_or_marker, out, static_cast<size_t>(out_size) - 1);
  out[c.written] = 0;
  stop_at(c.stop);
  return c.complete ? static_cast<int32_t>(c.written + 1) : UNICMPRS_FAILED;
}

extern "C" TVU_API int32_t TVU_CALL unicmprs_strCompressInPlace(unichar* string,
                                                                unichar** stop_out) {
  if (string == nullptr) {
    if (stop_out != nullptr) *stop_out = nullptr;
    return UNICMPRS_FAILED;
  }
  const compact::Scanned scanned = compact::scan(string);
  if (scanned.has_marker) {
    if (stop_out != nullptr) *stop_out = string + scanned.length_or_marker;
    return UNICMPRS_FAILED;
  }
  // The compressed form is never longer, so the string's own units are room enough.
  const compact::Compacted c = compact::compact<tvu::compress::Stores::exact>(
      string, scanned.length_or_marker, string, scanned.length_or_marker);
  string[c.written] = 0;
  if (stop_out != nullptr) *stop_out = string + c.written;
  return static_cast<int32_t>(c.written + 1);
}
