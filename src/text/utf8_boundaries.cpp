// Character boundaries and successors in UTF-8 text.
#include "talvekuni.h"
#include "text/terminated_strings.h"
#include "text/transcode.h"
#include "text/utf16.h"

namespace {

enum class ByteKind { start, continuation, invalid };

// C0, C1 and F8..FF begin no well-formed sequence.
constexpr ByteKind kind_of(uint8_t b) {
  if (b < 0x80) return ByteKind::start;
  if (b < 0xC0) return ByteKind::continuation;
  if (b < 0xC2 || b > 0xF7) return ByteKind::invalid;
  return ByteKind::start;
}

}  // namespace

extern "C" TVU_API int32_t TVU_CALL uniutf8_synchUTF8(const char* p) {
  if (p == nullptr) return tvu::text::utf_null_pointer;
  const auto* s = reinterpret_cast<const uint8_t*>(p);
  // The terminator counts as a start, so the walk never leaves the string.
  for (int32_t distance = 0;; ++distance) {
    switch (kind_of(s[distance])) {
      case ByteKind::start: return distance;
      case ByteKind::invalid: return tvu::text::utf_ill_formed;
      case ByteKind::continuation: break;
    }
  }
}

// The successor of the first character at `in`; bytes after that character are not looked at.
extern "C" TVU_API int32_t TVU_CALL uniutf8_nextChar(char* out, int32_t out_size, const char* in) {
  if (out == nullptr || in == nullptr) return tvu::text::utf_null_pointer;
  const auto* p = reinterpret_cast<const uint8_t*>(in);
  const size_t in_size = strnlen(in, 4);
  unichar units[3] = {0, 0, 0};
  // Room for one unit only, unless the first character is a four-byte sequence.
  const size_t room = in_size != 0 && p[0] >= 0xF0 ? 2 : 1;
  const tvu::text::Transcoded t = tvu::text::utf8_to_utf16(p, in_size, units, room);
  if (t.stop == tvu::text::Stop::bad_input) return tvu::text::utf_ill_formed;
  if (t.written == 0) {
    units[0] = 1;  // the empty string's successor
  } else if (t.written == 1) {
    if (units[0] >= 0xFFFD) return tvu::text::utf_no_successor_in_plane;
    ++units[0];
    units[1] = 0;
  } else if (units[1] < 0xDFFF) {
    ++units[1];
  } else if (units[0] < 0xDBFF) {
    ++units[0];
    units[1] = 0xDC00;
  } else {
    return tvu::text::utf_no_successor;
  }
  return uniutf8_unistrToUTF8(out, out_size, units, nullptr);
}
