// Property words, predicates, bidi classes, SQL identifier tests and spans.
#include <gtest/gtest.h>

#include "support/utf16_strings.h"

namespace {

// The word reads from the top as kind nibble, bidi nibble and 24 flag bits. For U+0041, 0x21020081
// is kind 2, bidi class 1 and flags 0x020081.
struct WordRow {
  uint32_t code_point;
  uint32_t word;
};

// Rows across every kind, bidi class family and flag group, both planes.
const WordRow telling_words[] = {
    {0x0000, 0x1D800008}, {0x0009, 0x1980000C}, {0x000A, 0x1880000C}, {0x0020, 0x1A800006},
    {0x0021, 0x20805000}, {0x0022, 0x20803000}, {0x0024, 0x25008000}, {0x0027, 0x20003000},
    {0x0028, 0x20881300}, {0x002B, 0x25080000}, {0x002D, 0x25081C00}, {0x002E, 0x27805000},
    {0x0030, 0x230200B0}, {0x0041, 0x21020081}, {0x0061, 0x21020081}, {0x005F, 0x20021000},
    {0x00A0, 0x17C00006}, {0x00AB, 0x20803300}, {0x00BD, 0x20000018}, {0x00C0, 0x21020009},
    {0x0300, 0x2C330000}, {0x05D0, 0x22020001}, {0x0627, 0x2B020001}, {0x0640, 0x2B020040},
    {0x0660, 0x26020030}, {0x200C, 0x1D000121}, {0x200E, 0x11000111}, {0x202A, 0x1F000111},
    {0x202C, 0x1E000111}, {0x2028, 0x1A800004}, {0x2029, 0x18800004}, {0x3000, 0x1A800006},
    {0x3005, 0x21020040}, {0x4E00, 0x21020002}, {0xAC00, 0x21020009}, {0xD800, 0x31000000},
    {0xDFFF, 0x31000000}, {0xE000, 0x41000000}, {0xFDD0, 0x8F000000}, {0xFFFF, 0x8F000000},
    {0xFEFF, 0x1D400141}, {0x0220, 0x00000000}, {0x9FA5, 0x21020002}, {0x9FA6, 0x00000000},
    {0x10400, 0x21020001}, {0x1D7CE, 0x230A0030}, {0x20000, 0x21020002},
    {0x2A6D6, 0x21020002}, {0x2A6D7, 0x00000000}, {0xE0001, 0x1D000141},
    {0xE0002, 0x00000000}, {0xE0041, 0x1D000141}, {0xF0000, 0x41000000},
    {0x1FFFE, 0x8F000000}, {0xCFFFF, 0x8F000000}, {0xEFFFE, 0x8F000000},
    {0xFFFFE, 0x41000000}, {0x10FFFF, 0x41000000}, {0x30000, 0x00000000},
};

TEST(PropertyWords, TellingRowsThroughBothLookups) {
  for (const WordRow& row : telling_words) {
    const Units text = terminated(utf16(row.code_point));
    EXPECT_EQ(unictype_UTF16GetProperty(text.data()), row.word) << std::hex << row.code_point;
    // The single-unit lookup cannot take a code point above 0xFFFF; a cast of 0x10400 to 16 bits
    // would leave 0x0400 and look up another character.
    if (row.code_point < 0x10000) {
      EXPECT_EQ(unictype_GetProperty(static_cast<unichar>(row.code_point)), row.word)
          << std::hex << row.code_point;
    }
  }
}

// A surrogate without its partner gets the word of the surrogate itself, kind 3 with bidi nibble
// 1, whatever comes next. The last array puts a low unit before a high one, so a lookup that
// paired units in the wrong order would fail here.
TEST(PropertyWords, SurrogateUnitsAloneOrUnpaired) {
  const unichar high_then_letter[] = {0xD800, 0x0041, 0};
  const unichar high_at_end[] = {0xDBFF, 0};
  const unichar low_alone[] = {0xDC00, 0xD800, 0};
  EXPECT_EQ(unictype_UTF16GetProperty(high_then_letter), 0x31000000u);
  EXPECT_EQ(unictype_UTF16GetProperty(high_at_end), 0x31000000u);
  EXPECT_EQ(unictype_UTF16GetProperty(low_alone), 0x31000000u);
  EXPECT_EQ(unictype_GetProperty(0xDC00), 0x31000000u);
}

using Predicate = int32_t(TVU_CALL*)(unichar);

// The name goes into the failure message, because all the predicates run through the same loop and
// a bare unit value would not tell which one failed.
struct PredicateRow {
  const char* name;
  Predicate predicate;
  std::vector<unichar> yes;
  std::vector<unichar> no;
};

// Results must be exactly 1 or 0, not just nonzero. The units in the second list are often near
// misses that share a trait with the first: U+2014 is a dash but no hyphen, U+3005 an extender but
// not ideographic, and U+0345 is alphabetic yet cannot start an SQL identifier.
TEST(Predicates, HoldForTheirCharactersOnly) {
  const PredicateRow rows[] = {
      {"NonBreak", unictype_IsNonBreak, {0x00A0, 0x2011, 0xFEFF}, {0x0020, 0x2010}},
      {"Delimiter", unictype_IsDelimiter, {0x0020, 0x002C, 0x0021}, {0x0041, 0x0027}},
      {"Composing", unictype_IsComposing, {0x0300, 0x0345, 0x093E}, {0x0041, 0x02B0}},
      {"ZeroWidth", unictype_IsZeroWidth, {0x200B, 0x200F, 0xFEFF, 0x180B}, {0x0020, 0x00AD + 1}},
      {"Space", unictype_IsSpace, {0x0020, 0x00A0, 0x2000, 0x200B, 0x3000}, {0x0009, 0x2028}},
      {"WhiteSpace", unictype_IsWhiteSpace, {0x0009, 0x000D, 0x0085, 0x2029}, {0x200B, 0x0041}},
      {"ISOControl", unictype_IsISOControl, {0x0000, 0x001F, 0x007F, 0x009F}, {0x0020, 0x00A0}},
      {"Alphabetic", unictype_IsAlphabetic, {0x0041, 0x00C0, 0x05D0, 0x0345}, {0x0030, 0x4E00}},
      {"Ideographic", unictype_IsIdeographic, {0x4E00, 0x3007, 0xF900}, {0x0041, 0x3005}},
      {"Composite", unictype_IsComposite, {0x00C0, 0xAC00, 0x00BD}, {0x0041, 0xF900, 0x212B}},
      {"Numeric", unictype_IsNumeric, {0x0030, 0x00BD, 0x2160}, {0x0041, 0x4E00}},
      {"DecimalDigit", unictype_IsDecimalDigit, {0x0030, 0x0660, 0xFF10}, {0x00BD, 0x2160}},
      {"Extender", unictype_IsExtender, {0x00B7, 0x0640, 0x3005}, {0x002D}},
      {"HexDigit", unictype_IsHexDigit, {0x0041, 0x0066, 0xFF10, 0xFF21}, {0x0047, 0x0660}},
      {"Paired", unictype_IsPaired, {0x0028, 0x0029, 0x00AB, 0x00BB}, {0x0022}},
      {"LeftOfPair", unictype_IsLeftOfPair, {0x0028, 0x00AB, 0x201C}, {0x0029, 0x00BB}},
      {"Dash", unictype_IsDash, {0x002D, 0x2014}, {0x005F}},
      {"Hyphen", unictype_IsHyphen, {0x002D, 0x2010, 0x00AD}, {0x2014}},
      {"Punctuation", unictype_IsPunctuation, {0x0021, 0x005F, 0x3001}, {0x0024, 0x002B}},
      {"Quote", unictype_IsQuote, {0x0022, 0x0027, 0x00AB}, {0x0060}},
      {"Terminal", unictype_IsTerminal, {0x0021, 0x002E, 0x3002}, {0x0022}},
      {"Currency", unictype_IsCurrency, {0x0024, 0x00A3, 0x20AC}, {0x0025}},
      {"Diacritic", unictype_IsDiacritic, {0x0300, 0x005E, 0x00B4}, {0x0041}},
      {"SQLIDStart", unictype_IsSQLIDStart, {0x0041, 0x4E00, 0x05D0}, {0x0300, 0x0345, 0x0030}},
      {"SQLIDPart", unictype_IsSQLIDPart, {0x005F, 0x0030, 0x200C, 0x0041}, {0x0020, 0x002D}},
      {"AlphaOrDigit", unictype_IsAlphaOrDigit, {0x0041, 0x0030}, {0x0021, 0x00BD}},
      {"AlphaOrDiacritic", unictype_IsAlphaOrDiacritic, {0x0041, 0x0300}, {0x0030}},
      {"AlphaOrApostrophe", unictype_IsAlphaOrApostrophe, {0x0027, 0x0041}, {0x0030, 0x0021}},
  };
  for (const PredicateRow& row : rows) {
    for (unichar unit : row.yes) EXPECT_EQ(row.predicate(unit), 1) << row.name << std::hex << unit;
    for (unichar unit : row.no) EXPECT_EQ(row.predicate(unit), 0) << row.name << std::hex << unit;
    // No predicate holds for a surrogate, a private-use or an unassigned unit.
    for (unichar unit : std::vector<unichar>{0xD800, 0xDFFF, 0xE000, 0x0220, 0xFFFF})
      EXPECT_EQ(row.predicate(unit), 0) << row.name << std::hex << unit;
  }
}

// For assigned characters the class is the bidi nibble of the property word, so U+0030 with
// 0x230200B0 gives 3. Unassigned units and noncharacters do not follow their nibble: U+0220 has
// the word 0 and U+FFFF has nibble 15, yet both give 1. U+0021 shows that a real class 0 is kept
// and not turned into the default.
TEST(Bidi, ClassesAndTheLeftToRightDefault) {
  const struct {
    unichar unit;
    int32_t bidi;
  } rows[] = {{0x0041, 1}, {0x05D0, 2}, {0x0030, 3}, {0x002B, 5}, {0x0660, 6}, {0x002C, 7},
              {0x000A, 8}, {0x0009, 9}, {0x0020, 10}, {0x0627, 11}, {0x0300, 12},
              {0x0000, 13}, {0x202C, 14}, {0x202A, 15}, {0x202E, 15}, {0x0021, 0},
              {0x0220, 1}, {0xFFFF, 1}, {0xFDD0, 1}, {0xD800, 1}};
  for (const auto& row : rows) {
    EXPECT_EQ(unictype_GetBidiProperty(row.unit), row.bidi) << std::hex << row.unit;
    // With the terminator right behind it, the row for 0xD800 becomes an unpaired high surrogate,
    // which must give the same class as the single-unit call.
    const unichar text[] = {row.unit, 0};
    EXPECT_EQ(unictype_UTF16GetBidiProperty(text), row.bidi) << std::hex << row.unit;
    EXPECT_EQ(unictype_HasBidiProperty(text, row.bidi), 1);
    // Asking for the neighbouring class catches a test that says yes to everything. For an
    // unassigned unit this asks for class 2, so the default of 1 has to be applied here too.
    EXPECT_EQ(unictype_HasBidiProperty(text, row.bidi + 1), 0);
  }
  // The same default has to hold beyond the first plane, where the lookup starts from a surrogate
  // pair: U+30000 is unassigned and U+1FFFF is a noncharacter.
  const Units old_italic = terminated(utf16(0x10300));
  const Units unassigned = terminated(utf16(0x30000));
  const Units noncharacter = terminated(utf16(0x1FFFF));
  EXPECT_EQ(unictype_UTF16GetBidiProperty(old_italic.data()), 1);
  EXPECT_EQ(unictype_UTF16GetBidiProperty(unassigned.data()), 1);
  EXPECT_EQ(unictype_UTF16GetBidiProperty(noncharacter.data()), 1);
}

TEST(Masks, HasPropertyNeedsEveryBit) {
  const unichar a[] = {0x0041, 0};
  // An empty mask asks for nothing, so it holds for the letter.
  EXPECT_EQ(unictype_HasProperty(a, 0), 1);
  EXPECT_EQ(unictype_HasProperty(a, 0x21020081), 1);
  EXPECT_EQ(unictype_HasProperty(a, 0x20000081), 1);
  // The flags of U+0041 end in 0x81. The mask 0x83 adds bit 1, which the letter lacks, and one
  // missing bit is enough for a 0.
  EXPECT_EQ(unictype_HasProperty(a, 0x20000083), 0);
  const Units math_digit = terminated(utf16(0x1D7CE));
  // The word of U+1D7CE is 0x230A0030, so bits 4 and 5 are present while bit 7, asked for in the
  // next check, is not.
  EXPECT_EQ(unictype_HasProperty(math_digit.data(), 0x20000030), 1);
  EXPECT_EQ(unictype_HasProperty(math_digit.data(), 0x20000080), 0);  // hex only below U+10000
}

// The answer depends on the first character only. The pair 0xD801 0xDC00 is judged as one letter,
// and 0xD800 before a letter is an unpaired surrogate that fails both questions although the
// letter alone would pass.
TEST(SqlIdentifiers, StartAndPartOnCharacters) {
  const struct {
    std::vector<unichar> text;
    int32_t start, part;
  } rows[] = {
      {{0x0041, 0}, 1, 1},         {{0x4E00, 0}, 1, 1},         {{0x0300, 0}, 0, 1},
      {{0x0345, 0}, 0, 1},         {{0x005F, 0}, 0, 1},         {{0x0030, 0}, 0, 1},
      {{0x200C, 0}, 0, 1},         {{0x0020, 0}, 0, 0},         {{0xD801, 0xDC00, 0}, 1, 1},
      {{0xD835, 0xDFCE, 0}, 0, 1}, {{0xD800, 0x0041, 0}, 0, 0},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(unictype_HasSQLProperty(row.text.data(), 0), row.start) << std::hex << row.text[0];
    EXPECT_EQ(unictype_HasSQLProperty(row.text.data(), 1), row.part) << std::hex << row.text[0];
    // The second argument is a switch: 0 asks about the start of an identifier and other values,
    // even negative ones, ask about a later part.
    EXPECT_EQ(unictype_HasSQLProperty(row.text.data(), -7), row.part);
  }
}

// Span counts units up to the first character that fails the mask, CSpan up to the first that
// meets it. The first character does one or the other, so at least one of the two results is 0 in
// each row. For a, b, 1 with 0x20000001 the digit lacks bit 0, so the span is 2 and the other
// count 0. In the row 1, 0xD835, 0xDFCE, a, the span is one unit plus two, which makes 3.
TEST(Spans, CountUnitsOfMatchingCharacters) {
  const struct {
    std::vector<unichar> text;
    // A top nibble of 0 in the mask means any kind. With 0x00300000, U+0300 (0x2C330000) matches
    // but U+00A0 (0x17C00006) does not, so the span ends after one unit. A mask made only of bidi
    // bits, 0x0F000000, matches nothing.
    uint32_t mask;
    int32_t span, cspan;
  } rows[] = {
      {{'a', 'b', '1', 0}, 0x20000001, 2, 0},
      {{' ', ',', 'a', 0}, 0x00800000, 2, 0},
      {{'a', 'b', ' ', 0}, 0x10000004, 0, 2},
      {{0}, 0x20000001, 0, 0},
      // A surrogate pair is one character of two units.
      {{0xD801, 0xDC00, 'x', '1', 0}, 0x20000001, 3, 0},
      {{'1', 0xD835, 0xDFCE, 'a', 0}, 0x20000010, 3, 0},
      // The kind must agree: a kind-1 mask does not match kind-2 flags of the same bits.
      {{'a', 0}, 0x10000001, 0, 1},
      // Any-kind bits match across kinds; the bidi nibble plays no part.
      {{0x0300, 0x00A0, 0}, 0x00300000, 1, 0},
      {{'a', 0}, 0x0F000000, 0, 1},
      // An unpaired high surrogate is one unit of its own, matching nothing.
      {{'a', 0xD800, 'b', 0}, 0x20000001, 1, 0},
      {{0xD800, 'b', 0}, 0x20000001, 0, 1},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(unictype_Span(row.text.data(), row.mask), row.span) << std::hex << row.mask;
    EXPECT_EQ(unictype_CSpan(row.text.data(), row.mask), row.cspan) << std::hex << row.mask;
  }
}

// A null string gives the same results as harmless input: the word 0 of an unassigned character
// and the zero spans of an empty string. A caller therefore cannot tell null from these cases by
// the result.
TEST(NullArguments, GiveNeutralResults) {
  EXPECT_EQ(unictype_UTF16GetProperty(nullptr), 0u);
  EXPECT_EQ(unictype_Span(nullptr, 0x20000001), 0);
  EXPECT_EQ(unictype_CSpan(nullptr, 0x20000001), 0);
  EXPECT_EQ(unictype_HasSQLProperty(nullptr, 0), 0);
}

}  // namespace
