#pragma once
// Plain models of the two compressors, one element at a time and without any budget, and of
// the RCSU expander of counted data, as oracles for the library's block paths: on any input,
// the library's output must be the model's, byte for byte and unit for unit.
#include <cstdint>
#include <vector>

#include "compress/compression_support.h"

namespace reference {

struct RcsuStream {
  Bytes bytes;
  bool ends_with_switch_pair = false;  // the last element is one of the pairs after 0x0F
};

// The RCSU stream of a text without units above 0xFFFD, with unlimited room.
inline RcsuStream rcsu_stream(const Units& in) {
  RcsuStream s;
  Bytes& out = s.bytes;
  uint32_t window = 0x80;
  uint32_t quotes = 2;
  bool unicode = false;
  const auto in_window = [&](uint32_t c) { return c >= window && c < window + 0x80; };
  const auto private_use = [](uint32_t c) { return c >= 0xE000 && c <= 0xEFFF; };
  const auto pair = [&](uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
  };
  const auto base = [](uint32_t c) -> uint32_t {
    if (c >= 0x0530 && c <= 0x058F) return 0x0530;
    if (c >= 0x0F40 && c <= 0x0FBF) return 0x0F40;
    if (c >= 0x3040 && c <= 0x309F) return 0x3040;
    if (c >= 0x3130 && c <= 0x318F) return 0x3130;
    if (c >= 0xFF60 && c <= 0xFF9F) return 0xFF60;
    return c & 0xFF80;
  };
  const auto definition = [](uint32_t b) { return 0xE000 + (b >> 4); };
  for (size_t i = 0; i < in.size();) {
    const uint32_t c = in[i];
    s.ends_with_switch_pair = false;
    if (unicode) {
      if (i + 1 < in.size()) {
        const uint32_t v = in[i + 1];
        const auto fits = [&](uint32_t u) { return u < 0x7F || in_window(u); };
        if (fits(c) && fits(v)) {
          pair(definition(window));
          unicode = false;
          continue;
        }
        if ((c & 0xFF80) == (v & 0xFF80)) {
          window = base(c);
          pair(definition(window));
          unicode = false;
          continue;
        }
      }
      if (private_use(c)) {
        out.insert(out.end(), {static_cast<uint8_t>(0xE0 | c >> 12), static_cast<uint8_t>(c >> 4),
                               static_cast<uint8_t>(0x80 + (c & 15))});
        window = c & 0xFFF0;
        unicode = false;
      } else {
        pair(c);
      }
      ++i;
      continue;
    }
    if (c <= 0x7F) {
      if (c >= 0x20 || c == 0 || c == 9 || c == 10 || c == 12 || c == 13) {
        out.push_back(static_cast<uint8_t>(c));
      } else {
        out.insert(out.end(), {0x0E, 0x00, static_cast<uint8_t>(c)});
      }
      ++i;
    } else if (in_window(c)) {
      out.push_back(static_cast<uint8_t>(c - window + 0x80));
      quotes = 0;
      ++i;
    } else if (private_use(c)) {
      out.insert(out.end(), {0x0E, static_cast<uint8_t>(0xE0 | c >> 12),
                             static_cast<uint8_t>(c >> 4), static_cast<uint8_t>(0x80 + (c & 15))});
      window = c & 0xFFF0;
      ++i;
    } else {
      size_t k = 0;
      bool same = true;
      while (k < 3 && i + 1 + k < in.size()) {
        const uint32_t u = in[i + 1 + k];
        if (u <= 0x7F || in_window(u) || private_use(u) || u > 0xFFFD) break;
        same = same && (u & 0xFF80) == (c & 0xFF80);
        ++k;
      }
      if (k < 3 && quotes < 3) {
        ++quotes;
        for (size_t j = 0; j <= k; ++j) {
          out.push_back(0x0E);
          pair(in[i + j]);
        }
        i += k + 1;
      } else if (same || quotes >= 3) {
        window = base(c);
        out.push_back(0x0E);
        pair(definition(window));
      } else {
        out.push_back(0x0F);
        for (size_t j = 0; j < 4; ++j) pair(in[i + j]);
        i += 4;
        unicode = true;
        s.ends_with_switch_pair = true;
      }
    }
  }
  return s;
}

// What unircsu_dataCompress writes into a buffer of `out_size` bytes, at least 2n + 3:
// the stream when it fits the budget, else the plain form, which private use rules out.
inline Bytes rcsu_compressed(const Units& in, size_t out_size) {
  const RcsuStream s = rcsu_stream(in);
  bool private_use = false;
  for (unichar u : in) private_use = private_use || (u >= 0xE000 && u <= 0xEFFF);
  const size_t budget = private_use ? out_size - 1 : 2 * in.size() + 1;
  if (s.bytes.size() + (s.ends_with_switch_pair ? 1 : 0) <= budget || in.empty()) return s.bytes;
  Bytes plain = {0x0F};
  for (unichar u : in)
    plain.insert(plain.end(), {static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u)});
  return plain;
}

