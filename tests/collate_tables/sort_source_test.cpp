// Sort table sources: what the items make of the pages, and the refusal of malformed text
// with the line at fault.
#include "sort_source.h"

#include <gtest/gtest.h>

#include <string>

#include "collate_tables/fixture_defaults.h"

namespace {

using namespace tvu::ust_writer;
using collate_tables_test::FixtureDefaults;

// The default pages are a temporary that lives only for the call, so the parsed source must own
// its weights. A failure is recorded and the test goes on with whatever source holds.
SortSource parsed(const std::string& text) {
  SortSource source;
  std::string error;
  EXPECT_TRUE(parse_sort_source(text, "fallback", FixtureDefaults{}, source, error)) << error;
  return source;
}

TEST(SortSource, PagesFromTheDefaultsGrowToHoldTheirCharacters) {
  // The page begins as 41 to 42. U+0044 stretches it upwards, leaving a gap at 43, and U+0040 then
  // stretches it downwards, which moves the weights already held one place along. The characters
  // need not come in rising order.
  const SortSource source = parsed(
      "page 00 from default   # A and B\n"
      "U+0044 0x08950408\n"
      "U+0040 0x02F50402\n");
  ASSERT_EQ(source.pages.size(), 1u);
  const SortPage& page = source.pages.at(0);
  EXPECT_EQ(page.first, 0x40u);
  EXPECT_EQ(page.last, 0x44u);
  // Slot 3 is U+0043, which neither the default page nor the text gives, so it weighs 0.
  EXPECT_EQ(page.weights,
            (std::vector<uint32_t>{0x02F50402, 0x08610408, 0x08750408, 0, 0x08950408}));
}

TEST(SortSource, CharactersReplaceTheirDefaultWeight) {
  // The range stays 41 to 42 and B keeps its default weight, as only the slot of U+0041 is
  // replaced.
  const SortSource source = parsed("page 00 from default\nU+0041 0x0A880408\n");
  EXPECT_EQ(source.pages.at(0).weights, (std::vector<uint32_t>{0x0A880408, 0x08750408}));
}

TEST(SortSource, APageWithoutDefaultStartsAtItsFirstCharacter) {
  // The fixture has no page 30, so the one character sets both ends of the range; the page is not
  // padded with zeros from 00.
  const SortSource source = parsed("page 30 from default\nU+3042 0x12340402\n");
  const SortPage& page = source.pages.at(0x30);
  EXPECT_EQ(page.first, 0x42u);
  EXPECT_EQ(page.last, 0x42u);
  EXPECT_EQ(page.weights, std::vector<uint32_t>{0x12340402});
}

TEST(SortSource, ExplicitPagesHoldTheirRangeWithoutWeightWhereNoneIsGiven) {
  // Bounds are hexadecimal: 10 to 13 makes four slots, and U+0012 falls in slot 0x12 - 0x10 = 2.
  // The given range is kept although its ends have no weight.
  const SortSource source = parsed("page 00 first 10 last 13\nU+0012 0x00000001\n");
  EXPECT_EQ(source.pages.at(0).weights, (std::vector<uint32_t>{0, 0, 1, 0}));
}

TEST(SortSource, TheNameComesFromTheTableLineOrTheFile) {
  EXPECT_EQ(parsed("page 00 from default\n").name, "fallback");
  // A comment may stand before the 'table' line, whose name wins over the fallback.
  EXPECT_EQ(parsed("# heading\ntable tr-dict_2\npage 00 from default\n").name, "tr-dict_2");
}

TEST(SortSource, PrintedFormParsesToTheSamePages) {
  const SortSource source = parsed(
      "table tiny\npage 00 from default\nU+0043 0x08890408\npage 01 first 10 last 12\n"
      "U+0112 0x22220408\n");
  const std::string text = format_sort_source(source);
  // The printed form replaces 'from default' by the range reached, 41 to 43, and writes out A and
  // B, while the slots of U+0110 and U+0111 have no line because they hold no weight. The search
  // allows for other text before the 'table' line.
  EXPECT_NE(text.find("table tiny\npage 00 first 41 last 43\nU+0041 0x08610408\n"
                      "U+0042 0x08750408\nU+0043 0x08890408\npage 01 first 10 last 12\n"
                      "U+0112 0x22220408\n"),
            std::string::npos)
      << text;
  // The helper offers the name "fallback", so an equal name shows that the printed 'table' line
  // was read.
  const SortSource again = parsed(text);
  EXPECT_EQ(again.name, source.name);
  // Sizes are compared first: once they agree, finding each page of source in again (at throws on
  // a missing one) proves that neither holds an extra page.
  ASSERT_EQ(again.pages.size(), source.pages.size());
  for (const auto& [high, page] : source.pages) {
    EXPECT_EQ(again.pages.at(high).first, page.first);
    EXPECT_EQ(again.pages.at(high).last, page.last);
    EXPECT_EQ(again.pages.at(high).weights, page.weights);
  }
}

struct Malformed {
  const char* text;
  const char* error;
};

class MalformedSource : public testing::TestWithParam<Malformed> {};

TEST_P(MalformedSource, IsRefusedWithTheLineAtFault) {
  SortSource source;
  std::string error;
  // The name passed here is a valid one, so the refusal comes from the text alone.
  EXPECT_FALSE(parse_sort_source(GetParam().text, "name", FixtureDefaults{}, source, error));
  EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedSource,
    testing::Values(
        Malformed{"", "no page: a sort table holds at least one"},
        Malformed{"# only a comment\n", "no page: a sort table holds at least one"},
        Malformed{"U+0041 0x08610402\n", "line 1: a weight before the first page"},
        Malformed{"page 0G from default\n",
                  "line 1: expected 'page HH from default' or 'page HH first LL last LL'"},
        Malformed{"page 000 from default\n",
                  "line 1: expected 'page HH from default' or 'page HH first LL last LL'"},
        Malformed{"page 00 from defaults\n",
                  "line 1: expected 'page HH from default' or 'page HH first LL last LL'"},
        Malformed{"page 00 first 10\n",
                  "line 1: expected 'page HH from default' or 'page HH first LL last LL'"},
        Malformed{"page 00 first 10 last 05\n", "line 1: page 00: first above last"},
        Malformed{"\npage 00 first 41 last 42\nU+0043 0x08890408\n",
                  "line 3: U+0043 lies outside the page's range"},
        Malformed{"page 00 from default\nU+0141 0x08890408\n", "line 2: U+0141 is not on page 00"},
        Malformed{"page 00 from default\nU+0041 0x1\nU+0041 0x2\n",
                  "line 2: expected 'U+XXXX 0xWWWWWWWW'"},
        Malformed{"page 00 from default\nU+0041 0x00000001\nU+0041 0x00000002\n",
                  "line 3: U+0041 given twice"},
        Malformed{"page 00 from default\nU+0041 0x00000001 0x2\n",
                  "line 2: expected 'U+XXXX 0xWWWWWWWW'"},
        Malformed{"page 00 from default\nU+041 0x00000001\n", "line 2: unknown item 'U+041'"},
        Malformed{"page 00 from default\nU+0041 0x00000001\npage 00 first 00 last 01\n",
                  "line 3: page 00 given twice (first at line 1)"},
        Malformed{"page 05 from default\npage 00 from default\n",
                  "line 1: page 05 has no default page and no weight"},
        Malformed{"page 00 from default\npage 05 from default\n",
                  "line 2: page 05 has no default page and no weight"},
        Malformed{"table a b\npage 00 from default\n",
                  "line 1: expected 'table NAME' (letters, digits, '_', '-'; at most 63)"},
        Malformed{"table a.b\npage 00 from default\n",
                  "line 1: expected 'table NAME' (letters, digits, '_', '-'; at most 63)"},
        Malformed{"table a\ntable b\npage 00 from default\n", "line 2: a second 'table' line"},
        Malformed{"page 00 from default\ntable late\n",
                  "line 2: 'table' must come before the first page"},
        Malformed{"pages 00 from default\n", "line 1: unknown item 'pages'"}));

TEST(SortSource, TableNamesAreAtMostSixtyThreeCharacters) {
  SortSource source;
  std::string error;
  // 63 characters is the longest accepted name; the 'n' added in the second call makes 64.
  const std::string longest(63, 'n');
  EXPECT_TRUE(parse_sort_source("table " + longest + "\npage 00 from default\n", "x",
                                FixtureDefaults{}, source, error))
      << error;
  EXPECT_FALSE(parse_sort_source("table " + longest + "n\npage 00 from default\n", "x",
                                 FixtureDefaults{}, source, error));
  // The fallback name obeys the same rule as a 'table' line, but no line of the text is at fault,
  // so the message has no line number.
  EXPECT_FALSE(
      parse_sort_source("page 00 from default\n", "a.b", FixtureDefaults{}, source, error));
  EXPECT_EQ(error, "no valid table name: give one with 'table NAME'");
}

}  // namespace
