// The mixed EBCDIC converters: single-byte part, double-byte part, shift-out and shift-in.
#include <gtest/gtest.h>

#include "conversion.h"

namespace {

constexpr char16_t hyphen = u'\u2010';  // the double-byte character 44 5A of "cp300"

TEST(EbcdicMixed, YenSignAndReverseSolidusDependOnTheVariant) {
  Handle katakana(930);
  Handle variant(3000);
  EXPECT_EQ(to_units(katakana.get(), "\x5B").units, u"\u00A5");
  EXPECT_EQ(to_units(variant.get(), "\x5B").units, u"\\");
  EXPECT_EQ(to_bytes(variant.get(), u"\\").bytes, "\x5B");

  // The variant has no single byte for the yen sign: it goes to the double-byte part.
  Converted yen = to_bytes(variant.get(), u"\u00A5");
  ASSERT_GE(yen.bytes.size(), 4u);
  EXPECT_EQ(yen.bytes.front(), '\x0E');
  EXPECT_EQ(yen.bytes.back(), '\x0F');
  Converted b2 = to_units(variant.get(), "\xB2");
  EXPECT_EQ(b2.result, UNIRC_CVT_SUBSTITUTED);
  EXPECT_EQ(to_units(Handle(3001).get(), "\xB2").units, u"\\");
}

TEST(EbcdicMixed, TraditionalChineseUsesCodePage037ForSingleBytes) {
  Handle chinese(937);
  EXPECT_EQ(to_units(chinese.get(), "\x4A\x5A\xB0\xBA\xBB\xFF").units, u"\u00A2!^[]\u009F");
  Converted c = to_bytes(chinese.get(), u"\u00A2\u00E9\n\u0085");
  EXPECT_EQ(c.result, UNIRC_OK);
  EXPECT_EQ(c.bytes, "\x4A\x51\x25\x15");
}

TEST(EbcdicMixed, ShiftsSurroundTheDoubleBytePart) {
  Handle handle(930);
  Converted units = to_units(handle.get(), "\x0E\x44\x5A\x0F\xC1");
  EXPECT_EQ(units.result, UNIRC_OK);
  EXPECT_EQ(units.units, std::u16string({hyphen, u'A'}));

  EXPECT_EQ(to_bytes(handle.get(), units.units).bytes, "\x0E\x44\x5A\x0F\xC1");
  // A text that ends in the double-byte part is closed with shift-in.
  EXPECT_EQ(to_bytes(handle.get(), std::u16string({u'A', hyphen, hyphen})).bytes,
            "\xC1\x0E\x44\x5A\x44\x5A\x0F");
  // A text may also end in double-byte mode without a shift-in.
  EXPECT_EQ(to_units(handle.get(), "\x0E\x44\x5A").units, std::u16string(1, hyphen));
}

TEST(EbcdicMixed, BrokenPairsAreBadInput) {
  Handle handle(930);
  struct Case {
    const char* bytes;
    size_t stop;
  };
  const Case cases[] = {
      {"\xC1\x0E\x44", 2},          // cut by the end of the input
      {"\x0E\x44\x0F\xC1", 1},      // cut by shift-in
      {"\x0E\x44\x5A\x30\x41", 3},  // a first byte below 0x40
      {"\x0E\xFF\x41", 1},          // a first byte 0xFF
      {"\x0E\x44\xFF", 1},          // a second byte 0xFF
  };
  for (const Case& c : cases) {
    Converted units = to_units(handle.get(), c.bytes);
    EXPECT_EQ(units.result, UNIRC_CVT_BAD_INPUT) << hex(std::string(c.bytes));
    EXPECT_EQ(units.stop, c.stop) << hex(std::string(c.bytes));
  }
}

TEST(EbcdicMixed, ShiftControlsAndNoncharactersCannotBeWritten) {
  Handle handle(939);
  Converted c = to_bytes(handle.get(), u"A\x000E" u"B\x000F");
  EXPECT_EQ(c.result, UNIRC_CVT_SUBSTITUTED);
  EXPECT_EQ(c.bytes, "\xC1\x3F\xC2\x3F");
  // After a double-byte character the substitution byte is written in single-byte mode.
  c = to_bytes(handle.get(), std::u16string({hyphen, u'\x000E'}));
  EXPECT_EQ(c.bytes, "\x0E\x44\x5A\x0F\x3F");
  c = to_bytes(handle.get(), std::u16string({hyphen, u'\uFFFE'}));
  EXPECT_EQ(c.result, UNIRC_CVT_BAD_INPUT);
  EXPECT_EQ(c.bytes, "\x0E\x44\x5A\x0F");
  EXPECT_EQ(c.stop, 1u);
}

TEST(EbcdicMixed, UnmappedDoubleByteUnitsAreSubstitutedInsideTheShifts) {
  Handle handle(933);
  Converted c = to_bytes(handle.get(), u"\u4E00\u0E01");
  EXPECT_EQ(c.result, UNIRC_CVT_SUBSTITUTED);
  ASSERT_EQ(c.bytes.size(), 6u);
  EXPECT_EQ(c.bytes.substr(3), "\xFE\xFE\x0F");
  handle.stop_at_unmapped();
  c = to_bytes(handle.get(), u"A\u0E01");
  EXPECT_EQ(c.result, UNIRC_CVT_SUBSTITUTED);
  EXPECT_EQ(c.bytes, "\xC1");
  EXPECT_EQ(c.stop, 1u);
}

// The Japanese sets map their user-defined area by rule: from UTF-16 up to the handle's
// size (4370 for 930, 1880 for 5026), to UTF-16 over the whole code range.
TEST(EbcdicMixed, JapaneseUserDefinedArea) {
  Handle large(930);
  Handle small(5026);
  EXPECT_EQ(to_bytes(large.get(), u"\uE000").bytes, "\x0E\x69\x41\x0F");
  EXPECT_EQ(to_bytes(large.get(), u"\uE0BE").bytes, "\x0E\x6A\x41\x0F");
  EXPECT_EQ(to_bytes(large.get(), u"\uF111").bytes, "\x0E\x7F\xFE\x0F");
  EXPECT_EQ(to_bytes(large.get(), u"\uF112").bytes, "\x0E\xFE\xFE\x0F");
  EXPECT_EQ(to_bytes(small.get(), u"\uE757").bytes, "\x0E\x72\xEA\x0F");
  EXPECT_EQ(to_bytes(small.get(), u"\uE758").bytes, "\x0E\xFE\xFE\x0F");
  EXPECT_EQ(to_units(small.get(), "\x0E\x7F\xFE\x69\x41\x0F").units, u"\uF111\uE000");
  // Trail 0x40 is no user-defined code.
  EXPECT_EQ(to_units(large.get(), "\x0E\x6A\x40\x0F").units, u"\uFFFD");
  // The second kind has no user-defined area ("cp834" has no pages 7F and F1).
  Handle korean(933);
  EXPECT_EQ(to_units(korean.get(), "\x0E\x7F\xFE\x0F").units, u"\uFFFD");
  EXPECT_EQ(to_bytes(korean.get(), u"\uF111").bytes, "\x0E\xFE\xFE\x0F");
}

// Shift-in is read even when the output is full, so the text ends cleanly.
TEST(EbcdicMixed, ShiftInIsTakenWithAFullOutput) {
  Handle handle(930);
  Converted c = to_units(handle.get(), "\xC1\x0E\x44\x5A\x0F", 3);
  EXPECT_EQ(c.result, UNIRC_OK);
  EXPECT_EQ(c.stop, 5u);
  c = to_units(handle.get(), "\xC1\x0E\x44\x5A", 2);
  EXPECT_EQ(c.result, UNIRC_CVT_OUTPUT_TOO_SMALL);
  EXPECT_EQ(c.stop, 1u);
}

// Long text converted in pieces gives the same text as one conversion: a full output stops
// before the double-byte run it is in, so that each piece starts in single-byte mode.
TEST(EbcdicMixed, TextConvertsInPieces) {
  Handle handle(930);
  const std::string bytes = "\xC1\x0E\x44\x5A\x44\x5A\x44\x5A\x0F\xC2\x0E\x44\x5A\x0F";
  const std::u16string whole = to_units(handle.get(), bytes).units;
  ASSERT_EQ(whole.size(), 6u);
  for (int32_t size = 4; size <= 8; ++size) {
    SCOPED_TRACE(size);
    std::u16string pieces;
    size_t at = 0;
    for (int round = 0; at < bytes.size() && round < 10; ++round) {
      const Converted c = to_units(handle.get(), bytes.substr(at), size);
      ASSERT_TRUE(c.result == UNIRC_OK || c.result == UNIRC_CVT_OUTPUT_TOO_SMALL) << c.result;
      pieces += c.units;
      at += c.stop;
    }
    EXPECT_EQ(pieces, whole) << hex(pieces);
  }
}

}  // namespace
