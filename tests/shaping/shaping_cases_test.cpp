// Shaping letters into presentation forms: cases by context, the joining class of every unit
// of the class table, the form table and the rows of presentation forms.
#include <gtest/gtest.h>

#include "shaping/shaping_calls.h"

namespace {

constexpr unichar zwnj = 0x200C, zwj = 0x200D, beh = 0x0628, alef = 0x0627;
constexpr unichar beh_isolated = 0xFE8F, beh_final = 0xFE90, beh_initial = 0xFE91,
                  beh_medial = 0xFE92;

struct Case {
  Units input;
  Units expected;
};

TEST(Shaping, Cases) {
  const Case cases[] = {
      {utf16({0x0628, 0x064A, 0x062A}), utf16({0xFE91, 0xFEF4, 0xFE96})},
      // Lam with alef: initial lam, final alef, no ligature.
      {utf16({0x0644, 0x0627}), utf16({0xFEDF, 0xFE8E})},
      // The alef would be medial, has no such form and falls back to isolated; the beh after
      // a right-joining letter is isolated.
      {utf16({0x0628, 0x0627, 0x0628}), utf16({0xFE91, 0xFE8D, 0xFE8F})},
      // A fatha between two behs is passed over.
      {utf16({0x0628, 0x064E, 0x0628}), utf16({0xFE91, 0x064E, 0xFE90})},
      // The joiners steer the joining and are not written.
      {utf16({0x0628, 0x200D}), utf16(0xFE91)},
      {utf16({0x0628, 0x200C, 0x0628}), utf16({0xFE8F, 0xFE8F})},
      {utf16({0x200D, 0x0628, 0x200D}), utf16(0xFE92)},
      {utf16({0x200C, 0x200D, 0x200C}), {}},
      // Letters without forms, tatweel among them, are written unchanged and still join.
      {utf16({0x0628, 0x0640, 0x0628}), utf16({0xFE91, 0x0640, 0xFE90})},
      {utf16({0x0628, 0x06CC, 0x06FA}), utf16({0xFE91, 0x06CC, 0x06FA})},
      {utf16({0x063B, 0x0674, 0x06D5}), utf16({0x063B, 0x0674, 0x06D5})},
      // Hamza, outside the class table, is non-joining and has only its isolated form.
      {utf16({0x0628, 0x0621, 0x0628}), utf16({0xFE8F, 0xFE80, 0xFE8F})},
      // Presentation forms in the input are copied like any other unit, and do not join.
      {utf16({0xFE91, 0x0628, 0xFEFB}), utf16({0xFE91, 0xFE8F, 0xFEFB})},
      // Latin, digits and Arabic digits neither join nor are passed over.
      {utf16({0x0628, 0x0031, 0x0628, 0x0041}), utf16({0xFE8F, 0x0031, 0xFE8F, 0x0041})},
      {utf16({0x0628, 0x0661, 0x0628}), utf16({0xFE8F, 0x0661, 0xFE8F})},
  };
  for (const Case& c : cases)
    EXPECT_EQ(hex_units(shaped(c.input)), hex_units(c.expected)) << hex_units(c.input);
}

TEST(Shaping, CountedInputEndsTheContext) {
  // The second beh lies in memory after the input: the first is shaped as if nothing
  // followed.
  const Units text = utf16({0x0628, 0x0628});
  unichar out[4] = {};
  uint32_t length = 0;
  EXPECT_EQ(uniarbsn_DataToPosShape(out, 4, text.data(), 1, &length), UNIRC_OK);
  EXPECT_EQ(length, 1u);
  EXPECT_EQ(out[0], beh_isolated);
  // A NUL inside a counted input ends the search for the next neighbour too.
  EXPECT_EQ(hex_units(shaped(utf16({0x0628, 0x0000, 0x0628}))),
            hex_units(utf16({0xFE8F, 0x0000, 0xFE8F})));
}

// The forms of a beh before and after a unit tell the unit's joining class as a neighbour.
int32_t class_seen(unichar unit) {
  const bool joins_backward = shaped(Units{beh, unit})[0] == beh_initial;
  const bool joins_forward = shaped(Units{unit, beh}).back() == beh_final;
  const Units between = shaped(Units{beh, unit, beh});
  if (!joins_backward && !joins_forward && between.front() == beh_initial) return 5;
  return (joins_backward ? 1 : 0) | (joins_forward ? 2 : 0);
}

TEST(Shaping, JoiningClassOfEveryUnitOfTheTable) {
  // The class table; tatweel (4) and the dual-joining letters (3) join both ways alike.
  const struct {
    uint32_t first, last;
    int32_t cls;
  } ranges[] = {
      {0x0622, 0x0625, 1}, {0x0626, 0x0626, 3}, {0x0627, 0x0627, 1}, {0x0628, 0x0628, 3},
      {0x0629, 0x0629, 1}, {0x062A, 0x062E, 3}, {0x062F, 0x0632, 1}, {0x0633, 0x063A, 3},
      {0x063B, 0x063F, 0}, {0x0640, 0x0640, 4}, {0x0641, 0x0647, 3}, {0x0648, 0x0648, 1},
      {0x0649, 0x064A, 3}, {0x064B, 0x0655, 5}, {0x0656, 0x066F, 0}, {0x0670, 0x0670, 5},
      {0x0671, 0x0673, 1}, {0x0674, 0x0674, 0}, {0x0675, 0x0677, 1}, {0x0678, 0x0687, 3},
      {0x0688, 0x0699, 1}, {0x069A, 0x06BF, 3}, {0x06C0, 0x06C0, 1}, {0x06C1, 0x06C1, 3},
      {0x06C2, 0x06CB, 1}, {0x06CC, 0x06CC, 3}, {0x06CD, 0x06CD, 1}, {0x06CE, 0x06CE, 3},
      {0x06CF, 0x06CF, 1}, {0x06D0, 0x06D1, 3}, {0x06D2, 0x06D3, 1}, {0x06D4, 0x06D5, 0},
      {0x06D6, 0x06DC, 5}, {0x06DD, 0x06DE, 0}, {0x06DF, 0x06E4, 5}, {0x06E5, 0x06E6, 0},
      {0x06E7, 0x06E8, 5}, {0x06E9, 0x06E9, 0}, {0x06EA, 0x06ED, 5}, {0x06EE, 0x06F9, 0},
      {0x06FA, 0x06FC, 3},
  };
  for (const auto& range : ranges)
    for (uint32_t cp = range.first; cp <= range.last; ++cp)
      EXPECT_EQ(class_seen(static_cast<unichar>(cp)), range.cls == 4 ? 3 : range.cls)
          << std::hex << cp;
}

TEST(Shaping, JoiningClassOfUnitsOutsideTheTable) {
  const struct {
    unichar unit;
    int32_t cls;
  } rows[] = {
      {0x0621, 0}, {zwnj, 0},   {0x0041, 0}, {0x0020, 0}, {0x060C, 0}, {0xFE8F, 0},
      {zwj, 3},    {0x2028, 5}, {0x2029, 5}, {0x202A, 5}, {0x202E, 5}, {0x2027, 0},
      {0x202F, 0}, {0x0300, 5}, {0x20DD, 5}, {0x0903, 0}, {0x200B, 0},
  };
  for (const auto& row : rows) EXPECT_EQ(class_seen(row.unit), row.cls) << std::hex << row.unit;
}

TEST(Shaping, FormTableByNeighbourClasses) {
  // A beh between a neighbour of each class (none before the start, class 2 has no unit)
  // and one of each class after it: +1 when the previous joins forward, +2 when the next
  // joins backward.
  const struct {
    int32_t cls;
    Units units;
  } neighbours[] = {{0, {}}, {0, {0x0041}}, {1, {alef}}, {3, {beh}}, {4, {0x0640}}, {4, {zwj}}};
  const unichar forms[4] = {beh_isolated, beh_final, beh_initial, beh_medial};
  for (const auto& before : neighbours) {
    for (const auto& after : neighbours) {
      Units text = before.units;
      text.push_back(beh);
      text.insert(text.end(), after.units.begin(), after.units.end());
      const Units out = shaped(text);
      const size_t at = before.units.empty() || before.units[0] == zwj ? 0 : 1;
      const int32_t form = (before.cls >= 2 ? 1 : 0) + (after.cls == 1 || after.cls >= 3 ? 2 : 0);
      EXPECT_EQ(out[at], forms[form]) << hex_units(text);
    }
  }
}

TEST(Shaping, RowsOfPresentationForms) {
  // Each letter alone, after a ZWJ, before one, and between two: its isolated, final,
  // initial and medial contexts; a missing form falls back to the isolated one, and a letter
  // without forms is written unchanged.
  const struct {
    unichar letter;
    unichar row[4];
  } rows[] = {
      {0x0628, {0xFE8F, 0xFE90, 0xFE91, 0xFE92}},
      {0x0627, {0xFE8D, 0xFE8E, 0, 0}},
      {0x0621, {0xFE80, 0, 0, 0}},
      {0x064A, {0xFEF1, 0xFEF2, 0xFEF3, 0xFEF4}},
      {0x0649, {0xFEEF, 0xFEF0, 0xFBE8, 0xFBE9}},
      {0x0677, {0xFBDD, 0, 0, 0}},
      {0x0640, {0, 0, 0, 0}},
      {0x063B, {0, 0, 0, 0}},
      {0x063C, {0, 0, 0, 0}},
      {0x063D, {0, 0, 0, 0}},
      {0x063E, {0, 0, 0, 0}},
      {0x063F, {0, 0, 0, 0}},
  };
  for (const auto& row : rows) {
    const Units contexts[4] = {
        {row.letter}, {zwj, row.letter}, {row.letter, zwj}, {zwj, row.letter, zwj}};
    for (int form = 0; form < 4; ++form) {
      const unichar expected = row.row[form] != 0 ? row.row[form]
                               : row.row[0] != 0  ? row.row[0]
                                                  : row.letter;
      EXPECT_EQ(hex_units(shaped(contexts[form])), hex_units({expected}))
          << std::hex << row.letter << " form " << form;
    }
  }
}

}  // namespace
