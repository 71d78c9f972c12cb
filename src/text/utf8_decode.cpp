// UTF-8 to UTF-16: the decoding core and the exported readers.
#include <bit>
#include <cstring>

#include "talvekuni.h"
#include "text/ascii_runs.h"
#include "text/terminated_strings.h"
#include "text/kernel_levels.h"
#include "text/kernels.h"
#include "text/transcode.h"
#include "text/utf16.h"
#include "text/utf8_sequences.h"

namespace tvu::text {
namespace {

// Turns UTF-8 into UTF-16 with a fast loop over blocks that need no room checks, and a checked
// step for what that loop leaves. The two string readers go through from_utf8 and the kernel
// table, while the single-unit reader calls the core directly. The terminated baseline measures
// its input in pieces and hands each to the core. Input and output advance by whole sequences, so
// a stop leaves the read count at the first sequence not converted. Overlong forms are decoded and
// only flagged.
constexpr bool is_little_endian = std::endian::native == std::endian::little;

}  // namespace

Transcoded utf8_to_utf16(const uint8_t* in, size_t in_size, unichar* out, size_t out_room) {
  const uint8_t* p = in;
  const uint8_t* const end = in + in_size;
  unichar* o = out;
  unichar* const out_end = out + out_room;
  bool overlong = false;
  Stop stop = Stop::input_end;
  while (p != end) {
    // A block of bytes that can be decoded without room checks (no byte gives more than one
    // unit), and, up to three bytes before its end, without length checks.
    size_t block = static_cast<size_t>(end - p);
    // After a break in the fast loop the checked step still gets this older value, by then too
    // large but good enough: at least four bytes of the block are left, and the output has a unit
    // of room for each, so a surrogate pair still fits.
    const auto out_left = static_cast<size_t>(out_end - o);
    if (out_left < block) block = out_left;
    if (block >= 16) {
      const uint8_t* const block_end = p + block;
      // Each pass of the loop begins with at least four bytes left in the block, so p[1] to p[3]
      // can be read whatever the lead byte asks for. In a block of 16, passes begin at offsets 0
      // to 12.
      const uint8_t* const whole_sequences_end = block_end - 3;
      while (p < whole_sequences_end) {
        const uint32_t b = *p;
        if (b < 0x80) {
          const size_t run = widen_ascii_prefix(p, static_cast<size_t>(block_end - p), o);
          p += run;
          o += run;
          continue;
        }
        const uint32_t c1 = p[1];
        if (b < 0xE0) {
          // Leaving the loop refuses nothing by itself: p and o still stand before the sequence,
          // and decode_sequence repeats the tests and gives the reason.
          if (b < 0xC0 || !all_continuations(c1)) break;
          const uint32_t v = (b & 0x1F) << 6 | (c1 & 0x3F);
          overlong |= v < 0x80;
          *o++ = static_cast<unichar>(v);
          p += 2;
          continue;
        }
        if (b >= 0xE0 && b < 0xF0 && is_little_endian) {
          // Three-byte sequences two at a time, checked and decoded as one word, for as
          // long as they follow each other (CJK, Indic).
          const uint8_t* const before = p;
          while (block_end - p >= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            // The pattern is a lead and two continuations, twice, with the first byte in memory
            // lowest in w, hence the little-endian condition. The mask ignores the top two bytes,
            // which lie past the second sequence.
            if ((w & 0xC0C0F0C0C0F0ull) != 0x8080E08080E0ull) break;
            // For E4 B8 80 the three parts are 0x4000, 0xE00 and 0, which give U+4E00.
            const auto v0 = static_cast<uint32_t>((w & 0x0F) << 12 | (w >> 2 & 0xFC0) | (w >> 16 & 0x3F));
            const auto v1 = static_cast<uint32_t>((w >> 12 & 0xF000) | (w >> 26 & 0xFC0) | (w >> 40 & 0x3F));
            overlong |= (v0 < 0x800) | (v1 < 0x800);
            o[0] = static_cast<unichar>(v0);
            o[1] = static_cast<unichar>(v1);
            o += 2;
            p += 6;
          }
          // p may now be past whole_sequences_end and b is an old lead byte, so the bound is
          // tested again before p[2] and p[3] are read.
          if (p != before) continue;
        }
        const uint32_t c2 = p[2];
        if (b < 0xF0) {
          if (!all_continuations(c1, c2)) break;
          // Surrogates are not refused: ED A0 80 gives the single unit 0xD800.
          const uint32_t v = (b & 0x0F) << 12 | (c1 & 0x3F) << 6 | (c2 & 0x3F);
          overlong |= v < 0x800;
          *o++ = static_cast<unichar>(v);
          p += 3;
          continue;
        }
        const uint32_t c3 = p[3];
        if (b >= 0xF8 || !all_continuations(c1, c2, c3)) {
          break;
        }
        const uint32_t v = (b & 0x07) << 18 | (c1 & 0x3F) << 12 | (c2 & 0x3F) << 6 | (c3 & 0x3F);
        if (v > code_point_last) break;
        if (v < supplementary_first) {
          overlong = true;
          *o++ = static_cast<unichar>(v);
        } else {
          o[0] = high_surrogate_of(v);
          o[1] = low_surrogate_of(v);
          o += 2;
        }
        p += 4;
      }
      // The block ends, or a sequence there is ill-formed: the checked step below decides.
      if (p >= whole_sequences_end) continue;
    }
    // One sequence with every check.
    stop = decode_sequence(p, static_cast<size_t>(end - p), o, out_left, overlong);
    if (stop != Stop::input_end) break;
  }
  return {static_cast<size_t>(p - in), static_cast<size_t>(o - out), stop, overlong};
}

Transcoded baseline_terminated_utf8_to_utf16(const uint8_t* in, size_t in_limit, unichar* out,
                                             size_t out_room) {
  Transcoded total{0, 0, Stop::input_end, false};
  while (true) {
    const size_t limit_left = in_limit - total.read;
    const size_t scan = limit_left < measured_piece_bytes ? limit_left : measured_piece_bytes;
    size_t size = strnlen(reinterpret_cast<const char*>(in + total.read), scan);
    const bool complete = size < scan || scan == limit_left;  // the input ends in this piece
    // A piece that ends in E4 B8 gives up these two bytes, and the next piece starts with them.
    // The last piece is not trimmed, so a sequence broken off at the real end is reported as bad
    // input.
    if (!complete) size = whole_sequences(in + total.read, size);
    const Transcoded t =
        utf8_to_utf16(in + total.read, size, out + total.written, out_room - total.written);
    total.read += t.read;
    total.written += t.written;
    total.stop = t.stop;
    total.overlong |= t.overlong;
    if (t.stop != Stop::input_end || complete) return total;
  }
}

}  // namespace tvu::text

