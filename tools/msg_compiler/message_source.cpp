/*
 * Reads the text of a message source into settings and items, and prints them back in a form the
 * parser understands. parse_message_source cuts the bytes into lines, decodes each to UTF-16 and
 * hands it as a Line to the parser for a setting, a section header or a key; these share
 * Line::read_text, which resolves escapes and trims blanks. format_message_source goes the other
 * way through escaped, whose rules mirror read_text, so a change to one needs its match in the
 * other. Settings must come before items, which fixes the list separator behind \l before a key is
 * read.
 */
#include "message_source.h"

#include <cstdio>

#include "talvekuni.h"

namespace tvu::msg_compiler {

namespace {

// --- Reading a line.

constexpr bool is_blank(char16_t unit) { return unit == u' ' || unit == u'\t'; }
constexpr bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
constexpr bool is_ascii_alphanumeric(char16_t unit) {
  return (unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'z') ||
         (unit >= u'A' && unit <= u'Z');
}

// One line of the source as UTF-16, read unit by unit.
class Line {
 public:
  explicit Line(std::u16string text) : text_(std::move(text)) {}

  bool at_end() const { return at_ == text_.size(); }
  char16_t peek() const { return text_[at_]; }
  void skip_blanks() {
    while (!at_end() && is_blank(peek())) ++at_;
  }
  std::u16string rest() const { return text_.substr(at_); }
  void advance() { ++at_; }

  // Reads a text up to an unescaped `stop` unit (not taken; to_the_end: none) or the end of
  // the line, escapes resolved, blanks at both ends dropped unless escaped. False with a
  // reason for a bad escape.
  bool read_text(int32_t stop, uint16_t list_separator, std::u16string& out,
                 std::string& error) {
    // Leading blanks are skipped while `out` is empty, trailing ones are cut back to `kept`. "a b
    // " collects 5 units with kept = 3 and gives "a b". When the first of two blanks after an a is
    // escaped, 3 units are collected with kept = 2, and the escaped blank stays.
    out.clear();
    size_t kept = 0;  // length of `out` up to its last unit that is no plain blank
    // `stop` is an int32_t so that to_the_end, -1, equals no unit. An escaped stop unit is text:
    // in "a\=b = c" the key is "a=b".
    while (!at_end() && peek() != stop) {
      const char16_t unit = text_[at_++];
      if (unit != u'\\') {
        if (out.empty() && is_blank(unit)) continue;
        out.push_back(unit);
        if (!is_blank(unit)) kept = out.size();
        continue;
      }
      char16_t resolved = 0;
      if (!read_escape(list_separator, resolved, error)) return false;
      out.push_back(resolved);
      kept = out.size();
    }
    out.resize(kept);
    return true;
  }

 private:
  bool read_escape(uint16_t list_separator, char16_t& unit, std::string& error) {
    if (at_end()) return error = "a backslash ends the line", false;
    const char16_t letter = text_[at_++];
    switch (letter) {
      case u'n': unit = u'\n'; return true;
      case u'r': unit = u'\r'; return true;
      case u't': unit = u'\t'; return true;
      case u'l': unit = list_separator; return true;
      case u'u': return read_hex_unit(unit, error);
      default: break;
    }
    // Letters and digits without a meaning are refused, so "\q" is an error and not a q.
    if (letter >= 0x80 || is_ascii_alphanumeric(letter) || letter < 0x20)
      return error = "unknown escape \\" + narrow(letter), false;
    unit = letter;  // \= \[ \# \\ \  and the other ASCII signs stand for themselves
    return true;
  }
  bool read_hex_unit(char16_t& unit, std::string& error) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const char16_t c = at_end() ? u'\0' : text_[at_];
      uint32_t digit;
      if (c >= u'0' && c <= u'9') digit = static_cast<uint32_t>(c - u'0');
      else if (c >= u'a' && c <= u'f') digit = static_cast<uint32_t>(c - u'a' + 10);
      else if (c >= u'A' && c <= u'F') digit = static_cast<uint32_t>(c - u'A' + 10);
      else return error = "\\u needs four hexadecimal digits", false;
      value = value * 16 + digit;
      ++at_;
    }
    unit = static_cast<char16_t>(value);
    return true;
  }
  static std::string narrow(char16_t unit) {
    return unit < 0x80 && unit >= 0x20 ? std::string(1, static_cast<char>(unit))
                                       : "U+" + std::to_string(unit);
  }

