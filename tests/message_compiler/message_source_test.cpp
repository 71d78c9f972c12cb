// Message sources: what the lines make, the escapes, the printed form read back, and the
// refusal of malformed text with the line at fault.
#include "message_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tvu::msg_compiler;
using Kind = SourceItem::Kind;

// A refused text only records a failure here and the source still comes back, so callers that
// index into items assert the count first or rely on the text being good.
MessageSource parsed(const std::string& text) {
  MessageSource source;
  std::string error;
  EXPECT_TRUE(parse_message_source(text, source, error)) << error;
  return source;
}

// The items as "[section]" or "key=value" lines (texts in UTF-8, units above 0x7F as \x).
std::string shown(const std::u16string& text) {
  std::string out;
  for (char16_t unit : text) {
    // Printable ASCII stands as it is and other units become their decimal number, so U+00E9 shows
    // as <233>. A character beyond U+FFFF shows as its two surrogates, which keeps a lone
    // surrogate visible in a comparison.
    if (unit >= 0x20 && unit < 0x7F) out.push_back(static_cast<char>(unit));
    else out += "<" + std::to_string(unit) + ">";
  }
  return out;
}
std::vector<std::string> lines(const MessageSource& source) {
  std::vector<std::string> out;
  for (const SourceItem& item : source.items) {
    if (item.kind == Kind::section) out.push_back(item.no_section ? "[]" : "[" + shown(item.section) + "]");
    else out.push_back(shown(item.key) + "=" + shown(item.value));
  }
  return out;
}

TEST(MessageSource, LinesMakeSectionsAndKeysInOrder) {
  // The text opens with the UTF-8 byte order mark, mixes CRLF and LF line ends, and stops without
  // a line end after its last key. None of these may leak into a key or value. Only the first '='
  // splits a line, so "%1 = %2" stays whole in the value.
  const MessageSource source = parsed(
      "\xEF\xBB\xBF# a comment\n"
      "  ; another\n"
      "\n"
      "top = level\r\n"
      "[ errors ]\n"
      "open = Cannot open %1 = %2\n"
      "  spaced key   =   spaced value  \n"
      "empty =\n"
      "= no key\n"
      "[]\n"
      "last = one");
  EXPECT_EQ(lines(source), (std::vector<std::string>{"top=level", "[errors]", "open=Cannot open %1 = %2",
                                                     "spaced key=spaced value", "empty=", "=no key",
                                                     "[]", "last=one"}));
  EXPECT_EQ(source.items[1].line, 5u);
  EXPECT_EQ(source.items[7].line, 11u);
}

TEST(MessageSource, EscapesStandForTheUnitsTheyName) {
  struct Case {
    const char* text;
    std::u16string value;
  };
  const Case cases[] = {
      {"k = a\\nb\\rc\\td", u"a\nb\rc\td"},
      {"k = a\\lb", u"a,b"},
      {"k = \\u00E9\\u65E5\\uD83D\\uDE00", u"\u00E9\u65E5\U0001F600"},
      {"k = \\uD800 lone", std::u16string(1, char16_t{0xD800}) + u" lone"},
      {"k = \\\\ \\= \\[ \\# \\]", u"\\ = [ # ]"},
      {"k = \\ both ends\\ ", u" both ends "},
      {"k = \\t", u"\t"},
      {"k = caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80", u"caf\u00E9 \u65E5\u672C \U0001F600"},
  };
  for (const Case& c : cases) {
    const MessageSource source = parsed(c.text);
    // The count is asserted because the next line reads items[0].
    ASSERT_EQ(source.items.size(), 1u) << c.text;
    EXPECT_EQ(source.items[0].value, c.value) << c.text;
  }
  // \l follows the list separator the settings give.
  EXPECT_EQ(parsed("@list-separator ;\nk = a\\lb").items[0].value, u"a;b");
  // An escaped '=' belongs to the key.
  EXPECT_EQ(parsed("a\\=b = c").items[0].key, u"a=b");
}

TEST(MessageSource, SettingsComeFirstAndAreTakenAsGiven) {
  const MessageSource source = parsed(
      "@owner Database team\n@list-separator \\u060C\n@escape \\\\\n@store-type 3\n"
      "@module-id 4294967295\n@created 0\n@modified 1700000000\nk = v\n");
  const MessageSettings& s = source.settings;
  EXPECT_EQ(s.owner, "Database team");
  EXPECT_EQ(s.list_separator, uint16_t{0x060C});
  EXPECT_EQ(s.escape, uint16_t{'\\'});
  EXPECT_EQ(s.store_type, uint16_t{3});
  EXPECT_EQ(s.module_id, 4294967295u);
  EXPECT_EQ(s.created, 0u);
  EXPECT_EQ(s.modified, 1700000000u);
  // Settings that the text does not give stay unset; the parser fills in no values of its own.
  const MessageSettings none = parsed("k = v").settings;
  EXPECT_TRUE(none.owner.empty() && !none.list_separator && !none.module_id && !none.created);
}

