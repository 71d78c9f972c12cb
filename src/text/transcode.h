#pragma once
// The conversion cores behind the UTF-8 and UTF-32 functions, on explicit lengths, so that
// the converters of the convert layer run the same code as the exported string functions.
//
// Every core converts characters from in[0..in_size) into out[0..out_room) and stops at the
// first of: the input used up (Stop::input_end), a character it cannot convert
// (Stop::bad_input), a character the remaining room cannot take (Stop::output_full); every
// character has a UTF form, so no core stops at Stop::unmapped. A 0 unit is an ordinary
// character here; no terminator is read or written. `read` is the input offset where the
// core stopped (at the first unit of the character that was not converted), `written` the
// number of output units written. Nothing is written for a character that was not
// converted.
#include <cstddef>
#include <cstdint>

#include "talvekuni.h"
#include "text/conversion_stop.h"

namespace tvu::text {

struct Transcoded {
  size_t read;
  size_t written;
  Stop stop;
  bool overlong;  // UTF-8 input: an overlong form was decoded (and stored)
};

// UTF-8 to UTF-16. Overlong forms are decoded and stored and set `overlong`; 0xD800..0xDFFF
// from three-byte forms are stored as they are. A sequence cut short by the end of the input
// is ill-formed. Room: one unit for every sequence, checked before its lead byte, and two for
// a four-byte sequence, checked after its continuation bytes.
Transcoded utf8_to_utf16(const uint8_t* in, size_t in_size, unichar* out, size_t out_room);

// UTF-16 to UTF-8, at most `max_characters` characters (a surrogate pair is one). Unpaired
// surrogates are written in three bytes; U+FFFE and U+FFFF are ill-formed. When written is
// below out_room, the byte out[written] may have been used as scratch (callers that end the
// output with a terminator write it there).
Transcoded utf16_to_utf8(const unichar* in, size_t in_size, uint8_t* out, size_t out_room,
                         size_t max_characters = SIZE_MAX);

// UTF-16 to UTF-32: unpaired surrogates are ill-formed.
Transcoded utf16_to_utf32(const unichar* in, size_t in_size, uint32_t* out, size_t out_room);

// UTF-32 to UTF-16: values above 0x10FFFF are ill-formed; values up to 0xFFFF, surrogate
// values included, become one unit.
Transcoded utf32_to_utf16(const uint32_t* in, size_t in_size, unichar* out, size_t out_room);

}  // namespace tvu::text
