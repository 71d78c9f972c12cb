// Case mapping, case kinds and width folding.
#include <gtest/gtest.h>

#include "chars/utf16_text.h"

namespace {

using chars_test::terminated;
using chars_test::Units;
using chars_test::utf16;

// Checks case mappings, case kinds and width foldings, on single units and on strings, against
// expected values written out by hand in tables and short arrays. The mapping and folding
// functions for strings work in place, so they are given copies or local arrays, and the
// comparisons include the terminator to show that the length is kept.
struct CaseRow {
  unichar unit, upper, lower;
  int32_t kind;  // 0 none, 1 lower, 2 upper, 3 title
};

TEST(Case, MappingsAndKindsOfSingleUnits) {
  // Mapping and kind are independent: 0x0345 has an upper form but kind 0, and 0x2126 is upper but
  // has no lower form here. 0x00DF maps to itself, since a single unit cannot become two.
  const CaseRow rows[] = {
      {0x0061, 0x0041, 0x0061, 1}, {0x0041, 0x0041, 0x0061, 2}, {0x00FF, 0x0178, 0x00FF, 1},
      {0x00DF, 0x00DF, 0x00DF, 1}, {0xFB00, 0xFB00, 0xFB00, 1}, {0x0131, 0x0049, 0x0131, 1},
      {0x0130, 0x0130, 0x0069, 2}, {0x017F, 0x0053, 0x017F, 1}, {0x01C5, 0x01C4, 0x01C6, 3},
      {0x03C2, 0x03A3, 0x03C2, 1}, {0x0345, 0x0399, 0x0345, 0}, {0x03D0, 0x0392, 0x03D0, 1},
      {0x10A0, 0x10A0, 0x10D0, 2}, {0x10D0, 0x10D0, 0x10D0, 0}, {0x2160, 0x2160, 0x2170, 0},
      {0x24D0, 0x24B6, 0x24D0, 0}, {0xFF41, 0xFF21, 0xFF41, 1}, {0x00AA, 0x00AA, 0x00AA, 1},
      {0x00BA, 0x00BA, 0x00BA, 1}, {0x0294, 0x0294, 0x0294, 1}, {0x00B5, 0x00B5, 0x00B5, 1},
      {0x1E9B, 0x1E9B, 0x1E9B, 1}, {0x2126, 0x2126, 0x2126, 2}, {0x212A, 0x212A, 0x212A, 2},
      {0x212B, 0x212B, 0x212B, 2}, {0x0030, 0x0030, 0x0030, 0}, {0xD801, 0xD801, 0xD801, 0},
      {0xDC28, 0xDC28, 0xDC28, 0}, {0x4E00, 0x4E00, 0x4E00, 0},
  };
  for (const CaseRow& row : rows) {
    EXPECT_EQ(unictfrm_ToUpper(row.unit), row.upper) << std::hex << row.unit;
    EXPECT_EQ(unictfrm_ToLower(row.unit), row.lower) << std::hex << row.unit;
    EXPECT_EQ(unictfrm_IsLower(row.unit), row.kind == 1 ? 1 : 0) << std::hex << row.unit;
    EXPECT_EQ(unictfrm_IsUpper(row.unit), row.kind == 2 ? 1 : 0) << std::hex << row.unit;
    EXPECT_EQ(unictfrm_IsTitle(row.unit), row.kind == 3 ? 1 : 0) << std::hex << row.unit;
    // The terminator follows at once, so 0xD801 and 0xDC28 are unpaired here and must have no
    // kind.
    const unichar text[] = {row.unit, 0};
    EXPECT_EQ(unictfrm_UTF16IsLower(text), row.kind == 1 ? 1 : 0) << std::hex << row.unit;
    EXPECT_EQ(unictfrm_UTF16IsUpper(text), row.kind == 2 ? 1 : 0) << std::hex << row.unit;
    EXPECT_EQ(unictfrm_UTF16IsTitle(text), row.kind == 3 ? 1 : 0) << std::hex << row.unit;
  }
}

TEST(Case, SupplementaryKindsOnlyInDeseret) {
  const Units capital = terminated(utf16(0x10400));
  const Units small = terminated(utf16(0x1044D));
  const Units math_bold_a = terminated(utf16(0x1D400));
  // The high surrogate has no partner, so it is the first character by itself, and the capital A
  // after it must not count.
  const unichar unpaired[] = {0xD801, 0x0041, 0};
  EXPECT_EQ(unictfrm_UTF16IsUpper(capital.data()), 1);
  EXPECT_EQ(unictfrm_UTF16IsLower(small.data()), 1);
  EXPECT_EQ(unictfrm_UTF16IsUpper(math_bold_a.data()), 0);
  EXPECT_EQ(unictfrm_UTF16IsUpper(unpaired), 0);
}

TEST(Case, StringsMapInPlaceKeepingTheirLength) {
  // In the first row U+10428 becomes U+10400 through its low unit alone, 0xDC28 to 0xDC00. The
  // same 0xDC28 stays as it is in the fifth row, where no high surrogate precedes it, and an 'a'
  // after an unpaired 0xD801 still maps.
  const struct {
    std::vector<unichar> text, upper, lower;
  } rows[] = {
      {{0xD801, 0xDC28, 0}, {0xD801, 0xDC00, 0}, {0xD801, 0xDC28, 0}},
      {{0xD801, 0xDC25, 0}, {0xD801, 0xDC25, 0}, {0xD801, 0xDC4D, 0}},
      {{0xD801, 'a', 0}, {0xD801, 'A', 0}, {0xD801, 'a', 0}},
      {{'a', 0x00DF, 0x01C5, 0x03C2, 0}, {'A', 0x00DF, 0x01C4, 0x03A3, 0},
       {'a', 0x00DF, 0x01C6, 0x03C2, 0}},
      {{0xDC28, 'q', 0xD835, 0xDC1A, 0}, {0xDC28, 'Q', 0xD835, 0xDC1A, 0},
       {0xDC28, 'q', 0xD835, 0xDC1A, 0}},
      {{0}, {0}, {0}},
  };
  for (const auto& row : rows) {
    std::vector<unichar> upper = row.text;
    unictfrm_StrToUpper(upper.data());
    EXPECT_EQ(upper, row.upper);
    // Starts again from the original text: 0x03C2 must survive lowering, which could not be seen
    // once it had become 0x03A3.
    std::vector<unichar> lower = row.text;
    unictfrm_StrToLower(lower.data());
    EXPECT_EQ(lower, row.lower);
  }
  // Null must be accepted; the check is that the call returns.
  unictfrm_StrToUpper(nullptr);
}

TEST(Folding, AsciiAndCompatibilityZone) {
  // ASCII folding takes 0xFEE0 off 0xFF01 to 0xFF5E, so 0xFF21 gives 0x0041, and turns 0x3000 into
  // a space. Zone folding does the same and also maps half-width kana, jamo and signs. The gaps
  // 0xFFBF, 0xFFDD, 0xFFE7 and 0xFFEF must come back unchanged.
  const struct {
    unichar unit, ascii, zone;
  } rows[] = {
      {0x3000, 0x0020, 0x0020}, {0xFF01, 0x0021, 0x0021}, {0xFF5E, 0x007E, 0x007E},
      {0xFF5F, 0xFF5F, 0xFF5F}, {0xFF60, 0xFF60, 0xFF60}, {0xFF61, 0xFF61, 0x3002},
      {0xFF65, 0xFF65, 0x30FB}, {0xFF66, 0xFF66, 0x30F2}, {0xFF6F, 0xFF6F, 0x30C3},
      {0xFF70, 0xFF70, 0x30FC}, {0xFF71, 0xFF71, 0x30A2}, {0xFF76, 0xFF76, 0x30AB},
      {0xFF8A, 0xFF8A, 0x30CF}, {0xFF9D, 0xFF9D, 0x30F3}, {0xFF9E, 0xFF9E, 0x309B},
      {0xFF9F, 0xFF9F, 0x309C}, {0xFFA0, 0xFFA0, 0x3164}, {0xFFA1, 0xFFA1, 0x3131},
      {0xFFBE, 0xFFBE, 0x314E}, {0xFFBF, 0xFFBF, 0xFFBF}, {0xFFC2, 0xFFC2, 0x314F},
      {0xFFDC, 0xFFDC, 0x3163}, {0xFFDD, 0xFFDD, 0xFFDD}, {0xFFE0, 0xFFE0, 0x00A2},
      {0xFFE1, 0xFFE1, 0x00A3}, {0xFFE2, 0xFFE2, 0x00AC}, {0xFFE3, 0xFFE3, 0x00AF},
      {0xFFE4, 0xFFE4, 0x00A6}, {0xFFE5, 0xFFE5, 0x00A5}, {0xFFE6, 0xFFE6, 0x20A9},
      {0xFFE7, 0xFFE7, 0xFFE7}, {0xFFE8, 0xFFE8, 0x2502}, {0xFFE9, 0xFFE9, 0x2190},
      {0xFFEC, 0xFFEC, 0x2193}, {0xFFED, 0xFFED, 0x25A0}, {0xFFEE, 0xFFEE, 0x25CB},
      {0xFFEF, 0xFFEF, 0xFFEF}, {0xFFFF, 0xFFFF, 0xFFFF}, {0x0041, 0x0041, 0x0041},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(unictfrm_FoldASCII(row.unit), row.ascii) << std::hex << row.unit;
    EXPECT_EQ(unictfrm_FoldCZone(row.unit), row.zone) << std::hex << row.unit;
  }
  unichar text[] = {0xFF21, 0x3000, 0xFF76, 0xFF9E, 0x0041, 0};
  unichar zone[] = {0xFF21, 0x3000, 0xFF76, 0xFF9E, 0x0041, 0};
  unictfrm_StrFoldASCII(text);
  unictfrm_StrFoldCZone(zone);
  EXPECT_EQ(std::vector<unichar>(text, text + 6),
            (std::vector<unichar>{0x0041, 0x0020, 0xFF76, 0xFF9E, 0x0041, 0}));
  // 0xFF76 and the voicing mark 0xFF9E stay two units, 0x30AB and 0x309B, and are not joined into
  // 0x30AC.
  EXPECT_EQ(std::vector<unichar>(zone, zone + 6),
            (std::vector<unichar>{0x0041, 0x0020, 0x30AB, 0x309B, 0x0041, 0}));
}

}  // namespace
