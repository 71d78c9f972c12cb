// RCSU compression: UTF-16 units to the byte stream, within a budget of output bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "compress/rcsu_format.h"
#include "compress/rcsu_runs.h"
#include "compress/string_input.h"
#include "talvekuni.h"
#include "text/utf16.h"

namespace tvu::compress::rcsu {
namespace {

bool is_private_use(uint32_t unit) { return is_window_definition(unit); }

// Where one pass of the writer stopped, and why.
struct Encoded {
  int32_t result;  // bytes written, UNIRCSU_NO_ROOM or UNIRCSU_NONCHARACTER
  size_t stop;     // the first unit not encoded
};

// One pass of the writer over in[0..n). Every element is written whole, and only when it
// fits the budget; the budget grows to `whole` (the buffer less its last byte) from the first
// private-use character on. The state lives in locals so that the stores into the byte
// buffer, which may alias anything, do not make the compiler reload it.
Encoded encode(const unichar* in, size_t n, uint8_t* out, size_t budget, size_t whole) {
  size_t i = 0;
  size_t w = 0;
  uint32_t window = initial_window;
  uint32_t quotes = 2;  // lone characters quoted since the window was last used
  const auto room = [&](size_t bytes) { return budget - w >= bytes; };
  const auto put_quote = [&](uint32_t value) {
    out[w] = quote_tag;
    out[w + 1] = static_cast<uint8_t>(value >> 8);
    out[w + 2] = static_cast<uint8_t>(value);
    w += 3;
  };
  const auto put_pair = [&](uint32_t value) {
    out[w] = static_cast<uint8_t>(value >> 8);
    out[w + 1] = static_cast<uint8_t>(value);
    w += 2;
  };
  // A private-use character outside the window: a window of 16 placed over it, and the
  // character through it.
  const auto put_private_use = [&](uint32_t unit) {
    const uint32_t definition = definition_of_window(unit & 0xFFF0u);
    out[w] = static_cast<uint8_t>(definition >> 8);
    out[w + 1] = static_cast<uint8_t>(definition);
    out[w + 2] = static_cast<uint8_t>(0x80u + (unit & 0x0Fu));
    w += 3;
    window = unit & 0xFFF0u;
  };
  const auto stopped = [&](int32_t result) { return Encoded{result, i}; };
  // The byte single-byte mode writes for c when it takes one byte (ASCII, the five controls
  // and the window's characters), else a value above 0xFF.
  const auto one_byte = [&](uint32_t c) -> uint32_t {
    if (c - 0x20 < 0x60) return c;
    if (in_window(c, window) && c <= largest_value) return c - window + 0x80u;
    if (c < 0x20 && is_plain_control(c)) return c;
    return 0x100;
  };
  for (;;) {
    // Single-byte mode.
    while (i < n) {
      const uint32_t c = in[i];
      if (const uint32_t byte = one_byte(c); byte <= 0xFF) {
        if (!room(1)) return stopped(UNIRCSU_NO_ROOM);
        out[w++] = static_cast<uint8_t>(byte);
        if (byte >= 0x80) quotes = 0;
        ++i;
        // The rest of a run in blocks, when it goes on.
        if (i < n && one_byte(in[i]) <= 0xFF) {
          bool window_used = false;
          const size_t taken =
              encode_byte_run(in + i, std::min(n - i, budget - w), out + w, window, window_used);
          i += taken;
          w += taken;
          if (window_used) quotes = 0;
        }
        continue;
      }
      if (c < 0x80) {
        if (!room(3)) return stopped(UNIRCSU_NO_ROOM);
        put_quote(c);
        ++i;
        continue;
      }
      if (c > largest_value) return stopped(UNIRCSU_NONCHARACTER);
      if (is_private_use(c)) {
        budget = whole;
        if (!room(4)) return stopped(UNIRCSU_NO_ROOM);
        out[w++] = quote_tag;
        put_private_use(c);
        ++i;
        continue;
      }
      // Up to three following units that would need the same treatment decide between a
      // quote, a new window and Unicode mode.
      size_t taken = 0;
      bool same_block = true;
      while (taken < 3 && i + 1 + taken < n) {
        const uint32_t u = in[i + 1 + taken];
        if (u <= 0x7F || in_window(u, window) || is_private_use(u) || u > largest_value) break;
        same_block &= ((u ^ c) & 0xFF80u) == 0;
        ++taken;
      }
      if (taken < 3 && quotes < 3) {
        ++quotes;
        for (const size_t end = i + taken + 1; i < end; ++i) {
          if (!room(3)) return stopped(UNIRCSU_NO_ROOM);
          put_quote(in[i]);
        }
        continue;
      }
      if (same_block || quotes >= 3) {
        const uint32_t base = window_base(c);
        if (!room(3)) return stopped(UNIRCSU_NO_ROOM);
        put_quote(definition_of_window(base));
        window = base;
        continue;  // c is in the window now
      }
      if (!room(2)) return stopped(UNIRCSU_NO_ROOM);
      out[w++] = unicode_tag;
      for (const size_t end = i + 4; i < end; ++i) {
        if (!room(3)) return stopped(UNIRCSU_NO_ROOM);
        put_pair(in[i]);
      }
      break;
    }
    if (i == n) return Encoded{static_cast<int32_t>(w), n};

    // Unicode mode, left as soon as two units in a row fit one window.
    const auto compressible = [&](uint32_t unit) { return unit < 0x7F || in_window(unit, window); };
    while (i < n) {
      const size_t pairs =
          encode_pair_run(in + i, std::min(n - i - 1, (budget - w) / 2), out + w, window);
      i += pairs;
      w += 2 * pairs;
      const uint32_t u = in[i];
      if (u > largest_value) return stopped(UNIRCSU_NONCHARACTER);
      if (i + 1 < n) {
        const uint32_t v = in[i + 1];
        if (compressible(u) && compressible(v)) {
          if (!room(2)) return stopped(UNIRCSU_NO_ROOM);
          put_pair(definition_of_window(window));
          break;
        }
        if (((u ^ v) & 0xFF80u) == 0) {
          const uint32_t base = window_base(u);
          if (!room(2)) return stopped(UNIRCSU_NO_ROOM);
          put_pair(definition_of_window(base));
          window = base;
          break;
        }
      }
      if (is_private_use(u)) {
        budget = whole;
        if (!room(3)) return stopped(UNIRCSU_NO_ROOM);
        put_private_use(u);
        ++i;
        break;
      }
      if (!room(2)) return stopped(UNIRCSU_NO_ROOM);
      put_pair(u);
      ++i;
    }
    if (i == n) return Encoded{static_cast<int32_t>(w), n};
  }
}

size_t first_noncharacter(const unichar* in, size_t from, size_t n) {
  for (;; ++from) {
    from = skip_plain_blocks(in, from, n, true);
    if (from == n || in[from] > largest_value) return from;
  }
}

bool holds_private_use(const unichar* in, size_t n) {
  for (size_t k = 0;; ++k) {
    k = skip_plain_blocks(in, k, n, false);
    if (k == n) return false;
    if (is_private_use(in[k])) return true;
  }
}

// The fallback form: 0x0F and every unit as a pair, 2n + 1 bytes.
int32_t write_fallback(const unichar* in, size_t n, uint8_t* out) {
  out[0] = unicode_tag;
  for (size_t k = store_pair_blocks(in, n, out + 1); k < n; ++k) {
    out[1 + 2 * k] = static_cast<uint8_t>(in[k] >> 8);
    out[2 + 2 * k] = static_cast<uint8_t>(in[k]);
  }
  return static_cast<int32_t>(2 * n + 1);
}

// The budget is the buffer less its last byte, but no more than the fallback form takes.
// When the stream does not fit that, a buffer with room for the fallback form and two bytes
// more gets the fallback form instead, unless the input holds a private-use character,
// which the fallback form cannot carry: then the stream gets the whole buffer.
Encoded compress(const unichar* in, size_t n, uint8_t* out, int32_t out_size) {
  if (n == 0) return Encoded{0, 0};
  const size_t whole = out_size > 1 ? static_cast<size_t>(out_size) - 1 : 0;
  const size_t fallback_size = 2 * n + 1;
  const Encoded encoded = encode(in, n, out, std::min(whole, fallback_size), whole);
  if (encoded.result != UNIRCSU_NO_ROOM) return encoded;
  // A noncharacter anywhere in the input fails the call, even beyond where room ran out.
  const size_t bad = first_noncharacter(in, encoded.stop, n);
  if (bad < n) return Encoded{UNIRCSU_NONCHARACTER, bad};
  if (whole < fallback_size + 1) return encoded;
  if (holds_private_use(in, n)) return encode(in, n, out, whole, whole);
  return Encoded{write_fallback(in, n, out), n};
}

}  // namespace
}  // namespace tvu::compress::rcsu