  std::u16string text_;
  size_t at_ = 0;
};

constexpr int32_t to_the_end = -1;

}  // namespace

bool decode_utf8(const std::string& utf8, std::u16string& out) {
  // A text has no more UTF-16 units than UTF-8 bytes, so the buffer is large enough and is cut to
  // the real length afterwards. On failure `out` holds no usable text.
  out.assign(utf8.size() + 1, u'\0');
  const char* stop = nullptr;
  const int32_t units = uniutf8_unistrNFromUTF8(
      reinterpret_cast<unichar*>(out.data()), static_cast<int32_t>(out.size()), utf8.data(),
      static_cast<int32_t>(utf8.size()), &stop);
  if (units < 0) return false;
  out.resize(static_cast<size_t>(units));
  return true;
}

namespace {

// --- Header settings.

bool parse_number(const std::u16string& text, uint32_t most, uint32_t& value) {
  // Ten digits hold the largest uint32_t, 4294967295, and keep n far below the 64-bit limit.
  // Leading zeros count toward the ten. `value` is set on success only.
  if (text.empty() || text.size() > 10) return false;
  uint64_t n = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
    n = n * 10 + static_cast<uint64_t>(c - u'0');
  }
  if (n > most) return false;
  value = static_cast<uint32_t>(n);
  return true;
}

// The directive on the line (its '@' taken); false with a reason.
bool parse_setting(Line& line, MessageSettings& settings, std::string& error) {
  std::string name;
  // Stops at a non-ASCII unit too, so the cast to char loses nothing; the rest of the line is the
  // value.
  while (!line.at_end() && !is_blank(line.peek()) && line.peek() < 0x80) {
    name.push_back(static_cast<char>(line.peek()));
    line.advance();
  }
  std::u16string value;
  const uint16_t separator = settings.list_separator.value_or(default_list_separator);
  if (!line.read_text(to_the_end, separator, value, error)) return false;
  uint32_t number = 0;
  // Tests whether the optional holds a value, not the value itself, so "@module-id 0" counts as
  // given and a second one is refused.
  const auto set_once = [&](auto& field, auto given) {
    if (field) return error = "@" + name + " is given twice", false;
    field = given;
    return true;
  };
  if (name == "owner") {
    if (!settings.owner.empty()) return error = "@owner is given twice", false;
    if (value.size() > longest_owner) return error = "the owner has more than 15 characters", false;
    for (char16_t c : value) {
      if (c < 0x20 || c > 0x7E) return error = "the owner must be printable ASCII", false;
      settings.owner.push_back(static_cast<char>(c));
    }
    return true;
  }
  if (name == "list-separator" || name == "escape") {
    // Counted after escapes are resolved, so a blank must be given escaped. A character beyond the
    // basic plane takes two units and is refused.
    if (value.size() != 1) return error = "@" + name + " takes one UTF-16 unit", false;
    return set_once(name == "escape" ? settings.escape : settings.list_separator,
                    static_cast<uint16_t>(value[0]));
  }
  if (name == "store-type") {
    if (!parse_number(value, 0xFFFF, number)) return error = "bad @store-type", false;
    return set_once(settings.store_type, static_cast<uint16_t>(number));
  }
  struct Word {
    const char* name;
    std::optional<uint32_t>* field;
  };
  for (const Word word : {Word{"module-id", &settings.module_id}, Word{"created", &settings.created},
                          Word{"modified", &settings.modified}}) {
    if (name != word.name) continue;
    if (!parse_number(value, UINT32_MAX, number)) return error = "bad @" + name, false;
    return set_once(*word.field, number);
  }
  return error = "unknown setting @" + name, false;
}

