// Decoders: a character set through the library's stream entry point, UTF-16 and UTF-32 by
// their byte order (UTF-32 through the library's UTF-32 reader).
#include <cstring>
#include <optional>
#include <vector>

#include "charset_handle.h"
#include "failure.h"
#include "transcoding.h"

namespace talvek_uni {
namespace {

constexpr uint8_t shift_out = 0x0E;
constexpr uint8_t shift_in = 0x0F;
constexpr int32_t encoding_utf8 = 4;
constexpr int32_t encoding_ebcdic_mixed = 5;

// The longest character of an encoding type, in bytes: a cut character shorter than this at
// the end of a piece waits for the next one.
size_t longest_character(int32_t encoding_type) {
  return encoding_type == 1                                             ? 1
         : encoding_type == 2 || encoding_type == encoding_ebcdic_mixed ? 2
                                                                        : 4;
}

Step trouble_at(size_t consumed, size_t produced, Trouble trouble, size_t length, int32_t result) {
  return Step{consumed, produced, Stop::trouble, trouble, length, result};
}

Step stopped(size_t consumed, size_t produced, Stop stop) {
  return Step{consumed, produced, stop, Trouble::ill_formed, 0, UNIRC_OK};
}

// A character set through uniconv_unistreamFromS. The converters read up to a 0 byte: a 0
// that is the text's own becomes U+0000 here. The mixed EBCDIC sets begin every call in
// single-byte mode, so a call that goes on inside a double-byte run is given the shift-out
// that opened it again (in the byte before its input).
class HandleDecoder : public Decoder {
 public:
  HandleDecoder(std::shared_ptr<ConversionHandle> handle, bool strict)
      : handle_(std::move(handle)), strict_(strict) {
    const int32_t type = encoding_type_of(*handle_);
    utf8_ = type == encoding_utf8;
    mixed_ = type == encoding_ebcdic_mixed;
    longest_ = longest_character(type);
    uniconv_SetProperties(handle_->get(), strict_ ? UNICONV_OPTION_STOP_AT_UNMAPPED : 0);
  }

  std::unique_ptr<Decoder> clone() const override { return std::make_unique<HandleDecoder>(*this); }

  Step decode(uint8_t* in, size_t size, bool final, unichar* out, size_t room) override {
    size_t pos = 0;
    size_t produced = 0;
    for (;;) {
      if (pos == size) return stopped(pos, produced, Stop::all_read);
      if (produced == room) return stopped(pos, produced, Stop::output_full);
      const uint8_t* stop = nullptr;
      const size_t produced_before = produced;
      const int32_t result = convert(in + pos, out + produced, room - produced, &stop, &produced);
      const size_t start = pos;
      pos = static_cast<size_t>(stop - in);
      follow_shifts(in + start, in + pos);
      const bool at_zero = in[pos] == 0;
      switch (result) {
        case UNIRC_CVT_SUBSTITUTED:
          if (strict_) return unmapped_at(in, pos, produced);
          [[fallthrough]];
        case UNIRC_OK:
          if (pos == size) return stopped(pos, produced, Stop::all_read);
          if (produced == room) return stopped(pos, produced, Stop::output_full);
          out[produced++] = 0;  // the text's own 0 byte
          ++pos;
          double_byte_ = false;
          continue;
        case UNIRC_CVT_OUTPUT_TOO_SMALL:
        case UNIRC_CVT_SUBSTITUTED_AND_SHORT: return stopped(pos, produced, Stop::output_full);
        case UNIRC_CVT_BAD_INPUT:
          // An overlong form, decoded all the same and reported at the end: it is ill-formed
          // like any other, so it is found and the text before it decoded again.
          if (utf8_ && at_zero) return overlong_in(in, start, pos, out, produced_before, room);
          if (!final && size - pos < longest_) return stopped(pos, produced, Stop::needs_more);
          return trouble_at(pos, produced, Trouble::ill_formed,
                            size - pos < longest_ ? size - pos : 1, result);
        default: fail_library("the conversion to Unicode failed", result);
      }
    }
  }

 private:
  // One call of the entry point from `in` into room units; adds the units to *produced.
  int32_t convert(uint8_t* in, unichar* out, size_t room, const uint8_t** stop, size_t* produced) {
    uint8_t* start = in;
    const uint8_t saved = in[-1];
    if (double_byte_) *--start = shift_out;
    const char* stop_byte = nullptr;
    int32_t count = 0;
    const int32_t result =
        uniconv_unistreamFromS(handle_->get(), out, static_cast<int32_t>(room + 1),
                               reinterpret_cast<const char*>(start), &stop_byte, &count);
    in[-1] = saved;
    *stop = reinterpret_cast<const uint8_t*>(stop_byte);
    if (*stop < in) *stop = in;  // the given shift-out was not taken
    *produced += static_cast<size_t>(count - 1);
    return result;
  }

