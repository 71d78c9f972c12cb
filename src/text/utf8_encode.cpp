// UTF-16 to UTF-8: the encoding core and the exported writers.
#include <bit>
#include <cstring>

#include "talvekuni.h"
#include "text/ascii_runs.h"
#include "text/kernel_levels.h"
#include "text/kernels.h"
#include "text/terminated_strings.h"
#include "text/transcode.h"
#include "text/utf16.h"
#include "text/utf8_forms.h"

namespace tvu::text {
namespace {

// Writes the three bytes of u (0x800..0xFFFF) with one four-byte store; the fourth byte is
// scratch that the next character or the terminator overwrites. Needs four bytes of room.
inline uint8_t* put3_wide(uint8_t* o, uint32_t u) {
  if constexpr (std::endian::native == std::endian::little) {
    const uint32_t word = (0xE0 | u >> 12) | (0x80 | (u >> 6 & 0x3F)) << 8 | (0x80 | (u & 0x3F)) << 16;
    std::memcpy(o, &word, 4);
    return o + 3;
  } else {
    return put3(o, u);
  }
}

// Writes the four bytes of the supplementary code point v with one store.
inline uint8_t* put4_word(uint8_t* o, uint32_t v) {
  if constexpr (std::endian::native == std::endian::little) {
    const uint32_t word = (0xF0 | v >> 18) | (0x80 | (v >> 12 & 0x3F)) << 8 |
                          (0x80 | (v >> 6 & 0x3F)) << 16 | (0x80 | (v & 0x3F)) << 24;
    std::memcpy(o, &word, 4);
    return o + 4;
  } else {
    return put4(o, v);
  }
}

// Converts the units of [p, block_end), for which the output has room (three bytes a unit
// and one of scratch) and the count allows; stops early only at U+FFFE or U+FFFF, or
// before a high surrogate at the end of the block. Kept out of line so that the loop has
// the registers to itself.
struct BlockResult {
  const unichar* p;
  uint8_t* o;
  size_t pairs;
  bool ill_formed;
};

[[gnu::noinline]] BlockResult encode_block(const unichar* p, const unichar* const block_end,
                                           uint8_t* o) {
  size_t pairs = 0;
  Stop stop = Stop::input_end;
  // Sixteen units at a time where they are all below 0x800; after a failed try the next
  // one waits longer, so that text these steps do not fit pays little for the tries.
  const unichar* next_wide_try = p;
  size_t wide_backoff = 16;
  bool halted = false;
  while (p != block_end && !halted) {
    if (p >= next_wide_try) {
      if (*p < 0x800 && block_end - p >= 32) {
        const ShortUnits16 units = classify16(p);
        if (units.non_ascii == 0) {
          const size_t run = narrow_ascii_prefix(p, static_cast<size_t>(block_end - p), o,
                                                 ascii_whole_steps);
          p += run;
          o += run;
          wide_backoff = 16;
          continue;
        }
        // The sixteen units after these are below 0x800 too and will be converted, so
        // the scratch that the run stores leave is overwritten.
        if (units.below_800_x32) {
          o = encode_below_800_x16(p, units.non_ascii, o);
          p += 16;
          wide_backoff = 16;
          continue;
        }
      }
      if (static_cast<size_t>(block_end - p) <= wide_backoff) {
        next_wide_try = block_end;
      } else {
        next_wide_try = p + wide_backoff;
        if (wide_backoff < 4096) wide_backoff *= 2;
      }
    }
    const unichar* const scalar_end = next_wide_try < block_end ? next_wide_try : block_end;
    // One unit at a time up to the next try (a pair or an eight-unit step may pass it).
    while (p < scalar_end) {
      const uint32_t u = *p;
      if (u < 0x80) {
        *o++ = static_cast<uint8_t>(u);
        ++p;
      } else if (u < 0x800) {
        o[0] = static_cast<uint8_t>(0xC0 | u >> 6);
        o[1] = static_cast<uint8_t>(0x80 | (u & 0x3F));
        o += 2;
        ++p;
      } else if (!is_surrogate(u)) {
        // Eight three-byte units at once where they follow each other (CJK, Indic).
        if (block_end - p >= 8 && encode_three_byte_x8(p, o)) {
          o += 24;
          p += 8;
          continue;
        }
        if (u >= 0xFFFE) {
          stop = Stop::bad_input;
          halted = true;
          break;
        }
        o = put3_wide(o, u);
        ++p;
      } else if (is_high_surrogate(u) && block_end - p >= 2 && is_low_surrogate(p[1])) {
        o = put4_word(o, combine_surrogates(u, p[1]));
        p += 2;
        ++pairs;
      } else if (is_high_surrogate(u) && block_end - p == 1) {
        halted = true;  // its partner, if any, lies past the block
        break;
      } else {
        o = put3_wide(o, u);  // unpaired
        ++p;
      }
    }
  }
  return {p, o, pairs, stop == Stop::bad_input};
}

}  // namespace

Transcoded utf16_to_utf8_counting(const unichar* in, size_t in_size, uint8_t* out, size_t out_room,
                          size_t& characters_left) {
  const unichar* p = in;
  const unichar* const end = in + in_size;
  uint8_t* o = out;
  uint8_t* const out_end = out + out_room;
  Stop stop = Stop::input_end;
  while (p != end && characters_left != 0) {
    // A block of units that can be converted without room or count checks: no unit takes
    // more than three bytes (and a byte of scratch after them) and none is more than one
    // character.
    size_t block = static_cast<size_t>(end - p);
    const auto out_left = static_cast<size_t>(out_end - o);
    const size_t out_units = out_left != 0 ? (out_left - 1) / 3 : 0;
    if (out_units < block) block = out_units;
    if (characters_left < block) block = characters_left;
    if (block >= 16) {
      const BlockResult r = encode_block(p, p + block, o);
      characters_left -= static_cast<size_t>(r.p - p) - r.pairs;
      p = r.p;
      o = r.o;
      if (r.ill_formed) {
        stop = Stop::bad_input;
        break;
      }
      continue;
    }
    // Near the end of the input, the output or the count: one character at a time, with
    // every check.
    bool pair = false;
    stop = encode_character(p, static_cast<size_t>(end - p), o, out_left, pair);
    if (stop != Stop::input_end) break;
    --characters_left;
  }
  return {static_cast<size_t>(p - in), static_cast<size_t>(o - out), stop, false};
}

Transcoded utf16_to_utf8(const unichar* in, size_t in_size, uint8_t* out, size_t out_room,
                         size_t max_characters) {
  return utf16_to_utf8_counting(in, in_size, out, out_room, max_characters);
}

Transcoded baseline_terminated_utf16_to_utf8(const unichar* in, uint8_t* out, size_t out_room,
                                             size_t max_characters) {
  constexpr size_t piece_units = measured_piece_bytes / sizeof(unichar);
  Transcoded total{0, 0, Stop::input_end, false};
  size_t characters_left = max_characters;
  while (true) {
    size_t size = length_bounded<unichar>(in + total.read, piece_units);
    const bool complete = size < piece_units;  // the terminator is in this piece
    // A pair must not be cut: a high surrogate at the end of a piece waits for the next one.
    if (!complete && is_high_surrogate(in[total.read + size - 1])) --size;
    const Transcoded t = utf16_to_utf8_counting(in + total.read, size, out + total.written,
                                                out_room - total.written, characters_left);
    total.read += t.read;
    total.written += t.written;
    total.stop = t.stop;
    if (t.stop != Stop::input_end || complete || characters_left == 0) return total;
  }
}

}  // namespace tvu::text

namespace {

int32_t to_utf8(char* out, int32_t out_size, const unichar* in, const unichar** stop,
                size_t max_characters) {
  if (out == nullptr || in == nullptr) return tvu::text::utf_null_pointer;
  return tvu::text::run_terminated(
      reinterpret_cast<uint8_t*>(out), out_size, in, stop, true,
      [max_characters](const unichar* input, uint8_t* output, size_t room) {
        return tvu::text::kernels().terminated_utf16_to_utf8(input, output, room,
                                                             max_characters);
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
  if (out == nullptr) return tvu::text::utf_null_pointer;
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