// What unircsu_dataExpand gives for the counted bytes `in` with room for `room` units: its
// result, the units it wrote and the index it stopped at, one element at a time.
struct RcsuExpansion {
  int32_t result;
  Units units;
  ptrdiff_t stop;
};

inline RcsuExpansion rcsu_expanded(const Bytes& in, size_t room) {
  Units out;
  uint32_t window = 0x80;
  bool unicode = false;
  const size_t n = in.size();
  const auto ended = [&](int32_t result, size_t stop) {
    return RcsuExpansion{result, out, static_cast<ptrdiff_t>(stop)};
  };
  const auto defines_window = [](uint32_t v) { return (v & 0xF000) == 0xE000; };
  for (size_t i = 0;;) {
    if (i == n) return ended(static_cast<int32_t>(out.size()), i);
    if (out.size() == room) return ended(UNIRCSU_NO_ROOM, i);
    if (unicode) {
      if (n - i < 2) return ended(UNIRCSU_TRUNCATED, n);
      const uint32_t v = static_cast<uint32_t>(in[i] << 8 | in[i + 1]);
      if (defines_window(v)) {
        window = (v - 0xE000) << 4;
        unicode = false;
      } else if (v > 0xFFFD) {
        return ended(UNIRCSU_NONCHARACTER, i);
      } else {
        out.push_back(static_cast<unichar>(v));
      }
      i += 2;
      continue;
    }
    const uint32_t b = in[i];
    if (b >= 0x20) {
      const uint32_t u = b < 0x80 ? b : window + b - 0x80;
      if (u > 0xFFFD) return ended(UNIRCSU_NONCHARACTER, i);
      out.push_back(static_cast<unichar>(u));
      ++i;
    } else if (b == 0 || b == 9 || b == 10 || b == 12 || b == 13) {
      out.push_back(static_cast<unichar>(b));
      ++i;
    } else if (b == 0x0F) {
      unicode = true;
      ++i;
    } else if (b != 0x0E) {
      return ended(UNIRCSU_BAD_BYTE, i);
    } else if (n - i < 2) {
      return ended(static_cast<int32_t>(out.size()), i + 1);  // a lone quote tag is ignored
    } else if (n - i < 3) {
      return ended(UNIRCSU_TRUNCATED, n);
    } else {
      const uint32_t v = static_cast<uint32_t>(in[i + 1] << 8 | in[i + 2]);
      if (defines_window(v)) {
        window = (v - 0xE000) << 4;
      } else if (v > 0xFFFD) {
        return ended(UNIRCSU_NONCHARACTER, i + 1);
      } else {
        out.push_back(static_cast<unichar>(v));
      }
      i += 3;
    }
  }
}

// The compact form of a terminated text without 0xFFFF, terminator included.
inline Units compact_compressed(const Units& terminated_in) {
  const size_t n = terminated_in.size() - 1;
  const auto high = [&](size_t k) { return static_cast<uint32_t>(terminated_in[k] >> 8); };
  Units out;
  for (size_t p = 0; p < n;) {
    size_t same = 1;
    while (same < 6 && p + same < n && high(p + same) == high(p)) ++same;
    if (same < 6 || p + 6 == n) {
      out.insert(out.end(), terminated_in.begin() + static_cast<ptrdiff_t>(p),
                 terminated_in.begin() + static_cast<ptrdiff_t>(p + same));
      p += same;
      continue;
    }
    size_t count = 6;
    while (count < 255 && p + count < n && high(p + count) == high(p)) ++count;
    out.push_back(0xFFFF);
    out.push_back(static_cast<unichar>(high(p) << 8 | count));
    for (size_t k = 0; k < count; k += 2) {
      const uint32_t earlier = terminated_in[p + k] & 0xFFu;
      const uint32_t later = k + 1 < count ? terminated_in[p + k + 1] & 0xFFu : 0;
      out.push_back(static_cast<unichar>(earlier << 8 | later));
    }
    p += count;
  }
  out.push_back(0);
  return out;
}

}  // namespace reference