  // The mode after the bytes [begin, end): the last shift among them, if any.
  void follow_shifts(const uint8_t* begin, const uint8_t* end) {
    if (!mixed_) return;
    for (const uint8_t* p = end; p != begin;) {
      const uint8_t byte = *--p;
      if (byte == shift_out || byte == shift_in) {
        double_byte_ = byte == shift_out;
        return;
      }
    }
  }

  // The length of the unmapped character at pos: what the converter takes for it when it
  // substitutes.
  Step unmapped_at(uint8_t* in, size_t pos, size_t produced) {
    uniconv_SetProperties(handle_->get(), 0);
    unichar unit[2];
    const uint8_t* stop = nullptr;
    size_t one = 0;
    const bool mode = double_byte_;
    convert(in + pos, unit, 1, &stop, &one);
    double_byte_ = mode;
    uniconv_SetProperties(handle_->get(), UNICONV_OPTION_STOP_AT_UNMAPPED);
    const auto length = static_cast<size_t>(stop - (in + pos));
    return trouble_at(pos, produced, Trouble::unmapped, length > 0 ? length : 1,
                      UNIRC_CVT_SUBSTITUTED);
  }

  // The first overlong form of UTF-8 in [start, end), found one character at a time
  // with the library's reader; the text before it is decoded again from `produced` on.
  Step overlong_in(uint8_t* in, size_t start, size_t end, unichar* out, size_t produced,
                   size_t room) {
    for (size_t p = start; p < end;) {
      const uint8_t lead = in[p];
      const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      unichar units[3];
      const char* stop = nullptr;
      if (uniutf8_unistrNFromUTF8(units, 3, reinterpret_cast<const char*>(in + p),
                                  static_cast<int32_t>(length), &stop) == UNIUTF_OVERLONG) {
        const uint8_t saved = in[p];
        in[p] = 0;
        const uint8_t* cut = nullptr;
        convert(in + start, out + produced, room - produced, &cut, &produced);
        in[p] = saved;
        return trouble_at(p, produced, Trouble::ill_formed, length, UNIUTF_OVERLONG);
      }
      p += length;
    }
    fail_input("the library reported an overlong form that the text does not hold");
  }

  std::shared_ptr<ConversionHandle> handle_;
  bool strict_;
  bool utf8_ = false;
  bool mixed_ = false;
  bool double_byte_ = false;
  size_t longest_ = 4;
};

uint32_t load16(const uint8_t* p, bool big_endian) {
  return big_endian ? static_cast<uint32_t>(p[0]) << 8 | p[1]
                    : static_cast<uint32_t>(p[1]) << 8 | p[0];
}

uint32_t load32(const uint8_t* p, bool big_endian) {
  return big_endian ? load16(p, true) << 16 | load16(p + 2, true)
                    : load16(p + 2, false) << 16 | load16(p, false);
}

// The byte order of a unit form: fixed, or for an unmarked form read from the byte-order
// mark at the start of the input (skipped), big-endian without one.
class ByteOrder {
 public:
  ByteOrder(Form form, size_t unit_bytes)
      : big_endian_(is_big_endian(form)),
        reads_mark_(has_byte_order_mark(form)),
        unit_bytes_(unit_bytes) {}

  // Where the units begin in this input, or nothing while the mark may yet be cut.
  std::optional<size_t> start(const uint8_t* in, size_t size, bool final) {
    if (!reads_mark_) return 0;
    if (size < unit_bytes_ && !final) return std::nullopt;
    reads_mark_ = false;
    big_endian_ = true;
    if (size < unit_bytes_) return 0;
    const uint32_t mark = unit_bytes_ == 2 ? load16(in, true) : load32(in, true);
    if (mark == (unit_bytes_ == 2 ? 0xFEFFu : 0x0000FEFFu)) return unit_bytes_;
    if (mark != (unit_bytes_ == 2 ? 0xFFFEu : 0xFFFE0000u)) return 0;
    big_endian_ = false;
    return unit_bytes_;
  }
  bool big_endian() const { return big_endian_; }

 private:
  bool big_endian_;
  bool reads_mark_;
  size_t unit_bytes_;
};

// What a unit form leaves over at the end of a piece: part of a unit.
Step end_of_units(size_t pos, size_t size, size_t produced, bool final) {
  if (pos == size) return stopped(pos, produced, Stop::all_read);
  if (!final) return stopped(pos, produced, Stop::needs_more);
  return trouble_at(pos, produced, Trouble::ill_formed, size - pos, UNIUTF_ILL_FORMED);
}

// A Unicode form of 16-bit or 32-bit units: the byte order first, then the units.
class UnitFormDecoder : public Decoder {
 public:
  UnitFormDecoder(Form form, size_t unit_bytes) : order_(form, unit_bytes) {}

