// The base form: presentation forms back to their letters with the joiners of the joiner
// table, and the joiners it adds where the table alone would not give the forms back.
#include <gtest/gtest.h>

#include "shaping/shaping_calls.h"

namespace {

constexpr unichar zwnj = 0x200C, zwj = 0x200D, beh = 0x0628;
// The beh's forms by form class: isolated, final, initial, medial.
constexpr unichar beh_forms[4] = {0xFE8F, 0xFE90, 0xFE91, 0xFE92};

struct Case {
  Units input;
  Units expected;
};

void expect_cases(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c)
    EXPECT_EQ(hex_units(base_form(c->input)), hex_units(c->expected)) << hex_units(c->input);
}

TEST(BaseForm, Cases) {
  const Case cases[] = {
      {utf16({0xFE91, 0xFE8D, 0xFE8F}), utf16({0x0628, 0x200D, 0x200C, 0x0627, 0x200C, 0x0628})},
      {utf16(0xFEFB), utf16({0x0644, 0x0627})},
      // No joiner after a final form when nothing follows.
      {utf16(0xFEF7), utf16({0x0644, 0x0623})},
      {utf16(0xFE70), utf16({0x0020, 0x064B})},
      {utf16(0xFE80), utf16(0x0621)},
      // A medial form joins forward: a ZWJ after it at the end.
      {utf16(0xFE71), utf16({0x0640, 0x064B, 0x200D})},
      // Units between the two ranges and around them are copied.
      {utf16({0xFB4F, 0xFBEA, 0xFDF2, 0xFE6F, 0xFEFD, 0xFEFF}),
       utf16({0xFB4F, 0xFBEA, 0xFDF2, 0xFE6F, 0xFEFD, 0xFEFF})},
      // A code point of the ranges without a decomposition writes nothing itself.
      {utf16({0x0041, 0xFE73, 0xFBC0, 0x0042}), utf16({0x0041, 0x0042})},
  };
  expect_cases(std::begin(cases), std::end(cases));
  // Shaping the base form again gives the forms back.
  EXPECT_EQ(hex_units(shaped(base_form(utf16({0xFE91, 0xFE8D, 0xFE8F})))),
            hex_units(utf16({0xFE91, 0xFE8D, 0xFE8F})));
}

// The joiners of each action of the joiner table.
Units joiners(int action) {
  const Units of_action[5] = {{}, {zwj}, {zwnj}, {zwj, zwnj}, {zwnj, zwj}};
  return of_action[action];
}

TEST(BaseForm, JoinerTable) {
  // By the next unit's form class (rows) and the current one's (columns); class 4 is a unit
  // that is no form: the end of the input, a Latin letter, or for the current unit an
  // unassigned code point of the ranges.
  const int table[5][5] = {
      {2, 2, 3, 3, 0}, {4, 4, 0, 0, 1}, {2, 2, 3, 3, 0}, {4, 4, 0, 0, 1}, {0, 0, 1, 1, 0},
  };
  for (int current = 0; current < 4; ++current) {
    // A final or medial form comes after a letter that joins it, so that the table's joiners
    // are all it needs: an initial beh, which the table joins to it without joiners.
    const Units lead = current % 2 == 1 ? Units{beh_forms[2]} : Units{};
    const Units lead_base = current % 2 == 1 ? Units{beh} : Units{};
    for (int next = 0; next < 4; ++next) {
      Units input = lead;
      input.push_back(beh_forms[current]);
      input.push_back(beh_forms[next]);
      Units expected = lead_base;
      expected.push_back(beh);
      for (unichar u : joiners(table[next][current])) expected.push_back(u);
      expected.push_back(beh);
      for (unichar u : joiners(table[4][next])) expected.push_back(u);
      EXPECT_EQ(hex_units(base_form(input)), hex_units(expected)) << current << " " << next;
    }
    Units latin = lead;
    latin.push_back(beh_forms[current]);
    latin.push_back(0x0041);
    Units expected = lead_base;
    expected.push_back(beh);
    for (unichar u : joiners(table[4][current])) expected.push_back(u);
    expected.push_back(0x0041);
    EXPECT_EQ(hex_units(base_form(latin)), hex_units(expected)) << current << " Latin";
  }
  for (int next = 0; next < 4; ++next) {
    Units expected = joiners(table[next][4]);
    expected.push_back(beh);
    for (unichar u : joiners(table[4][next])) expected.push_back(u);
    EXPECT_EQ(hex_units(base_form(Units{0xFE73, beh_forms[next]})), hex_units(expected)) << next;
  }
}

TEST(BaseForm, JoinersWhereTheTableIsNotEnough) {
  const Case cases[] = {
      // A fatha after the initial beh hides the alef from the table, which writes a ZWJ; the
      // alef falls back to isolated between joining neighbours and gets a ZWJ after it too.
      {utf16({0xFE91, 0x064E, 0xFE8D, 0xFE8F}),
       utf16({0x0628, 0x200D, 0x064E, 0x0627, 0x200D, 0x200C, 0x0628})},
      // Tatweel joins: the same alef after it.
      {utf16({0xFE91, 0x0640, 0xFE8D, 0xFE8F}),
       utf16({0x0628, 0x200D, 0x0640, 0x0627, 0x200D, 0x200C, 0x0628})},
      // A letter without forms joins too.
      {utf16({0x06CC, 0xFE8D, 0xFE8F}), utf16({0x06CC, 0x0627, 0x200D, 0x200C, 0x0628})},
      // A final form at the start needs a joiner before it.
      {utf16(0xFE90), utf16({0x200D, 0x0628})},
      {utf16({0x0041, 0xFE92}), utf16({0x0041, 0x200D, 0x0628, 0x200D})},
      // An isolated beh before tatweel needs a ZWNJ, an isolated alef does not.
      {utf16({0xFE8F, 0x0640}), utf16({0x0628, 0x200C, 0x0640})},
      {utf16({0xFE8D, 0x0640}), utf16({0x0627, 0x0640})},
      // An initial beh after tatweel needs one as well.
      {utf16({0x0640, 0xFE91}), utf16({0x0640, 0x200C, 0x0628, 0x200D})},
      // An isolated beh, a mark and a final beh: a ZWNJ after the first, a ZWJ before the
      // second.
      {utf16({0xFE8F, 0x064E, 0xFE90}), utf16({0x0628, 0x200C, 0x064E, 0x200D, 0x0628})},
      // Where the table's ZWJ before a mark suits the next form, nothing is added.
      {utf16({0xFE91, 0x064E, 0xFE90}), utf16({0x0628, 0x200D, 0x064E, 0x0628})},
  };
  expect_cases(std::begin(cases), std::end(cases));
  for (const Case& c : cases)
    EXPECT_EQ(hex_units(shaped(c.expected)), hex_units(c.input)) << hex_units(c.input);
}

}  // namespace
