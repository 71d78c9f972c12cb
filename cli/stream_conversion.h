#pragma once
// A conversion of files from one character set to another in pieces of a fixed size, so that
// any input converts in the same small memory: each piece is decoded to UTF-16 and encoded
// again, and what a piece boundary cuts (a character, a shift state) goes on with the next.
#include <memory>
#include <vector>

#include "charset_resolution.h"
#include "file_io.h"
#include "transcoding.h"

namespace talvek_uni {

struct ConversionSettings {
  Charset from;
  Charset to;
  bool strict = false;    // stop at the first character that cannot be converted
  bool fallback = false;  // write a character the target lacks as its ASCII or Latin-1 look-alike
};

class StreamConversion {
 public:
  // Input pieces of this many bytes: large enough that the converters' direct arrays, filled
  // once per call, pay off.
  static constexpr size_t piece_bytes = 1 << 18;

  StreamConversion(const ConversionSettings& settings, OutputFile& output);

  // Converts one input after the other into the output; fails at the first trouble when
  // strict, with the input's name, the byte offset and the bytes. Returns whether a
  // character of this input was substituted.
  bool convert(InputFile& input);
  // Closes the output's last shift state.
  void finish();

 private:
  struct Piece;
  void encode_units(size_t count, Piece& piece);
  void encode_trouble(size_t at, const Step& step, Piece& piece);
  bool write_alone(const unichar* units, size_t count);
  bool write_transliteration(const unichar* units, size_t count);
  [[noreturn]] void fail_decoding(const Piece& piece, size_t at, const Step& step);
  [[noreturn]] void fail_encoding(const Piece& piece, size_t at, const Step& step);
  uint64_t offset_of_unit(const Piece& piece, size_t unit);

  ConversionSettings settings_;
  OutputFile& output_;
  std::unique_ptr<Encoder> encoder_;
  std::vector<uint8_t> bytes_;
  std::vector<unichar> units_;
  std::vector<uint8_t> out_;
  bool substituted_ = false;
};

}  // namespace talvek_uni
