// Encoders: a character set through the library's stream entry point, UTF-16 and UTF-32 in
// their byte order (UTF-32 through the library's UTF-32 writer).
#include <cstring>
#include <vector>

#include "charset_handle.h"
#include "failure.h"
#include "transcoding.h"

namespace talvek_uni {
namespace {

constexpr uint8_t shift_out = 0x0E;
constexpr uint8_t shift_in = 0x0F;
constexpr int32_t encoding_ebcdic_mixed = 5;

Step stopped(size_t consumed, size_t produced, Stop stop) {
  return Step{consumed, produced, stop, Trouble::ill_formed, 0, UNIRC_OK};
}

bool is_high_surrogate(uint32_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool is_low_surrogate(uint32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

// The units of the character at `in`: a surrogate pair is one character.
size_t character_units(const unichar* in) {
  return is_high_surrogate(in[0]) && is_low_surrogate(in[1]) ? 2 : 1;
}

// A character set through uniconv_unistreamToS. A 0 unit of the text becomes a 0 byte here.
// A mixed EBCDIC set closes every call's output with a shift-in when it ends in double-byte
// mode; that shift-in is held back, and dropped with the shift-out when the next output goes
// on in double-byte mode, so that the bytes are those of one conversion of the whole text.
class HandleEncoder : public Encoder {
 public:
  HandleEncoder(std::shared_ptr<ConversionHandle> handle, bool stop_at_unmapped)
      : handle_(std::move(handle)), mixed_(encoding_type_of(*handle_) == encoding_ebcdic_mixed) {
    HandleEncoder::stop_at_unmapped(stop_at_unmapped);
  }

  bool may_meet_unmapped() const override { return true; }

  void stop_at_unmapped(bool stop) override {
    stops_ = stop;
    uniconv_SetProperties(handle_->get(), stop ? UNICONV_OPTION_STOP_AT_UNMAPPED : 0);
  }

  Step encode(unichar* in, size_t count, uint8_t* out, size_t room) override {
    size_t pos = 0;
    size_t produced = 0;
    for (;;) {
      if (pos == count) return stopped(pos, produced, Stop::all_read);
      // Room for a held shift-in besides the call's own output.
      if (room - produced < 2) return stopped(pos, produced, Stop::output_full);
      const unichar* stop = nullptr;
      int32_t written = 0;
      const int32_t result =
          uniconv_unistreamToS(handle_->get(), reinterpret_cast<char*>(out + produced),
                               static_cast<int32_t>(room - produced), in + pos, &stop, &written);
      produced += join_shifts(out + produced, static_cast<size_t>(written - 1));
      pos = static_cast<size_t>(stop - in);
      switch (result) {
        case UNIRC_CVT_SUBSTITUTED:
          if (stops_)
            return Step{
                pos, produced, Stop::trouble, Trouble::unmapped, character_units(in + pos), result};
          [[fallthrough]];
        case UNIRC_OK:
          if (pos == count) return stopped(pos, produced, Stop::all_read);
          if (room - produced < 2) return stopped(pos, produced, Stop::output_full);
          produced += release_shift_in(out + produced);
          out[produced++] = 0;  // the text's own U+0000
          ++pos;
          continue;
        case UNIRC_CVT_OUTPUT_TOO_SMALL:
        case UNIRC_CVT_SUBSTITUTED_AND_SHORT: return stopped(pos, produced, Stop::output_full);
        case UNIRC_CVT_BAD_INPUT:
          return Step{pos, produced, Stop::trouble, Trouble::noncharacter, 1, result};
        default: fail_library("the conversion from Unicode failed", result);
      }
    }
  }

  size_t finish(uint8_t* out) override { return release_shift_in(out); }

 private:
  // The call's `length` bytes at out as they join the output so far; returns their length.
  size_t join_shifts(uint8_t* out, size_t length) {
    if (!mixed_ || length == 0) return length;
    if (held_shift_in_) {
      held_shift_in_ = false;
      if (out[0] == shift_out) {
        std::memmove(out, out + 1, --length);
      } else {
        std::memmove(out + 1, out, length++);
        out[0] = shift_in;
      }
    }
    if (length > 0 && out[length - 1] == shift_in) {
      held_shift_in_ = true;
      --length;
    }
    return length;
  }

  size_t release_shift_in(uint8_t* out) {
    if (!held_shift_in_) return 0;
    held_shift_in_ = false;
    out[0] = shift_in;
    return 1;
  }

  std::shared_ptr<ConversionHandle> handle_;
  bool mixed_;
  bool stops_ = false;
  bool held_shift_in_ = false;
};

void store16(uint8_t* p, uint32_t value, bool big_endian) {
  p[big_endian ? 0 : 1] = static_cast<uint8_t>(value >> 8);
  p[big_endian ? 1 : 0] = static_cast<uint8_t>(value);
}

void store32(uint8_t* p, uint32_t value, bool big_endian) {
  store16(p + (big_endian ? 0 : 2), value >> 16, big_endian);
  store16(p + (big_endian ? 2 : 0), value & 0xFFFF, big_endian);
}

// The unmarked forms write a byte-order mark and little-endian, as other tools do; returns
// the mark's length.
size_t write_byte_order_mark(Form form, uint8_t* out) {
  if (!has_byte_order_mark(form)) return 0;
  if (is_utf16(form)) {
    store16(out, 0xFEFF, false);
    return 2;
  }
  store32(out, 0xFEFF, false);
  return 4;
}

// UTF-16 units as they are, in the form's byte order.
class Utf16Encoder : public Encoder {
 public:
  explicit Utf16Encoder(Form form) : form_(form) {}

  size_t begin(uint8_t* out) override { return write_byte_order_mark(form_, out); }

  Step encode(unichar* in, size_t count, uint8_t* out, size_t room) override {
    const size_t units = count < room / 2 ? count : room / 2;
    const bool big_endian = is_big_endian(form_);
    for (size_t i = 0; i < units; ++i) store16(out + 2 * i, in[i], big_endian);
    return stopped(units, 2 * units, units == count ? Stop::all_read : Stop::output_full);
  }

 private:
  Form form_;
};

// UTF-32 through uniutf32_unistrToUTF32; a surrogate that makes no pair is ill-formed.
class Utf32Encoder : public Encoder {
 public:
  explicit Utf32Encoder(Form form) : form_(form) {}

  size_t begin(uint8_t* out) override { return write_byte_order_mark(form_, out); }

  Step encode(unichar* in, size_t count, uint8_t* out, size_t room) override {
    const bool big_endian = is_big_endian(form_);
    size_t pos = 0;
    size_t produced = 0;
    for (;;) {
      if (pos == count) return stopped(pos, produced, Stop::all_read);
      const size_t room_values = (room - produced) / 4;
      if (room_values == 0) return stopped(pos, produced, Stop::output_full);
      if (values_.size() < room_values + 1) values_.resize(room_values + 1);
      const unichar* stop = nullptr;
      const int32_t result = uniutf32_unistrToUTF32(
          values_.data(), static_cast<int32_t>(room_values + 1), in + pos, &stop);
      const auto read = static_cast<size_t>(stop - (in + pos));
      size_t values = 0;
      for (size_t i = 0; i < read; i += character_units(in + pos + i)) ++values;
      for (size_t i = 0; i < values; ++i) store32(out + produced + 4 * i, values_[i], big_endian);
      produced += 4 * values;
      pos += read;
      if (result == UNIUTF_OUTPUT_TOO_SMALL) return stopped(pos, produced, Stop::output_full);
      if (result == UNIUTF_ILL_FORMED)
        return Step{pos, produced, Stop::trouble, Trouble::ill_formed, 1, result};
      if (pos == count) return stopped(pos, produced, Stop::all_read);
      if (room - produced < 4) return stopped(pos, produced, Stop::output_full);
      store32(out + produced, 0, big_endian);  // the text's own U+0000
      produced += 4;
      ++pos;
    }
  }

 private:
  Form form_;
  std::vector<uint32_t> values_;
};

}  // namespace

std::unique_ptr<Encoder> make_encoder(const Charset& charset, bool stop_at_unmapped) {
  if (charset.form == Form::charset)
    return std::make_unique<HandleEncoder>(open_charset_handle(charset), stop_at_unmapped);
  if (is_utf16(charset.form)) return std::make_unique<Utf16Encoder>(charset.form);
  return std::make_unique<Utf32Encoder>(charset.form);
}

}  // namespace talvek_uni