// --- Items.

bool parse_section(Line& line, uint16_t separator, SourceItem& item, std::string& error) {
  line.advance();  // '['
  if (!line.read_text(u']', separator, item.section, error)) return false;
  // read_text stops at the ']' without taking it, so being at the end means that no unescaped one
  // came. "[a\]b]" names the section "a]b".
  if (line.at_end()) return error = "the section header has no ']'", false;
  line.advance();
  line.skip_blanks();
  if (!line.at_end()) return error = "text after the section header", false;
  item.kind = SourceItem::Kind::section;
  // "[]" is no section; a name made empty by blanks alone is no name either.
  item.no_section = item.section.empty();
  return true;
}

bool parse_key(Line& line, uint16_t separator, SourceItem& item, std::string& error) {
  // The first unescaped '=' ends the key and later ones belong to the value: "a = b = c" gives "a"
  // and "b = c". An empty value is accepted.
  if (!line.read_text(u'=', separator, item.key, error)) return false;
  if (line.at_end()) return error = "expected 'key = value'", false;
  line.advance();
  if (!line.read_text(to_the_end, separator, item.value, error)) return false;
  item.kind = SourceItem::Kind::key;
  return true;
}

bool holds_nul(const SourceItem& item) {
  return item.key.find(u'\0') != std::u16string::npos ||
         item.value.find(u'\0') != std::u16string::npos ||
         item.section.find(u'\0') != std::u16string::npos;
}

// --- Printing.

// The character at `units` (one unit, or a surrogate pair) in UTF-8, by the library's encoder.
void append_utf8(std::string& out, const char16_t* units) {
  char bytes[8];
  const unichar* stop = nullptr;
  const int32_t written = uniutf8_unistrNToUTF8(
      bytes, sizeof bytes, reinterpret_cast<const unichar*>(units), 1, &stop);
  if (written > 0) out.append(bytes, static_cast<size_t>(written));
}

// Pads to the four digits read_hex_unit asks for; six characters and the terminator fit in the 8
// bytes.
void append_hex_escape(std::string& out, char16_t unit) {
  char text[8];
  std::snprintf(text, sizeof text, "\\u%04X", static_cast<unsigned>(unit));
  out += text;
}

// Units printed as \uXXXX: controls, lone surrogates, the byte-order mark, noncharacters of
// the basic plane, and line and paragraph separators, none of which a reader can see.
bool needs_hex(char16_t unit) {
  // Surrogates are not tested here, since whether one stands alone depends on its neighbour;
  // escaped sees to that.
  return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F) || unit == 0xFEFF || unit >= 0xFFFE ||
         unit == 0x2028 || unit == 0x2029 || (unit >= 0xFDD0 && unit <= 0xFDEF);
}

enum class TextKind { key, value, section, setting };

// A text as the parser reads it back: escapes where a unit would be read otherwise.
std::string escaped(const std::u16string& text, TextKind kind) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    const bool ends = i == 0 || i + 1 == text.size();
    // The order of the tests matters: \n, \r and \t would otherwise fall to needs_hex, and a whole
    // surrogate pair must be caught before the test for single surrogates. The signs that open
    // another kind of line need an escape at the start of a key alone.
    if (unit == u'\\') out += "\\\\";
    else if (unit == u'\n') out += "\\n";
    else if (unit == u'\r') out += "\\r";
    else if (unit == u'\t') out += "\\t";
    else if (unit == u' ' && ends) out += "\\ ";
    else if (kind == TextKind::key && (unit == u'=' || (i == 0 && (unit == u'[' || unit == u'#' ||
                                                                   unit == u';' || unit == u'@'))))
      out += std::string("\\") + static_cast<char>(unit);
    else if (kind == TextKind::section && unit == u']') out += "\\]";
    else if (is_high_surrogate(unit) && i + 1 < text.size() && is_low_surrogate(text[i + 1]))
      append_utf8(out, &text[i]), ++i;
    else if (needs_hex(unit) || is_high_surrogate(unit) || is_low_surrogate(unit))
      append_hex_escape(out, unit);
    else append_utf8(out, &text[i]);
  }
  return out;
}

}  // namespace

