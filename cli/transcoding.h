#pragma once
// The two halves of a conversion in pieces: a decoder turns the bytes of one character set
// into UTF-16 units, an encoder turns units into the bytes of another. Both work on buffers
// of the tool's that end in a writable 0 (the library's converters read terminated input),
// keep what a piece boundary leaves open for the next piece and report the first character
// they cannot take with its kind, so that the caller substitutes or stops.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "charset_resolution.h"
#include "talvekuni.h"

namespace talvek_uni {

enum class Trouble {
  ill_formed,    // bytes or units that are no character of the encoding
  unmapped,      // a character without a mapping in the other set
  noncharacter,  // U+FFFE or U+FFFF, which the library's converters refuse
};

enum class Stop { all_read, needs_more, output_full, trouble };

struct Step {
  size_t consumed;  // input elements used
  size_t produced;  // output elements written
  Stop stop;
  Trouble trouble;        // with Stop::trouble: at input + consumed
  size_t trouble_length;  // its input elements, at least 1
  int32_t result;         // the library's code for it
};

class Decoder {
 public:
  virtual ~Decoder() = default;
  // Decodes in[0..size) (in[size] is 0; in[-1] may be written and is restored) into at most
  // `room` units at out (out has room + 1 units). A character that the end of a piece cuts
  // gives Stop::needs_more unless `final`.
  virtual Step decode(uint8_t* in, size_t size, bool final, unichar* out, size_t room) = 0;
  // A decoder in the same state, to decode a piece again.
  virtual std::unique_ptr<Decoder> clone() const = 0;
};

class Encoder {
 public:
  virtual ~Encoder() = default;
  // Bytes that begin the output (a byte-order mark).
  virtual size_t begin(uint8_t* /*out*/) { return 0; }
  // Encodes in[0..count) (in[count] is 0) into at most `room` bytes at out (out has
  // room + 1 bytes).
  virtual Step encode(unichar* in, size_t count, uint8_t* out, size_t room) = 0;
  // Bytes that close the output (a shift back to single-byte mode); out has 4 bytes.
  virtual size_t finish(uint8_t* /*out*/) { return 0; }
  // Whether the encoder can meet an unmapped character, and turns the library's substitution
  // on (false) or off (true) for the next calls.
  virtual bool may_meet_unmapped() const { return false; }
  virtual void stop_at_unmapped(bool /*stop*/) {}
};

// The decoder and the encoder of a character set; a failure that names the library's code
// when its conversion handle cannot be had. A strict decoder stops at bytes without a
// mapping instead of substituting them.
std::unique_ptr<Decoder> make_decoder(const Charset& charset, bool strict);
std::unique_ptr<Encoder> make_encoder(const Charset& charset, bool stop_at_unmapped);

}  // namespace talvek_uni
