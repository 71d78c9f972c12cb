// UTF-8 to UTF-16: the decoding core and the exported readers.
#include "talvekuni.h"
#include "text/ascii_runs.h"
#include "text/terminated_strings.h"
#include "text/transcode.h"
#include "text/utf16.h"

namespace tvu::text {
namespace {

constexpr bool is_continuation(uint8_t b) { return (b & 0xC0) == 0x80; }

}  // namespace

Transcoded utf8_to_utf16(const uint8_t* in, size_t in_size, unichar* out, size_t out_room) {
  const uint8_t* p = in;
  const uint8_t* const end = in + in_size;
  unichar* o = out;
  unichar* const out_end = out + out_room;
  bool overlong = false;
  Stop stop = Stop::end;
  while (p != end) {
    if (*p < 0x80) {
      const auto in_left = static_cast<size_t>(end - p);
      const auto out_left = static_cast<size_t>(out_end - o);
      const size_t run = widen_ascii_prefix(p, in_left < out_left ? in_left : out_left, o);
      p += run;
      o += run;
      if (p == end) break;
    }
    // Sequences of two or more bytes, one after the other until the next ASCII byte.
    while (true) {
      if (o == out_end) {
        stop = Stop::output_full;
        goto done;
      }
      const uint32_t b = *p;
      const auto left = static_cast<size_t>(end - p);
      if (b < 0x80) break;
      if (b < 0xC0) {
        stop = Stop::ill_formed;
        goto done;
      }
      if (b < 0xE0) {
        if (left < 2 || !is_continuation(p[1])) {
          stop = Stop::ill_formed;
          goto done;
        }
        const uint32_t v = (b & 0x1F) << 6 | (p[1] & 0x3Fu);
        overlong |= v < 0x80;
        *o++ = static_cast<unichar>(v);
        p += 2;
      } else if (b < 0xF0) {
        if (left < 3 || !is_continuation(p[1]) || !is_continuation(p[2])) {
          stop = Stop::ill_formed;
          goto done;
        }
        const uint32_t v = (b & 0x0F) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
        overlong |= v < 0x800;
        *o++ = static_cast<unichar>(v);
        p += 3;
      } else if (b < 0xF8) {
        if (left < 4 || !is_continuation(p[1]) || !is_continuation(p[2]) ||
            !is_continuation(p[3])) {
          stop = Stop::ill_formed;
          goto done;
        }
        if (out_end - o < 2) {
          stop = Stop::output_full;
          goto done;
        }
        const uint32_t v =
            (b & 0x07) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
        if (v > code_point_last) {
          stop = Stop::ill_formed;
          goto done;
        }
        if (v < supplementary_first) {
          overlong = true;
          *o++ = static_cast<unichar>(v);
        } else {
          o[0] = high_surrogate_of(v);
          o[1] = low_surrogate_of(v);
          o += 2;
        }
        p += 4;
      } else {
        stop = Stop::ill_formed;
        goto done;
      }
      if (p == end) goto done;
    }
  }
done:
  return {static_cast<size_t>(p - in), static_cast<size_t>(o - out), stop, overlong};
}

}  // namespace tvu::text

namespace {

const uint8_t* bytes(const char* p) { return reinterpret_cast<const uint8_t*>(p); }

int32_t from_utf8(unichar* out, int32_t out_size, const char* in, const char** stop,
                  size_t in_limit) {
  const uint8_t* start = bytes(in);
  const uint8_t* stopped = start;
  const int32_t result = tvu::text::convert_terminated(
      out, out_size, start, stop != nullptr ? &stopped : nullptr, in_limit, 4, true,
      tvu::text::utf8_to_utf16);
  if (stop != nullptr) *stop = in + (stopped - start);
  return result;
}

}  // namespace

extern "C" TVU_API int32_t TVU_CALL uniutf8_unistrFromUTF8(unichar* out, int32_t out_size,
                                                          const char* in, const char** stop) {
  return from_utf8(out, out_size, in, stop, SIZE_MAX);
}

extern "C" TVU_API int32_t TVU_CALL uniutf8_unistrNFromUTF8(unichar* out, int32_t out_size,
                                                           const char* in, int32_t in_size,
                                                           const char** stop) {
  return from_utf8(out, out_size, in, stop, in_size > 0 ? static_cast<size_t>(in_size) : 0);
}

// One sequence of one to three bytes; a four-byte lead cannot give a single unit.
extern "C" TVU_API int32_t TVU_CALL uniutf8_unicodeFromUTF8(unichar* out, const char* in) {
  const uint8_t* p = bytes(in);
  if (p[0] >= 0xF0) return tvu::text::utf_ill_formed;
  // The terminator ends the input, so a missing continuation is seen before reading past it.
  size_t size = 1;
  if (p[0] >= 0xC0 && p[1] != 0) size = (p[0] >= 0xE0 && p[2] != 0) ? 3 : 2;
  unichar unit = 0;
  const tvu::text::Transcoded t = tvu::text::utf8_to_utf16(p, size, &unit, 1);
  if (t.stop != tvu::text::Stop::end) return tvu::text::utf_ill_formed;
  *out = unit;
  return t.overlong ? tvu::text::utf_overlong : static_cast<int32_t>(t.read);
}
