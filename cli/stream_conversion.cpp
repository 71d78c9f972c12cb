#include "stream_conversion.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "failure.h"
#include "progress.h"
#include "result_codes.h"
#include "unicode_text.h"

namespace talvek_uni {
namespace {

// Bytes before a piece (a decoder may put a shift-out there) and room for what the last
// piece left over: a character cut at its end is at most 4 bytes.
constexpr size_t headroom = 1;
constexpr size_t carry_room = 8;
constexpr size_t unit_room = StreamConversion::piece_bytes + carry_room;
// An encoder writes at most 4 bytes for a unit.
constexpr size_t out_room = 4 * unit_room + 16;

}  // namespace

// The piece being converted, and the decoder as it was before it, so that a unit's byte
// offset can be found by decoding the piece again.
struct StreamConversion::Piece {
  const std::string& name;
  uint8_t* bytes;
  size_t size;
  bool final;
  uint64_t base;                            // the input offset of bytes[0]
  std::unique_ptr<Decoder> decoder_before;  // strict conversions only
  size_t units_before = 0;                  // units of the piece already encoded
};

StreamConversion::StreamConversion(const ConversionSettings& settings, OutputFile& output)
    : settings_(settings),
      output_(output),
      encoder_(make_encoder(settings.to, settings.strict || settings.fallback)),
      bytes_(headroom + carry_room + piece_bytes + 1),
      units_(unit_room + 1),
      out_(out_room + 1) {
  // The decoder's handle is asked for first, so that an unknown source set is the first fault
  // reported; it is made again for every input.
  make_decoder(settings_.from, settings_.strict);
  output_.write(out_.data(), encoder_->begin(out_.data()));
}

bool StreamConversion::convert(InputFile& input) {
  substituted_ = false;
  std::unique_ptr<Decoder> decoder = make_decoder(settings_.from, settings_.strict);
  Progress progress(input.size());
  uint8_t* const start = bytes_.data() + headroom;
  size_t carry = 0;
  uint64_t base = 0;
  for (bool final = false; !final;) {
    const size_t got = input.read(start + carry, piece_bytes);
    final = got < piece_bytes;
    const size_t size = carry + got;
    start[size] = 0;
    Piece piece{input.name(), start, size,
                final,        base,  settings_.strict ? decoder->clone() : nullptr};
    size_t pos = 0;
    size_t units = 0;
    for (;;) {
      const Step step =
          decoder->decode(start + pos, size - pos, final, units_.data() + units, unit_room - units);
      pos += step.consumed;
      units += step.produced;
      if (step.stop == Stop::all_read || step.stop == Stop::needs_more) break;
      if (step.stop == Stop::trouble) {
        if (settings_.strict) {
          encode_units(units, piece);
          finish();
          fail_decoding(piece, pos, step);
        }
        substituted_ = true;
        pos += step.trouble_length;
      }
      if (step.stop == Stop::output_full || units == unit_room) {
        encode_units(units, piece);
        units = 0;
      }
      if (step.stop == Stop::trouble) units_[units++] = 0xFFFD;
    }
    encode_units(units, piece);
    carry = size - pos;
    std::memmove(start, start + pos, carry);
    base += pos;
    progress.advance(base);
  }
  return substituted_;
}

void StreamConversion::finish() { output_.write(out_.data(), encoder_->finish(out_.data())); }

void StreamConversion::encode_units(size_t count, Piece& piece) {
  units_[count] = 0;
  size_t pos = 0;
  while (pos < count) {
    const Step step = encoder_->encode(units_.data() + pos, count - pos, out_.data(), out_room);
    output_.write(out_.data(), step.produced);
    pos += step.consumed;
    if (step.stop == Stop::trouble) encode_trouble(pos, step, piece), pos += step.trouble_length;
  }
  piece.units_before += count;
}

// A character the encoder stopped at: its transliteration or a substitution, or the end of
// a strict conversion. A noncharacter or a lone surrogate is written as U+FFFD.
void StreamConversion::encode_trouble(size_t at, const Step& step, Piece& piece) {
  const unichar* units = units_.data() + at;
  const bool unmapped = step.trouble == Trouble::unmapped;
  if (unmapped && settings_.fallback && write_transliteration(units, step.trouble_length)) return;
  if (settings_.strict) {
    finish();
    fail_encoding(piece, at, step);
  }
  substituted_ = true;
  const unichar replacement = 0xFFFD;
  encoder_->stop_at_unmapped(false);
  write_alone(unmapped ? units : &replacement, unmapped ? step.trouble_length : 1);
  encoder_->stop_at_unmapped(settings_.fallback);
}

bool StreamConversion::write_alone(const unichar* units, size_t count) {
  unichar text[17];
  if (count > 16) return false;
  std::memcpy(text, units, count * sizeof(unichar));
  text[count] = 0;
  uint8_t bytes[4 * 16 + 8];
  const Step step = encoder_->encode(text, count, bytes, sizeof bytes - 1);
  if (step.stop != Stop::all_read) {
    encoder_->finish(bytes);  // what the failed attempt left open is dropped with it
    return false;
  }
  output_.write(bytes, step.produced);
  return true;
}

// The look-alike of the fallback conversion, Latin-1 first and then ASCII, as far as the
// target holds it; a look-alike of question marks only is none.
bool StreamConversion::write_transliteration(const unichar* units, size_t count) {
  output_.write(out_.data(), encoder_->finish(out_.data()));
  for (const uint32_t flags : {UNIFLBAK_LATIN1, 0u}) {
    char text[16];
    const int32_t length =
        uniflbak_DataConvert(text, sizeof text, units, static_cast<uint32_t>(count), flags);
    if (length <= 0) continue;
    if (std::string_view(text, static_cast<size_t>(length)).find_first_not_of('?') ==
            std::string_view::npos &&
        units[0] != '?')
      return false;
    unichar wide[16];
    for (int32_t i = 0; i < length; ++i) wide[i] = static_cast<unsigned char>(text[i]);
    if (write_alone(wide, static_cast<size_t>(length))) return true;
  }
  return false;
}

// The input offset where the piece's unit `unit` begins: the piece decoded again up to it.
uint64_t StreamConversion::offset_of_unit(const Piece& piece, size_t unit) {
  std::unique_ptr<Decoder> decoder = piece.decoder_before->clone();
  std::vector<unichar> units(unit + 1);
  const Step step = decoder->decode(piece.bytes, piece.size, piece.final, units.data(), unit);
  return piece.base + step.consumed;
}

void StreamConversion::fail_decoding(const Piece& piece, size_t at, const Step& step) {
  const size_t shown = std::min<size_t>(std::max<size_t>(step.trouble_length, 4), piece.size - at);
  const std::string bytes = hex_bytes(piece.bytes + at, shown == 0 ? 1 : shown);
  const std::string where = piece.name + ": byte " + std::to_string(piece.base + at) + ": ";
  const std::string what = step.trouble == Trouble::unmapped
                               ? "the bytes " + hex_bytes(piece.bytes + at, step.trouble_length) +
                                     " have no mapping to Unicode in " + settings_.from.display_name
                               : "ill-formed " + settings_.from.display_name +
                                     " input, starting with the bytes " + bytes;
  fail_input(where + what + " (" + describe_result(step.result, CodeScheme::utf) + ")");
}

void StreamConversion::fail_encoding(const Piece& piece, size_t at, const Step& step) {
  const size_t unit = piece.units_before + at;
  const uint64_t begin = offset_of_unit(piece, unit);
  const uint64_t end = offset_of_unit(piece, unit + step.trouble_length);
  size_t length = 0;
  const std::string character = code_point_name(units_.data() + at, &length);
  const std::string bytes = hex_bytes(piece.bytes + (begin - piece.base), end - begin);
  std::string what = step.trouble == Trouble::unmapped ? " has no mapping in "
                     : step.trouble == Trouble::noncharacter
                         ? " is a noncharacter, which cannot be written in "
                         : " is a surrogate without its pair, which cannot be written in ";
  fail_input(piece.name + ": byte " + std::to_string(begin) + ": " + character + " (bytes " +
             bytes + ")" + what + settings_.to.display_name + " (" +
             describe_result(step.result, CodeScheme::utf) + ")");
}

}  // namespace talvek_uni
