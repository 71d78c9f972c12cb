// UTF-16 to UTF-8: the encoding core and the exported writers.
#include "talvekuni.h"
#include "text/ascii_runs.h"
#include "text/terminated_strings.h"
#include "text/transcode.h"
#include "text/utf16.h"

namespace tvu::text {
namespace {

// Writes the unit u (0x800..0xFFFF) in three bytes.
inline uint8_t* put3(uint8_t* o, uint32_t u) {
  o[0] = static_cast<uint8_t>(0xE0 | u >> 12);
  o[1] = static_cast<uint8_t>(0x80 | (u >> 6 & 0x3F));
  o[2] = static_cast<uint8_t>(0x80 | (u & 0x3F));
  return o + 3;
}

}  // namespace

Transcoded utf16_to_utf8(const unichar* in, size_t in_size, uint8_t* out, size_t out_room,
                         size_t max_characters) {
  const unichar* p = in;
  const unichar* const end = in + in_size;
  uint8_t* o = out;
  uint8_t* const out_end = out + out_room;
  size_t characters_left = max_characters;
  Stop stop = Stop::end;
  while (p != end && characters_left != 0) {
    if (*p < 0x80) {
      size_t limit = static_cast<size_t>(end - p);
      const auto out_left = static_cast<size_t>(out_end - o);
      if (out_left < limit) limit = out_left;
      if (characters_left < limit) limit = characters_left;
      const size_t run = narrow_ascii_prefix(p, limit, o);
      p += run;
      o += run;
      characters_left -= run;
      if (p == end || characters_left == 0) break;
    }
    // Wider units, one after the other until the next ASCII unit.
    while (true) {
      const uint32_t u = *p;
      const auto room = static_cast<size_t>(out_end - o);
      if (u < 0x80) {
        if (room < 1) {
          stop = Stop::output_full;
          goto done;
        }
        break;
      }
      if (u < 0x800) {
        if (room < 2) {
          stop = Stop::output_full;
          goto done;
        }
        o[0] = static_cast<uint8_t>(0xC0 | u >> 6);
        o[1] = static_cast<uint8_t>(0x80 | (u & 0x3F));
        o += 2;
        ++p;
      } else if (is_high_surrogate(u) && end - p >= 2 && is_low_surrogate(p[1])) {
        if (room < 4) {
          stop = Stop::output_full;
          goto done;
        }
        const uint32_t v = combine_surrogates(u, p[1]);
        o[0] = static_cast<uint8_t>(0xF0 | v >> 18);
        o[1] = static_cast<uint8_t>(0x80 | (v >> 12 & 0x3F));
        o[2] = static_cast<uint8_t>(0x80 | (v >> 6 & 0x3F));
        o[3] = static_cast<uint8_t>(0x80 | (v & 0x3F));
        o += 4;
        p += 2;
      } else {
        if (room < 3) {
          stop = Stop::output_full;
          goto done;
        }
        if (u >= 0xFFFE) {
          stop = Stop::ill_formed;
          goto done;
        }
        o = put3(o, u);
        ++p;
      }
      if (p == end || --characters_left == 0) goto done;
    }
  }
done:
  return {static_cast<size_t>(p - in), static_cast<size_t>(o - out), stop, false};
}

}  // namespace tvu::text

namespace {

int32_t to_utf8(char* out, int32_t out_size, const unichar* in, const unichar** stop,
                size_t max_characters) {
  return tvu::text::convert_terminated(
      reinterpret_cast<uint8_t*>(out), out_size, in, stop, SIZE_MAX, 1, true,
      [max_characters](const unichar* input, size_t in_size, uint8_t* output, size_t room) {
        return tvu::text::utf16_to_utf8(input, in_size, output, room, max_characters);
      });
}

}  // namespace

extern "C" TVU_API int32_t TVU_CALL uniutf8_unistrToUTF8(char* out, int32_t out_size,
                                                        const unichar* in, const unichar** stop) {
  return to_utf8(out, out_size, in, stop, SIZE_MAX);
}

extern "C" TVU_API int32_t TVU_CALL uniutf8_unistrNToUTF8(char* out, int32_t out_size,
                                                         const unichar* in, int32_t count,
                                                         const unichar** stop) {
  return to_utf8(out, out_size, in, stop, count > 0 ? static_cast<size_t>(count) : 0);
}

// One unit, without pairs and without a room check.
extern "C" TVU_API int32_t TVU_CALL uniutf8_unicodeToUTF8(char* out, uint32_t unit) {
  const auto u = static_cast<unichar>(unit);
  auto* o = reinterpret_cast<uint8_t*>(out);
  if (u >= 0xFFFE) return tvu::text::utf_ill_formed;
  if (u < 0x80) {
    o[0] = static_cast<uint8_t>(u);
    return 1;
  }
  if (u < 0x800) {
    o[0] = static_cast<uint8_t>(0xC0 | u >> 6);
    o[1] = static_cast<uint8_t>(0x80 | (u & 0x3F));
    return 2;
  }
  tvu::text::put3(o, u);
  return 3;
}