TEST(MessageSource, MalformedLinesAreRefusedWithTheirLineNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Several cases lie one step past a limit: the owner has 16 characters, 65536 does not fit 16
  // bits and 4294967296 does not fit 32. U+1F600 is refused as the escape because it takes two
  // UTF-16 units.
  const Case cases[] = {
      {"k = v\nno equals sign", "line 2: expected 'key = value'"},
      {"[section", "line 1: the section header has no ']'"},
      {"[section] extra", "line 1: text after the section header"},
      {"k = \\q", "line 1: unknown escape \\q"},
      {"k = \\u12", "line 1: \\u needs four hexadecimal digits"},
      {"k = \\u12G4", "line 1: \\u needs four hexadecimal digits"},
      {"k = ends in \\", "line 1: a backslash ends the line"},
      {"k = \\u0000", "line 1: a text cannot hold U+0000"},
      {"# ok\nk = \xC3\x28", "line 2: not well-formed UTF-8"},
      {"k = \xF8\x88\x80\x80\x80", "line 1: not well-formed UTF-8"},
      {"k = v\n@owner late", "line 2: settings come before the first section or key"},
      {"@colour red", "line 1: unknown setting @colour"},
      {"@owner a\n@owner b", "line 2: @owner is given twice"},
      {"@owner sixteen letters!", "line 1: the owner has more than 15 characters"},
      {"@owner caf\xC3\xA9", "line 1: the owner must be printable ASCII"},
      {"@list-separator ab", "line 1: @list-separator takes one UTF-16 unit"},
      {"@escape \xF0\x9F\x98\x80", "line 1: @escape takes one UTF-16 unit"},
      {"@store-type 65536", "line 1: bad @store-type"},
      {"@module-id 4294967296", "line 1: bad @module-id"},
      {"@created -1", "line 1: bad @created"},
      {"@modified 1\n@modified 2", "line 2: @modified is given twice"},
  };
  for (const Case& c : cases) {
    // Source and error are new for each case, so a message left by an earlier case cannot satisfy
    // this one.
    MessageSource source;
    std::string error;
    EXPECT_FALSE(parse_message_source(c.text, source, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(MessageSource, ThePrintedFormReadsBackAsTheSameItems) {
  MessageSource source;
  source.settings.owner = "x";
  source.settings.list_separator = u' ';
  source.settings.escape = 0x2028;
  source.settings.module_id = 9;
  // The note has to be printed as something the parser skips; read as a key or section it would
  // add an item and the comparison at the end would fail.
  source.notes = {"a note"};
  // These texts break a careless printer: outer spaces that would be trimmed, first characters
  // that would turn the line into a section, comment or setting, line breaks, and lone surrogates,
  // which have no well-formed UTF-8 and need an escape.
  const std::vector<std::u16string> texts = {
      u"", u" lead", u"trail ", u"  two  ", u"\tt", u"a=b", u"[x", u"#x", u";x", u"@x",
      u"back\\slash", u"line\nbreak\r", u"]", u"\u00E9\u65E5\U0001F600",
      std::u16string(1, char16_t{0xDC00}), std::u16string(1, char16_t{0xD800}) + u"x",
      u"\u0001\u007F\u0085\uFEFF\uFFFE\uFFFF\u2028\u2029\uFDD0"};
  source.items.push_back({Kind::section, 0, false, u" odd ] name ", {}, {}});
  // Each text serves as key and as value, since an '=' must be escaped in a key but may stand
  // plainly in a value.
  for (const auto& text : texts) source.items.push_back({Kind::key, 0, false, {}, text, text});
  source.items.push_back({Kind::section, 0, true, {}, {}, {}});
  const std::string printed = format_message_source(source);
  const MessageSource again = parsed(printed);
  EXPECT_EQ(again.settings.owner, "x");
  EXPECT_EQ(again.settings.list_separator, uint16_t{' '});
  EXPECT_EQ(again.settings.escape, uint16_t{0x2028});
  EXPECT_EQ(again.settings.module_id, 9u);
  // The items built here have line number 0 while the parsed ones have real numbers; lines()
  // leaves the number out, so the two lists can be equal.
  EXPECT_EQ(lines(again), lines(source)) << printed;
}

}  // namespace
