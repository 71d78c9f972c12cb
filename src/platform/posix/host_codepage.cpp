// The POSIX host code page: UTF-8, the convention of the hosts' file systems.
#include "platform/host_codepage_passes.h"

namespace tvu::platform {
namespace {

constexpr unsigned char default_character = '?';

bool is_high(uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low(uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Encodes one code point; returns the byte count.
uint32_t encode_utf8(uint32_t cp, unsigned char (&bytes)[4]) {
  if (cp < 0x80) {
    bytes[0] = static_cast<unsigned char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    bytes[0] = static_cast<unsigned char>(0xC0 | cp >> 6);
    bytes[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    return 2;
  }
  // Surrogates would be encoded here as well, so wide_to_host_pass replaces unpaired ones before
  // the call.
  if (cp < 0x10000) {
    bytes[0] = static_cast<unsigned char>(0xE0 | cp >> 12);
    bytes[1] = static_cast<unsigned char>(0x80 | (cp >> 6 & 0x3F));
    bytes[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    return 3;
  }
  bytes[0] = static_cast<unsigned char>(0xF0 | cp >> 18);
  bytes[1] = static_cast<unsigned char>(0x80 | (cp >> 12 & 0x3F));
  bytes[2] = static_cast<unsigned char>(0x80 | (cp >> 6 & 0x3F));
  bytes[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
  return 4;
}

// Decodes one well-formed UTF-8 sequence at s; returns its length, 0 when ill-formed.
uint32_t decode_utf8(const unsigned char* s, uint32_t& cp) {
  const unsigned char b = s[0];
  if (b < 0x80) {
    cp = b;
    return 1;
  }
  uint32_t length;
  // The least code point that needs this length; a smaller result is an overlong form, as E0 80
  // 80, which decodes to 0.
  uint32_t minimum;
  // C0 and C1 could only start overlong forms, and F5 upwards would pass 0x10FFFF, so these are
  // refused along with stray continuation bytes.
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2, minimum = 0x80, cp = b & 0x1Fu;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3, minimum = 0x800, cp = b & 0x0Fu;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4, minimum = 0x10000, cp = b & 0x07u;
  } else {
    return 0;
  }
  for (uint32_t i = 1; i < length; ++i) {
    if ((s[i] & 0xC0) != 0x80) return 0;  // the NUL stops here too
    cp = cp << 6 | (s[i] & 0x3Fu);
  }
  // The upper limit still matters after the lead byte check: F4 90 80 80 gives 0x110000.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

uint32_t wide_to_host_pass(char* output, uint32_t, const uint16_t* input) {
  uint32_t written = 0;
  for (uint32_t i = 0;; ++i) {
    uint32_t cp = input[i];
    // Looking one unit ahead stays inside the string, because a high surrogate is not the NUL and
    // so something follows it.
    if (is_high(cp) && is_low(input[i + 1])) {
      // D83D DE00 gives 0xF400 | 0x200 = 0xF600, and with 0x10000 added 0x1F600.
      cp = 0x10000 + ((cp & 0x3FF) << 10 | (input[i + 1] & 0x3FFu));
      ++i;
    } else if (is_high(cp) || is_low(cp)) {
      cp = default_character;
    }
    unsigned char bytes[4];
    const uint32_t n = encode_utf8(cp, bytes);
    if (output != nullptr)
      for (uint32_t k = 0; k < n; ++k) output[written + k] = static_cast<char>(bytes[k]);
    written += n;
    // Tested after the encoding, so that the NUL is written and counted too.
    if (cp == 0) return written;
  }
}

uint32_t host_to_wide_pass(uint16_t* output, uint32_t, const char* input) {
  const auto* s = reinterpret_cast<const unsigned char*>(input);
  uint32_t written = 0;
  for (;;) {
    uint32_t cp;
    const uint32_t length = decode_utf8(s, cp);
    if (length == 0) return 0;
    s += length;
    if (cp >= 0x10000) {
      if (output != nullptr) {
        // 0x1F600 less 0x10000 is 0xF600, whose top bits 0x3D make D83D; the low half needs no
        // subtraction, since 0x10000 leaves the lower ten bits alone.
        output[written] = static_cast<uint16_t>(0xD800 | (cp - 0x10000) >> 10);
        output[written + 1] = static_cast<uint16_t>(0xDC00 | (cp & 0x3FF));
      }
      written += 2;
    } else {
      if (output != nullptr) output[written] = static_cast<uint16_t>(cp);
      written += 1;
      if (cp == 0) return written;
    }
  }
}

}  // namespace tvu::platform