  Step decode(uint8_t* in, size_t size, bool final, unichar* out, size_t room) final {
    const std::optional<size_t> start = order_.start(in, size, final);
    if (!start) return stopped(0, 0, Stop::needs_more);
    return decode_units(in, *start, size, final, out, room, order_.big_endian());
  }

 protected:
  // decode() from the first unit at in + pos on; the step counts from in.
  virtual Step decode_units(const uint8_t* in, size_t pos, size_t size, bool final, unichar* out,
                            size_t room, bool big_endian) = 0;

 private:
  ByteOrder order_;
};

// UTF-16 in either byte order; a surrogate that makes no pair is ill-formed.
class Utf16Decoder : public UnitFormDecoder {
 public:
  explicit Utf16Decoder(Form form) : UnitFormDecoder(form, 2) {}

  std::unique_ptr<Decoder> clone() const override { return std::make_unique<Utf16Decoder>(*this); }

 private:
  Step decode_units(const uint8_t* in, size_t pos, size_t size, bool final, unichar* out,
                    size_t room, bool big_endian) override {
    size_t produced = 0;
    while (size - pos >= 2) {
      if (produced == room) return stopped(pos, produced, Stop::output_full);
      const auto unit = static_cast<unichar>(load16(in + pos, big_endian));
      if ((unit & 0xF800) != 0xD800) {
        out[produced++] = unit;
        pos += 2;
        continue;
      }
      if (unit < 0xDC00) {
        if (size - pos < 4) {
          if (!final) return stopped(pos, produced, Stop::needs_more);
        } else if (const auto low = static_cast<unichar>(load16(in + pos + 2, big_endian));
                   (low & 0xFC00) == 0xDC00) {
          if (room - produced < 2) return stopped(pos, produced, Stop::output_full);
          out[produced++] = unit;
          out[produced++] = low;
          pos += 4;
          continue;
        }
      }
      return trouble_at(pos, produced, Trouble::ill_formed, 2, UNIUTF_ILL_FORMED);
    }
    return end_of_units(pos, size, produced, final);
  }
};

// UTF-32 in either byte order, read by uniutf32_unistrFromUTF32 from values in machine
// order; a surrogate value is ill-formed.
class Utf32Decoder : public UnitFormDecoder {
 public:
  explicit Utf32Decoder(Form form) : UnitFormDecoder(form, 4) {}

  std::unique_ptr<Decoder> clone() const override {
    auto copy = std::make_unique<Utf32Decoder>(*this);
    copy->values_.clear();
    return copy;
  }

 private:
  Step decode_units(const uint8_t* in, size_t pos, size_t size, bool final, unichar* out,
                    size_t room, bool big_endian) override {
    size_t produced = 0;
    while (size - pos >= 4) {
      if (produced == room) return stopped(pos, produced, Stop::output_full);
      // The values up to the first 0 or surrogate value, which the reader would pass.
      const size_t count = (size - pos) / 4;
      if (values_.size() < count + 1) values_.resize(count + 1);
      size_t taken = 0;
      for (; taken < count; ++taken) {
        const uint32_t value = load32(in + pos + 4 * taken, big_endian);
        if (value == 0 || (value >= 0xD800 && value < 0xE000)) break;
        values_[taken] = value;
      }
      values_[taken] = 0;
      const uint32_t* stop = nullptr;
      const int32_t result = uniutf32_unistrFromUTF32(
          out + produced, static_cast<int32_t>(room - produced + 1), values_.data(), &stop);
      const auto read = static_cast<size_t>(stop - values_.data());
      for (size_t i = 0; i < read; ++i) produced += values_[i] > 0xFFFF ? 2u : 1u;
      pos += 4 * read;
      if (result == UNIUTF_OUTPUT_TOO_SMALL) return stopped(pos, produced, Stop::output_full);
      if (result < 0 || (read < count && load32(in + pos, big_endian) != 0))
        return trouble_at(pos, produced, Trouble::ill_formed, 4, UNIUTF_ILL_FORMED);
      if (read < count) {
        if (produced == room) return stopped(pos, produced, Stop::output_full);
        out[produced++] = 0;
        pos += 4;
      }
    }
    return end_of_units(pos, size, produced, final);
  }

  std::vector<uint32_t> values_;
};

}  // namespace

std::unique_ptr<Decoder> make_decoder(const Charset& charset, bool strict) {
  if (charset.form == Form::charset)
    return std::make_unique<HandleDecoder>(open_charset_handle(charset), strict);
  if (is_utf16(charset.form)) return std::make_unique<Utf16Decoder>(charset.form);
  return std::make_unique<Utf32Decoder>(charset.form);
}

}  // namespace talvek_uni