namespace {

const uint8_t* bytes(const char* p) { return reinterpret_cast<const uint8_t*>(p); }

int32_t from_utf8(unichar* out, int32_t out_size, const char* in, const char** stop,
                  size_t in_limit) {
  if (out == nullptr || in == nullptr) return tvu::text::utf_null_pointer;
  const uint8_t* start = bytes(in);
  const uint8_t* stopped = start;
  const int32_t result = tvu::text::run_terminated(
      out, out_size, start, stop != nullptr ? &stopped : nullptr, true,
      [in_limit](const uint8_t* input, unichar* output, size_t room) {
        return tvu::text::kernels().terminated_utf8_to_utf16(input, in_limit, output, room);
      });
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
  // A negative count would become a huge limit if it were cast, so it is taken as zero.
  return from_utf8(out, out_size, in, stop, in_size > 0 ? static_cast<size_t>(in_size) : 0);
}

// One sequence of one to three bytes; a four-byte lead cannot give a single unit.
extern "C" TVU_API int32_t TVU_CALL uniutf8_unicodeFromUTF8(unichar* out, const char* in) {
  if (out == nullptr || in == nullptr) return tvu::text::utf_null_pointer;
  const uint8_t* p = bytes(in);
  if (p[0] >= 0xF0) return tvu::text::utf_ill_formed;
  // The terminator ends the input, so a missing continuation is seen before reading past it.
  size_t size = 1;
  // For E4 B8 and a terminator the size is 2, less than the three bytes the lead asks for, so the
  // core reports bad input. An empty string keeps size 1 and gives unit 0 with a result of 1.
  if (p[0] >= 0xC0 && p[1] != 0) size = (p[0] >= 0xE0 && p[2] != 0) ? 3 : 2;
  unichar unit = 0;
  const tvu::text::Transcoded t = tvu::text::utf8_to_utf16(p, size, &unit, 1);
  if (t.stop != tvu::text::Stop::input_end) return tvu::text::utf_ill_formed;
  *out = unit;
  // The unit of an overlong form is stored in *out all the same; only the result differs.
  return t.overlong ? tvu::text::utf_overlong : static_cast<int32_t>(t.read);
}
