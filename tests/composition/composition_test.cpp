// i18nstrb_Compose: placeholders, percent signs, digits of many scripts, cut-short outputs and
// the lists composition reads arguments from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "composition/composition_support.h"
#include "support/page_end_units.h"

namespace {

struct Case {
  const char* what;
  std::u16string template_text;
  std::vector<std::u16string> arguments;
  uint32_t size;
  std::u16string expected;
  int32_t result;
};

void check(const Case& c) {
  const Arguments arguments(c.arguments);
  const Composed out = compose(c.template_text, arguments.list(), c.size);
  EXPECT_EQ(out.result, c.result) << c.what;
  EXPECT_TRUE(out.terminated) << c.what;
  EXPECT_EQ(out.text, c.expected) << c.what;
  EXPECT_TRUE(out.canaries_kept) << c.what;
}

TEST(Compose, PlaceholdersAndPercentSigns) {
  const Case cases[] = {
      {"two arguments", u"%1 of %2", {u"3", u"10"}, 64, u"3 of 10", UNIRC_OK},
      {"percent pieces", u"100%% %x %0", {}, 64, u"100% %x %0", UNIRC_OK},
      {"absent argument dropped", u"a%5b", {u"x", u"y"}, 64, u"ab", UNIRC_OK},
      {"single-digit placeholders", u"%12", {u"x", u"y"}, 64, u"x2", UNIRC_OK},
      {"any order, any number of times", u"%2%1%2", {u"a", u"b"}, 64, u"bab", UNIRC_OK},
      {"ninth argument", u"<%9>", {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"nine"}, 64,
       u"<nine>", UNIRC_OK},
      {"argument text not looked at again", u"[%1]", {u"%2%%"}, 64, u"[%2%%]", UNIRC_OK},
      {"empty argument", u"a%1b", {u""}, 64, u"ab", UNIRC_OK},
      {"percent ends the template", u"50%", {}, 64, u"50%", UNIRC_OK},
      {"lone percent", u"%", {}, 64, u"%", UNIRC_OK},
      {"percent before a non-ASCII unit", u"%\u00E9%\u4E00", {}, 64, u"%\u00E9%\u4E00", UNIRC_OK},
      {"percent before a surrogate pair", u"%\U0001D7D0", {u"x", u"y"}, 64, u"%\U0001D7D0",
       UNIRC_OK},
      {"empty template", u"", {u"x"}, 64, u"", UNIRC_OK},
      {"empty template, size 1", u"", {}, 1, u"", UNIRC_OK},
  };
  for (const auto& c : cases) check(c);
}

TEST(Compose, OutputCutShort) {
  const Case cases[] = {
      {"exactly fits", u"abc", {}, 4, u"abc", UNIRC_OK},
      {"one unit too many", u"abcd", {}, 4, u"abc", UNIRC_BUFFER_TOO_SMALL},
      {"argument not written in part", u"ab%1", {u"wxyz"}, 6, u"ab", UNIRC_BUFFER_TOO_SMALL},
      {"argument fills the room", u"ab%1", {u"wxyz"}, 7, u"abwxyz", UNIRC_OK},
      {"text after a left-out argument", u"ab%1cd", {u"wxyz"}, 6, u"ab", UNIRC_BUFFER_TOO_SMALL},
      {"kept percent and its unit go together", u"a%x", {}, 3, u"a", UNIRC_BUFFER_TOO_SMALL},
      {"doubled percent at a full output", u"ab%%", {}, 3, u"ab", UNIRC_BUFFER_TOO_SMALL},
      {"final percent at a full output", u"ab%", {}, 3, u"ab", UNIRC_BUFFER_TOO_SMALL},
      {"size 1 holds only the terminator", u"a", {}, 1, u"", UNIRC_BUFFER_TOO_SMALL},
      // Pieces that write nothing still fit in a full output: the composed text is whole.
      {"dropped placeholder at a full output", u"abc%5", {u"x"}, 4, u"abc", UNIRC_OK},
      {"empty argument at a full output", u"abc%1", {u""}, 4, u"abc", UNIRC_OK},
  };
  for (const auto& c : cases) check(c);
}

// A script's run of decimal digits, in order of value from `first_value` to 9.
struct DigitRun {
  const char* script;
  char16_t first;
  int first_value;
};

constexpr DigitRun digit_runs[] = {
    {"ASCII", u'0', 0},         {"Arabic-Indic", u'\u0660', 0}, {"Persian", u'\u06F0', 0},
    {"Devanagari", u'\u0966', 0}, {"Bengali", u'\u09E6', 0},    {"Gurmukhi", u'\u0A66', 0},
    {"Gujarati", u'\u0AE6', 0}, {"Oriya", u'\u0B66', 0},        {"Tamil", u'\u0BE7', 1},
    {"Telugu", u'\u0C66', 0},   {"Kannada", u'\u0CE6', 0},      {"Malayalam", u'\u0D66', 0},
    {"Thai", u'\u0E50', 0},     {"Lao", u'\u0ED0', 0},          {"Tibetan", u'\u0F20', 0},
    {"Myanmar", u'\u1040', 0},  {"Ethiopic", u'\u1369', 1},     {"Khmer", u'\u17E0', 0},
    {"Mongolian", u'\u1810', 0}, {"full-width", u'\uFF10', 0},
};

const std::vector<std::u16string> nine_texts = {u"one", u"two",   u"three", u"four", u"five",
                                                u"six", u"seven", u"eight", u"nine"};

TEST(Compose, PlaceholderDigitsOfEveryScript) {
  const Arguments arguments(nine_texts);
  for (const auto& run : digit_runs) {
    for (int value = run.first_value; value <= 9; ++value) {
      const auto digit = static_cast<char16_t>(run.first + value - run.first_value);
      const std::u16string template_text = std::u16string(u"<%") + digit + u">";
      // A digit zero makes no placeholder and stays with its percent sign.
      const std::u16string expected =
          value == 0 ? template_text : u"<" + nine_texts[static_cast<size_t>(value - 1)] + u">";
      const Composed out = compose(template_text, arguments.list(), 64);
      EXPECT_EQ(out.result, UNIRC_OK) << run.script << " " << value;
      EXPECT_EQ(out.text, expected) << run.script << " " << value;
    }
  }
  EXPECT_EQ(compose(u"%\u0663", arguments.list(), 64).text, u"three");
}

// Characters with the numeric value 2 that are no decimal digits, and a decimal digit two
// outside the basic plane, which a single unit cannot name: each stays with its percent sign.
TEST(Compose, NumbersThatAreNoDecimalDigitsStay) {
  const Arguments arguments(nine_texts);
  const std::u16string numbers[] = {u"\u00B2", u"\u2161", u"\u2461", u"\u4E8C", u"\u3022",
                                    u"\U0001D7D0"};
  for (const auto& number : numbers) {
    const Composed out = compose(u"%" + number, arguments.list(), 64);
    EXPECT_EQ(out.result, UNIRC_OK);
    EXPECT_EQ(out.text, u"%" + number) << std::hex << int{number[0]};
  }
}

// Every placeholder of a list that composition cannot trust is dropped, the rest composed.
TEST(Compose, ListsWithoutUsableArguments) {
  const char16_t* text = u"x";
  i18nargs_List untagged{0x12345678u, 0, {word_of(text)}};
  i18nargs_List index_past_record{I18NARGS_TAG, 40, {word_of(text)}};
  i18nargs_List index_below_empty{I18NARGS_TAG, -2, {word_of(text)}};
  i18nargs_List zero_word{I18NARGS_TAG, 1, {word_of(text), 0}};
  const struct {
    const char* what;
    const i18nargs_List* list;
    std::u16string expected;
  } rows[] = {
      {"null list", nullptr, u"[]%[]"},
      {"list without the tag", &untagged, u"[]%[]"},
      {"last index past the record", &index_past_record, u"[]%[]"},
      {"last index below -1", &index_below_empty, u"[]%[]"},
      {"zero word laid out by the caller", &zero_word, u"[x]%[]"},
  };
  for (const auto& row : rows) {
    const Composed out = compose(u"[%1]%%[%2]", row.list, 64);
    EXPECT_EQ(out.result, UNIRC_OK) << row.what;
    EXPECT_EQ(out.text, row.expected) << row.what;
  }
}

TEST(Compose, RefusedOutputsAndTemplatesWriteNothing) {
  const Arguments arguments({u"x"});
  unichar out[4] = {canary, canary, canary, canary};
  const unichar* template_text = reinterpret_cast<const unichar*>(u"a%1");
  EXPECT_EQ(i18nstrb_Compose(nullptr, 4, template_text, arguments.list()), UNIRC_BAD_BUFFER);
  EXPECT_EQ(i18nstrb_Compose(out, 0, template_text, arguments.list()), UNIRC_BAD_BUFFER);
  EXPECT_EQ(i18nstrb_Compose(out, 4, nullptr, arguments.list()), UNIRC_BAD_BUFFER);
  for (unichar unit : out) EXPECT_EQ(unit, canary);
}

// Templates and arguments that end where an inaccessible page begins: composition reads
// nothing past a template's terminator, and measures an argument only as far as the output
// can take it.
TEST(Compose, ReadsNothingPastTheTextsItIsGiven) {
  const std::u16string templates[] = {u"abc%", u"%%", u"a%1", u"%9", u"%\u0665", u""};
  const Arguments arguments({u"x"});
  for (const auto& text : templates) {
    const PageEndUnits guarded(reinterpret_cast<const unichar*>(text.c_str()), text.size() + 1);
    ASSERT_TRUE(guarded.ok());
    unichar out[16];
    EXPECT_EQ(i18nstrb_Compose(out, 16, guarded.data(), arguments.list()), UNIRC_OK);
  }
  // An argument without a terminator, its four units ending at the guard page: an output
  // with room for three more units looks at no more than four units of it.
  const std::u16string long_argument = u"uvwxyz";
  const PageEndUnits unterminated(reinterpret_cast<const unichar*>(long_argument.c_str()), 4);
  ASSERT_TRUE(unterminated.ok());
  i18nargs_List list;
  i18nargs_init(&list);
  i18nargs_add_arg(&list, reinterpret_cast<uintptr_t>(unterminated.data()));
  const Composed out = compose(u"ab%1", &list, 6);
  EXPECT_EQ(out.result, UNIRC_BUFFER_TOO_SMALL);
  EXPECT_EQ(out.text, u"ab");
}

}  // namespace
