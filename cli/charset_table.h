#pragma once
// The character sets the tool offers: one row a character set id of the library (and one for
// each Unicode encoding form the tool reads and writes itself), with the IANA names and
// common aliases that the library's own name lookup does not know.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace talvek_uni {

// How the tool reads and writes a character set: through a conversion handle of the library
// (`charset`, UTF-8 included), or the UTF-16 and UTF-32 forms, whose byte order is the tool's.
// The unmarked UTF-16 and UTF-32 take the order of a byte-order mark on input (big-endian
// without one) and write a mark and little-endian.
enum class Form { charset, utf16, utf16le, utf16be, utf32, utf32le, utf32be };

inline bool is_utf16(Form form) {
  return form == Form::utf16 || form == Form::utf16le || form == Form::utf16be;
}
// Whether the form's byte order comes from a byte-order mark (and one is written).
inline bool has_byte_order_mark(Form form) { return form == Form::utf16 || form == Form::utf32; }
inline bool is_big_endian(Form form) { return form == Form::utf16be || form == Form::utf32be; }

enum class Family {
  unicode,
  single_byte,
  double_byte,
  multibyte,
  ebcdic_single_byte,
  ebcdic_double_byte,
  ebcdic_mixed,
};

struct CharsetRow {
  int32_t id;  // the library's id; for the UTF-16 and UTF-32 forms, none (0)
  Form form;
  Family family;
  const char* table;  // the conversion table's base name; "" for a built-in converter
  const char* names;  // blank-separated, the preferred name first; may be empty
  const char* description;
};

std::span<const CharsetRow> charset_rows();

// The words of a row's names.
std::vector<std::string> names_of(const CharsetRow& row);

const char* family_name(Family family);

}  // namespace talvek_uni