namespace rcsu = tvu::compress::rcsu;

extern "C" TVU_API int32_t TVU_CALL unircsu_dataCompress(uint8_t* out, int32_t out_size,
                                                         const unichar* in, int32_t in_length,
                                                         const unichar** stop_out) {
  const size_t n = in != nullptr && in_length > 0 ? static_cast<size_t>(in_length) : 0;
  const rcsu::Encoded encoded = rcsu::compress(in, n, out, out != nullptr ? out_size : 0);
  if (stop_out != nullptr) *stop_out = in + encoded.stop;
  return encoded.result;
}

extern "C" TVU_API int32_t TVU_CALL unircsu_strCompress(uint8_t* out, int32_t out_size,
                                                        const unichar* in,
                                                        const unichar** stop_out) {
  in = tvu::compress::or_empty(in);
  if (out == nullptr) out_size = 0;
  // The terminator is compressed with the string; the budget leaves the buffer's last byte
  // free for the closing 0x00.
  const size_t n = tvu::text::length(in) + 1;
  const rcsu::Encoded encoded = rcsu::compress(in, n, out, out_size);
  if (encoded.result < 0) {
    if (stop_out != nullptr) *stop_out = in + encoded.stop;
    return encoded.result;
  }
  out[encoded.result] = 0;
  if (stop_out != nullptr) *stop_out = in + n - 1;
  return encoded.result + 1;
}