bool parse_message_source(const std::string& text, MessageSource& source, std::string& error) {
  source = MessageSource{};
  size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  // Without a final line break `end` is the text's size and `start` lands one past it, which ends
  // the loop. With one, a last empty line is read and skipped.
  for (size_t number = 1; start <= text.size(); ++number) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // Cutting before decoding works because the byte of '\n' does not occur inside a longer UTF-8
    // sequence. The '\r' of a CR LF pair is dropped below.
    std::string utf8 = text.substr(start, end - start);
    start = end + 1;
    if (!utf8.empty() && utf8.back() == '\r') utf8.pop_back();
    const auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    };
    std::u16string units;
    if (!decode_utf8(utf8, units)) return fail("not well-formed UTF-8");
    Line line(std::move(units));
    line.skip_blanks();
    if (line.at_end() || line.peek() == u'#' || line.peek() == u';') continue;
    std::string why;
    if (line.peek() == u'@') {
      if (!source.items.empty()) return fail("settings come before the first section or key");
      line.advance();
      if (!parse_setting(line, source.settings, why)) return fail(why);
      continue;
    }
    const uint16_t separator = source.settings.list_separator.value_or(default_list_separator);
    SourceItem item{SourceItem::Kind::key, number, false, {}, {}, {}};
    const bool parsed = line.peek() == u'[' ? parse_section(line, separator, item, why)
                                            : parse_key(line, separator, item, why);
    if (!parsed) return fail(why);
    if (holds_nul(item)) return fail("a text cannot hold U+0000");
    source.items.push_back(std::move(item));
  }
  return true;
}

std::string format_message_source(const MessageSource& source) {
  std::string out;
  for (const std::string& note : source.notes) out += "# " + note + "\n";
  const MessageSettings& s = source.settings;
  if (!s.owner.empty()) out += "@owner " + escaped(std::u16string(s.owner.begin(), s.owner.end()), TextKind::setting) + "\n";
  const auto unit_setting = [&](const char* name, const std::optional<uint16_t>& unit) {
    if (unit) out += std::string("@") + name + " " + escaped(std::u16string(1, *unit), TextKind::setting) + "\n";
  };
  unit_setting("list-separator", s.list_separator);
  unit_setting("escape", s.escape);
  const auto number_setting = [&](const char* name, const auto& number) {
    // Tests presence, so a zero that was given is printed.
    if (number) out += std::string("@") + name + " " + std::to_string(*number) + "\n";
  };
  number_setting("store-type", s.store_type);
  number_setting("module-id", s.module_id);
  number_setting("created", s.created);
  number_setting("modified", s.modified);
  // Section headers open with a blank line of their own; keys after the settings get one.
  if (!out.empty() && !source.items.empty() && source.items[0].kind == SourceItem::Kind::key)
    out += "\n";
  for (const SourceItem& item : source.items) {
    if (item.kind == SourceItem::Kind::section) {
      out += item.no_section ? "\n[]\n" : "\n[" + escaped(item.section, TextKind::section) + "]\n";
      continue;
    }
    // read_text trims the blanks around the '=' again, so they do not become part of the key or
    // the value.
    out += escaped(item.key, TextKind::key) + " = " + escaped(item.value, TextKind::value) + "\n";
  }
  return out;
}

}  // namespace tvu::msg_compiler
