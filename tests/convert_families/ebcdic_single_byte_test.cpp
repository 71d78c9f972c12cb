// The built-in single-byte EBCDIC converters.
#include <gtest/gtest.h>

#include "conversion.h"

namespace {

// Checks several single-byte EBCDIC sets in both directions, including input they cannot map and
// outputs that are too small. Each test opens a handle by numeric id and passes it to to_units or
// to_bytes, which report a result code, the output and the stop position in input elements.
// Calling stop_at_unmapped switches that same handle from replacing to stopping, so the replacing
// cases have to run first.
struct ByteUnit {
  int32_t charset_id;
  char byte;
  char16_t unit;
};

// The control table is shared, except that 1047 exchanges the targets of 0x15 and 0x25.
TEST(EbcdicSingleByte, ControlsFollowTheSetsControlTable) {
  const ByteUnit cases[] = {
      {1047, '\x15', u'\x000A'}, {1047, '\x25', u'\x0085'}, {875, '\x15', u'\x0085'},
      {875, '\x25', u'\x000A'},  {290, '\x25', u'\x000A'},  {870, '\x04', u'\x009C'},
      {1047, '\x3F', u'\x001A'}, {420, '\x07', u'\x007F'},
  };
  for (const ByteUnit& c : cases) {
    SCOPED_TRACE(c.charset_id);
    Handle handle(c.charset_id);
    ASSERT_EQ(handle.result(), UNIRC_OK);
    Converted units = to_units(handle.get(), std::string(1, c.byte));
    EXPECT_EQ(units.result, UNIRC_OK);
    EXPECT_EQ(units.units, std::u16string(1, c.unit));
    Converted bytes = to_bytes(handle.get(), std::u16string(1, c.unit));
    EXPECT_EQ(bytes.result, UNIRC_OK);
    EXPECT_EQ(bytes.bytes, std::string(1, c.byte));
  }
}

TEST(EbcdicSingleByte, GreekMiddleDotAndItsTwoSources) {
  Handle greek(875);
  EXPECT_EQ(to_units(greek.get(), "\xDD").units, u"\u00B7");
  // Two units share byte 0xDD, but the byte decodes only to U+00B7, so U+0387 does not survive a
  // round trip.
  EXPECT_EQ(to_bytes(greek.get(), u"\u00B7\u0387").bytes, "\xDD\xDD");
}

TEST(EbcdicSingleByte, UnmappedBytesAreReplacedOrStopTheConversion) {
  Handle greek(875);
  for (char byte : {'\xDC', '\xE1', '\xEC', '\xED', '\xFC', '\xFD'}) {
    // The unmapped byte sits between A and B, so the output shows that conversion goes on after
    // the replacement and consumes all three bytes.
    Converted c = to_units(greek.get(), std::string("\xC1") + byte + "\xC2");
    EXPECT_EQ(c.result, UNIRC_CVT_SUBSTITUTED) << hex(std::string(1, byte));
    EXPECT_EQ(c.units, u"A\uFFFDB");
    EXPECT_EQ(c.stop, 3u);
  }
  greek.stop_at_unmapped();
  Converted c = to_units(greek.get(), "\xC1\xDC\xC2");
  EXPECT_EQ(c.result, UNIRC_CVT_SUBSTITUTED);
  EXPECT_EQ(c.units, u"A");
  EXPECT_EQ(c.stop, 1u);
}

TEST(EbcdicSingleByte, UnmappedUnitsGetTheSubstitutionByteOrStop) {
  Handle latin(1047);
  // U+FFFF is replaced by 0x3F just like U+0100; here it does not end the conversion as bad input.
  Converted c = to_bytes(latin.get(), u"A\u0100B\uFFFF");
  EXPECT_EQ(c.result, UNIRC_CVT_SUBSTITUTED);
  EXPECT_EQ(c.bytes, "\xC1\x3F\xC2\x3F");
  latin.stop_at_unmapped();
  c = to_bytes(latin.get(), u"A\u0100B");
  EXPECT_EQ(c.result, UNIRC_CVT_SUBSTITUTED);
  EXPECT_EQ(c.bytes, "\xC1");
  EXPECT_EQ(c.stop, 1u);
}

// Units outside a set's coverage are unmapped even where the to-Unicode side has them.
TEST(EbcdicSingleByte, FromUnicodeIsCutToTheCoverage) {
  Handle katakana(290);
  EXPECT_EQ(to_units(katakana.get(), "\xA1").units, u"\u203E");
  EXPECT_EQ(to_bytes(katakana.get(), u"\u00AF").bytes, "\xA1");
  // Byte 0xA1 decodes to U+203E, yet only U+00AF encodes to 0xA1, so U+203E becomes 0x3F.
  Converted c = to_bytes(katakana.get(), u"\u203E\uFF71");
  EXPECT_EQ(c.result, UNIRC_CVT_SUBSTITUTED);
  EXPECT_EQ(c.bytes, "\x3F\x81");
}

// The sets that map every byte give every byte back.
TEST(EbcdicSingleByte, FullSetsRoundTripEveryByte) {
  for (int32_t id : {870, 1047}) {
    Handle handle(id);
    std::string all;
    // Starts at 1 because a zero byte is the input terminator.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    Converted units = to_units(handle.get(), all);
    ASSERT_EQ(units.result, UNIRC_OK) << id;
    Converted bytes = to_bytes(handle.get(), units.units);
    EXPECT_EQ(bytes.result, UNIRC_OK) << id;
    EXPECT_EQ(bytes.bytes, all) << id;
  }
}

TEST(EbcdicSingleByte, OutputFullStopsAtTheLastWholeCharacter) {
  Handle handle(1047);
  for (int32_t size = 1; size <= 5; ++size) {
    Converted bytes = to_bytes(handle.get(), u"ABC", size);
    Converted units = to_units(handle.get(), "\xC1\xC2\xC3", size);
    // The size includes the terminator, so size - 1 characters fit, capped at the three available.
    // Size 3 gives two characters, a stop of 2 and the too-small result; sizes 4 and 5 both hold
    // everything.
    const size_t fits = static_cast<size_t>(size - 1) < 3 ? static_cast<size_t>(size - 1) : 3;
    const int32_t expected = fits < 3 ? UNIRC_CVT_OUTPUT_TOO_SMALL : UNIRC_OK;
    EXPECT_EQ(bytes.result, expected) << size;
    EXPECT_EQ(bytes.bytes, std::string("\xC1\xC2\xC3", fits));
    EXPECT_EQ(bytes.stop, fits);
    EXPECT_EQ(units.result, expected) << size;
    EXPECT_EQ(units.units, std::u16string(u"ABC", fits));
  }
}

}  // namespace
