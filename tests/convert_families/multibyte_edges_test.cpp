// Edge cases of the double-byte and multibyte families over the shipped tables.
#include <gtest/gtest.h>

#include "conversion.h"

namespace {

constexpr char16_t lone_surrogate[] = {0xD800, 0};

struct BytesToUnits {
  int32_t charset_id;
  const char* bytes;
  int32_t result;
  const char16_t* units;
  size_t stop;
  int32_t output_size = 1024;
  bool stop_at_unmapped = false;
};

void check(const BytesToUnits& c) {
  SCOPED_TRACE(testing::Message() << "id " << c.charset_id << ": " << hex(std::string(c.bytes))
                                  << "into " << c.output_size
                                  << (c.stop_at_unmapped ? " stopping at unmapped" : ""));
  Handle handle(c.charset_id);
  ASSERT_EQ(handle.result(), UNIRC_OK);
  if (c.stop_at_unmapped) handle.stop_at_unmapped();
  Converted out = to_units(handle.get(), c.bytes, c.output_size);
  EXPECT_EQ(out.result, c.result);
  EXPECT_EQ(out.units, c.units) << hex(out.units);
  EXPECT_EQ(out.stop, c.stop);
}

struct UnitsToBytes {
  int32_t charset_id;
  const char16_t* units;
  int32_t result;
  const char* bytes;
  size_t stop;
};

void check(const UnitsToBytes& c) {
  SCOPED_TRACE(testing::Message() << "id " << c.charset_id << ": " << hex(std::u16string(c.units)));
  Handle handle(c.charset_id);
  ASSERT_EQ(handle.result(), UNIRC_OK);
  Converted out = to_bytes(handle.get(), c.units);
  EXPECT_EQ(out.result, c.result);
  EXPECT_EQ(out.bytes, c.bytes) << hex(out.bytes);
  EXPECT_EQ(out.stop, c.stop);
}

// A lead byte (or a prefix) that the end of the input cuts off is bad input, with the stop at
// the start of the character.
TEST(MultibyteEdges, CutCharacterAtTheEndOfTheInput) {
  const BytesToUnits cases[] = {
      {6, "A\x81", UNIRC_CVT_BAD_INPUT, u"A", 1},
      {10, "A\xB0", UNIRC_CVT_BAD_INPUT, u"A", 1},
      {936, "A\x81", UNIRC_CVT_BAD_INPUT, u"A", 1},
      {949, "\xB0", UNIRC_CVT_BAD_INPUT, u"", 0},
      {36, "\xB0", UNIRC_CVT_BAD_INPUT, u"", 0},
      {950, "A\xA4", UNIRC_CVT_BAD_INPUT, u"A", 1},
      {47, "A\xA4", UNIRC_CVT_BAD_INPUT, u"A", 1},
      {11, "A\x81", UNIRC_CVT_BAD_INPUT, u"A", 1},
      {50, "A\xE0", UNIRC_CVT_BAD_INPUT, u"A", 1},
      {932, "A\xF0", UNIRC_CVT_BAD_INPUT, u"A", 1},
      {7, "A\xA4", UNIRC_CVT_BAD_INPUT, u"A", 1},
      {49, "A\x8E", UNIRC_CVT_BAD_INPUT, u"A", 1},
      {7, "A\x8F\xA1", UNIRC_CVT_BAD_INPUT, u"A", 1},
      {8, "A\xA4", UNIRC_CVT_BAD_INPUT, u"A", 1},
      {9, "A\xA4", UNIRC_CVT_BAD_INPUT, u"A", 1},
      {9, "A\x8E\xA2\xA4", UNIRC_CVT_BAD_INPUT, u"A", 1},
      {48, "A\x81", UNIRC_CVT_BAD_INPUT, u"A", 1},
      {48, "\x81\x30", UNIRC_CVT_BAD_INPUT, u"", 0},
      {48, "\x81\x30\x81", UNIRC_CVT_BAD_INPUT, u"", 0},
      {300, "\x44\x5A\x44", UNIRC_CVT_BAD_INPUT, u"\u2010", 2},
      {4396, "\x44", UNIRC_CVT_BAD_INPUT, u"", 0},
      {834, "\x44", UNIRC_CVT_BAD_INPUT, u"", 0},
      {835, "\x44", UNIRC_CVT_BAD_INPUT, u"", 0},
      {837, "\x44", UNIRC_CVT_BAD_INPUT, u"", 0},
      {930, "\x0E\x44", UNIRC_CVT_BAD_INPUT, u"", 1},
  };
  for (const BytesToUnits& c : cases) check(c);
}

// A lead byte before a byte that no code of its family takes as a trail (below 0x40; for
// GB 18030 also not 0x30..0x39; after single shift 3 anything outside 0xA1..0xFE) is an
// unmapped character alone, and the byte is read again as itself: no stray lead byte hides
// a line feed or a quote. The families that refuse such a pair as bad input keep doing so.
constexpr int32_t sub = UNIRC_CVT_SUBSTITUTED;
constexpr int32_t bad = UNIRC_CVT_BAD_INPUT;
constexpr int32_t short_output = UNIRC_CVT_OUTPUT_TOO_SMALL;
constexpr int32_t sub_short = UNIRC_CVT_SUBSTITUTED_AND_SHORT;
constexpr int32_t room = 1024;
constexpr bool stop_at_unmapped = true;

const BytesToUnits lead_before_no_trail[] = {
    // The double-byte table family.
    {6, "\x81\x0A\x42", sub, u"\uFFFD\nB", 3},
    {936, "\x81\x0A\x42", sub, u"\uFFFD\nB", 3},
    {10, "\xB0\x27" "A", sub, u"\uFFFD'A", 3},
    {949, "\xB0\x22", sub, u"\uFFFD\"", 2},
    {36, "\xB0\x01", sub, u"\uFFFD\u0001", 2},
    {950, "\xA4\x3F\xA4\x40", sub, u"\uFFFD?\u4E00", 4},  // 0x40 is the lowest trail
    {47, "\xA4\x20", sub, u"\uFFFD ", 2},
    {6, "\xB1\x0A", UNIRC_OK, u"\uFF71\n", 2},  // a one-byte code, no lead byte
    // Code page 932, the user-defined area's lead bytes too.
    {932, "\x81\x27\x81\x40", sub, u"\uFFFD'\u3000", 4},
    {11, "\xF0\x39", sub, u"\uFFFD" "9", 2},
    {50, "\xE0\x0D\x0A", sub, u"\uFFFD\r\n", 3},
    // GB 18030: 0x30..0x39 start a four-byte sequence, 0x3A..0x3F start nothing.
    {48, "\x81\x0A\x42", sub, u"\uFFFD\nB", 3},
    {48, "\x81\x2F\x81\x40", sub, u"\uFFFD/\u4E02", 4},
    {48, "\x81\x3B\x81\x3F", sub, u"\uFFFD;\uFFFD?", 4},
    // EUC-JP's single shift 3 takes only EUC bytes; a full sequence is still one replacement.
    {7, "\x8F\x41\x42\x43", sub, u"\uFFFD" "ABC", 4},
    {8, "\x8F\x0A", sub, u"\uFFFD\n", 2},
    {49, "\x8F\xA1\x27", sub, u"\uFFFD'", 3},
    {7, "\x8F\x8E\xB1", sub, u"\uFFFD\uFF71", 3},
    {7, "\x8F\xA1\xA1\x27", sub, u"\uFFFD'", 4},
    // Option bit 0: the conversion stops at the lead byte, as at any unmapped code.
    {6, "A\x81\x0A", sub, u"A", 1, room, stop_at_unmapped},
    {932, "A\x81\x27", sub, u"A", 1, room, stop_at_unmapped},
    {48, "A\x81\x3B", sub, u"A", 1, room, stop_at_unmapped},
    {7, "A\x8F\x41", sub, u"A", 1, room, stop_at_unmapped},
    {7, "A\x8F\xA1\x41", sub, u"A", 1, room, stop_at_unmapped},
    // The output full right at the lead byte, and right after its replacement.
    {936, "A\x81\x0A", short_output, u"A", 1, 2},
    {932, "\x81\x0A", short_output, u"", 0, 1},
    {936, "\x81\x0A\x42", sub_short, u"\uFFFD", 1, 2},
    {48, "\x81\x0A", sub_short, u"\uFFFD", 1, 2},
    {7, "\x8F\x41", sub_short, u"\uFFFD", 1, 2},
    // The terminator after a lead byte is a cut character, with or without option bit 0.
    {6, "A\x81", bad, u"A", 1},
    {6, "\x81", bad, u"", 0, room, stop_at_unmapped},
    {48, "\x81", bad, u"", 0, room, stop_at_unmapped},
    {7, "\x8F", bad, u"", 0},
    {7, "\x8F\xA1", bad, u"", 0, room, stop_at_unmapped},
    // EUC-JP pairs, EUC-TW and the EBCDIC double-byte and mixed sets refuse such a pair.
    {7, "\xB0\x0A", bad, u"", 0},
    {9, "\xA4\x0A", bad, u"", 0},
    {9, "\x8E\x27", bad, u"", 0},
    {300, "\x44\x25", bad, u"", 0},
    {930, "\x0E\x44\x25\x0F", bad, u"", 1},
};

TEST(MultibyteEdges, LeadByteBeforeANonTrailByteStandsAlone) {
  for (const BytesToUnits& c : lead_before_no_trail) check(c);
}

// The same inside long text, where the double-byte loops convert without checking for the
// terminator and the end of the output.
TEST(MultibyteEdges, LeadByteBeforeANonTrailByteStandsAloneInLongText) {
  const std::string ascii(64, 'a');
  const std::u16string ascii_units(64, u'a');
  const std::string bytes = ascii + "\x81\x0A\x42" + ascii;
  const std::u16string units = ascii_units + u"\uFFFD\nB" + ascii_units;
  for (int32_t id : {6, 10, 936, 949, 36, 950, 47, 11, 50, 932, 48}) {
    SCOPED_TRACE(id);
    Handle handle(id);
    ASSERT_EQ(handle.result(), UNIRC_OK);
    const Converted out = to_units(handle.get(), bytes);
    EXPECT_EQ(out.result, sub);
    EXPECT_EQ(out.units, units) << hex(out.units);
    EXPECT_EQ(out.stop, bytes.size());
  }
}

TEST(MultibyteEdges, DoubleByteTableFamily) {
  const BytesToUnits to[] = {
      {6, "\x81\x40\xB1\x7F", UNIRC_OK, u"\u3000\uFF71\u007F", 4},
      // Under Shift-JIS 0xA0..0xDF are one-byte codes; elsewhere 0xB1 leads a pair.
      {10, "\xB0\xA1", UNIRC_OK, u"\u554A", 2},
      {36, "\xB0\xA1", UNIRC_OK, u"\uAC00", 2},
      {950, "\xA4\x40\x80", UNIRC_CVT_SUBSTITUTED, u"\u4E00\uFFFD", 3},
      {936, "\x80", UNIRC_OK, u"\u20AC", 1},
  };
  for (const BytesToUnits& c : to) check(c);
  const UnitsToBytes from[] = {
      {6, u"a\u3000\uFF71", UNIRC_OK, "a\x81\x40\xB1", 3},
      {949, u"\uAC00\u0E01", UNIRC_CVT_SUBSTITUTED, "\xB0\xA1\xAF\xFE", 2},
      {950, u"\u4E00\uFFFF", UNIRC_CVT_BAD_INPUT, "\xA4\x40", 1},
  };
  for (const UnitsToBytes& c : from) check(c);
}

TEST(MultibyteEdges, CodePage932UserDefinedArea) {
  const UnitsToBytes from[] = {
      {932, u"\uE000", UNIRC_OK, "\xF0\x40", 1},
      {932, u"\uE03F", UNIRC_OK, "\xF0\x80", 1},
      {11, u"\uE757", UNIRC_OK, "\xF9\xFC", 1},
      {932, u"\u00A5\u203E", UNIRC_OK, "\x5C\x7E", 2},
  };
  for (const UnitsToBytes& c : from) check(c);
  const BytesToUnits to[] = {
      {932, "\xF0\x40\xF0\x80", UNIRC_OK, u"\uE000\uE03F", 4},
      {932, "\x5C\x7E", UNIRC_OK, u"\u00A5\u203E", 2},
      {11, "\x5C", UNIRC_OK, u"\\", 1},
  };
  for (const BytesToUnits& c : to) check(c);
}

TEST(MultibyteEdges, EucJp) {
  Handle shift_jis(6);
  const std::u16string ideographic_space = to_units(shift_jis.get(), "\x81\x40").units;
  const BytesToUnits to[] = {
      {7, "\xA1\xA1", UNIRC_OK, ideographic_space.c_str(), 2},
      {7, "\xB0\xA1\x8E\xB1", UNIRC_OK, u"\u4E9C\uFF71", 4},
      {49, "\x8F\xA1\xA1" "A", UNIRC_CVT_SUBSTITUTED, u"\uFFFDA", 4},
      {8, "\x8E\xB1", UNIRC_CVT_BAD_INPUT, u"", 0},
      {7, "A\x80", UNIRC_CVT_BAD_INPUT, u"A", 1},
      // Only EUC bytes may follow a lead byte, only katakana a single shift 2.
      {7, "\xB0\x41", UNIRC_CVT_BAD_INPUT, u"", 0},
      {7, "\x8E\x41", UNIRC_CVT_BAD_INPUT, u"", 0},
  };
  for (const BytesToUnits& c : to) check(c);
  const UnitsToBytes from[] = {
      {7, u"\u3000\u4E9C\uFF71", UNIRC_OK, "\xA1\xA1\xB0\xA1\x8E\xB1", 3},
      {8, u"\uFF71", UNIRC_CVT_SUBSTITUTED, "\xFC\xFC", 1},
      // The table's FA4A (Roman numeral one) is written as the row-13 code 8754; the other
      // codes from FA40 on have no EUC form.
      {7, u"\u2160", UNIRC_OK, "\xAD\xB5", 1},
      {7, u"\u2170", UNIRC_CVT_SUBSTITUTED, "\xFC\xFC", 1},
      {49, u"\uE000", UNIRC_CVT_SUBSTITUTED, "\xFC\xFC", 1},
  };
  for (const UnitsToBytes& c : from) check(c);
}

TEST(MultibyteEdges, EucTw) {
  const BytesToUnits to[] = {
      {9, "\xC4\xA1", UNIRC_OK, u"\u4E00", 2},
      {9, "\x8E\xA2\xA1\xA1", UNIRC_OK, u"\u4E42", 4},
      {9, "\x8E\xAE\xA1\xA1", UNIRC_CVT_SUBSTITUTED, u"\uFFFD", 4},
      {9, "\x8E\xA3\xA1\xA1", UNIRC_CVT_BAD_INPUT, u"", 0},
      {9, "\xA4\x41", UNIRC_CVT_BAD_INPUT, u"", 0},
      {9, "\x80" "A", UNIRC_CVT_SUBSTITUTED, u"\uFFFDA", 2},
  };
  for (const BytesToUnits& c : to) check(c);
  const UnitsToBytes from[] = {
      {9, u"\u4E00\u4E42", UNIRC_OK, "\xC4\xA1\x8E\xA2\xA1\xA1", 2},
  };
  for (const UnitsToBytes& c : from) check(c);
}

TEST(MultibyteEdges, Gb18030) {
  const UnitsToBytes from[] = {
      {48, u"\u0080", UNIRC_OK, "\x81\x30\x81\x30", 1},
      {48, u"\u00A3", UNIRC_OK, "\x81\x30\x84\x35", 1},
      {48, u"\u00A4\u00A5", UNIRC_OK, "\xA1\xE8\x81\x30\x84\x36", 2},
      {48, u"\uFFFD", UNIRC_OK, "\x84\x31\xA4\x37", 1},
      {48, lone_surrogate, UNIRC_CVT_SUBSTITUTED, "\xFC\xFC", 1},
      {48, u"\uFFFE", UNIRC_CVT_BAD_INPUT, "", 0},
  };
  for (const UnitsToBytes& c : from) check(c);
  const BytesToUnits to[] = {
      {48, "\x84\x31\xA4\x39", UNIRC_OK, u"\uFFFF", 4},
      {48, "\x81\x30\x81\x30\xB0\xA1", UNIRC_OK, u"\u0080\u554A", 6},
      {48, "\x81\x30\x20\x30", UNIRC_CVT_BAD_INPUT, u"", 0},
      {48, "\x81\x30\x81\x20", UNIRC_CVT_BAD_INPUT, u"", 0},
      {48, "A\x80", UNIRC_CVT_BAD_INPUT, u"A", 1},
      {48, "A\xFF", UNIRC_CVT_BAD_INPUT, u"A", 1},
  };
  for (const BytesToUnits& c : to) check(c);
}

// The supplementary planes follow the linear mapping from 90 30 81 30 (U+10000) to
// E3 32 9A 35 (U+10FFFF), each byte carrying into the one before it; a sequence beyond it,
// or in the gap after the basic plane's ranges, is unmapped.
TEST(MultibyteEdges, Gb18030SupplementaryPlanes) {
  const struct {
    const char16_t* units;
    const char* bytes;
  } both_ways[] = {
      {u"\U00010000", "\x90\x30\x81\x30"},
      {u"\U00010009", "\x90\x30\x81\x39"},
      {u"\U0001000A", "\x90\x30\x82\x30"},
      {u"\U000104EB", "\x90\x30\xFE\x39"},
      {u"\U000104EC", "\x90\x31\x81\x30"},
      {u"\U00013137", "\x90\x39\xFE\x39"},
      {u"\U00013138", "\x91\x30\x81\x30"},
      {u"\U0001F600", "\x94\x39\xFC\x36"},
      {u"\U0010FFFF", "\xE3\x32\x9A\x35"},
      {u"A\U00020000\u554A", "A\x95\x32\x82\x36\xB0\xA1"},
  };
  for (const auto& c : both_ways) {
    const size_t length = std::u16string(c.units).size();
    check(UnitsToBytes{48, c.units, UNIRC_OK, c.bytes, length});
    check(BytesToUnits{48, c.bytes, UNIRC_OK, c.units, std::string(c.bytes).size()});
  }
  const BytesToUnits unmapped[] = {
      {48, "\xE3\x32\x9A\x36", UNIRC_CVT_SUBSTITUTED, u"\uFFFD", 4},
      {48, "\xFE\x39\xFE\x39", UNIRC_CVT_SUBSTITUTED, u"\uFFFD", 4},
      {48, "\x8F\x39\xFE\x39", UNIRC_CVT_SUBSTITUTED, u"\uFFFD", 4},
      {48, "\x84\x31\xA5\x30", UNIRC_CVT_SUBSTITUTED, u"\uFFFD", 4},
      // A pair needs two units of room before the terminator.
      {48, "A\x90\x30\x81\x30", UNIRC_CVT_OUTPUT_TOO_SMALL, u"A", 1, 3},
      {48, "\x90\x30\x81\x30", UNIRC_OK, u"\U00010000", 4, 3, true},
  };
  for (const BytesToUnits& c : unmapped) check(c);
  // Surrogates that make no pair stay units of their own, each substituted.
  const UnitsToBytes lone[] = {
      {48, u"\xDC00\xD800", UNIRC_CVT_SUBSTITUTED, "\xFC\xFC\xFC\xFC", 2},
      {48, u"\xD800" "A", UNIRC_CVT_SUBSTITUTED, "\xFC\xFC" "A", 2},
      {48, u"\xDBFF\xDBFF\xDFFF", UNIRC_CVT_SUBSTITUTED, "\xFC\xFC\xE3\x32\x9A\x35", 3},
  };
  for (const UnitsToBytes& c : lone) check(c);
}

// A full output stops before the whole pair, never between its units.
TEST(MultibyteEdges, Gb18030PairNeedsRoomForItsFourBytes) {
  Handle handle(48);
  ASSERT_EQ(handle.result(), UNIRC_OK);
  const Converted c = to_bytes(handle.get(), u"A\U00010000", 5);
  EXPECT_EQ(c.result, UNIRC_CVT_OUTPUT_TOO_SMALL);
  EXPECT_EQ(c.bytes, "A");
  EXPECT_EQ(c.stop, 1u);
  handle.stop_at_unmapped();
  EXPECT_EQ(to_bytes(handle.get(), u"\U00010000", 5).result, UNIRC_OK);
}

TEST(MultibyteEdges, EbcdicDoubleByte) {
  const BytesToUnits to[] = {
      {300, "\x41\x3F", UNIRC_CVT_BAD_INPUT, u"", 0},
      {300, "\x44\x5A\x69\x41\x7F\xFE", UNIRC_OK, u"\u2010\uE000\uF111", 6},
      {4396, "\x7F\xFE", UNIRC_OK, u"\uF111", 2},
      {834, "\x7F\xFE", UNIRC_CVT_SUBSTITUTED, u"\uFFFD", 2},
      {300, "\x44\x5A\x3F\x41", UNIRC_CVT_BAD_INPUT, u"\u2010", 2},
  };
  for (const BytesToUnits& c : to) check(c);
  const UnitsToBytes from[] = {
      {300, u"\u2010\uE000\uF111", UNIRC_OK, "\x44\x5A\x69\x41\x7F\xFE", 3},
      {4396, u"\uE757\uE758", UNIRC_CVT_SUBSTITUTED, "\x72\xEA\xFE\xFE", 2},
      {834, u"A", UNIRC_CVT_SUBSTITUTED, "\xFE\xFE", 1},
  };
  for (const UnitsToBytes& c : from) check(c);
}

TEST(MultibyteEdges, OptionBitZeroStopsBeforeTheCharacter) {
  for (int32_t id : {6, 932, 7, 9, 48, 300, 950}) {
    SCOPED_TRACE(id);
    Handle handle(id);
    handle.stop_at_unmapped();
    Converted c = to_bytes(handle.get(), std::u16string({u'\u3000', lone_surrogate[0], u'B'}));
    EXPECT_EQ(c.result, UNIRC_CVT_SUBSTITUTED);
    EXPECT_EQ(c.stop, 1u);
    EXPECT_EQ(c.bytes.size(), 2u);
  }
}

// With the output full before an unmapped character, the double-byte EBCDIC sets, whose every
// code is a pair, stop for the room; the sets of codes of several lengths look the character
// up first and stop for it.
TEST(MultibyteEdges, FullOutputOrOptionBitZeroFirst) {
  const struct {
    int32_t charset_id;
    int32_t result;
  } cases[] = {
      {6, UNIRC_CVT_SUBSTITUTED},    {932, UNIRC_CVT_SUBSTITUTED},
      {7, UNIRC_CVT_SUBSTITUTED},    {9, UNIRC_CVT_SUBSTITUTED},
      {48, UNIRC_CVT_SUBSTITUTED},   {300, UNIRC_CVT_OUTPUT_TOO_SMALL},
      {834, UNIRC_CVT_OUTPUT_TOO_SMALL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.charset_id);
    Handle handle(c.charset_id);
    handle.stop_at_unmapped();
    const Converted out = to_bytes(handle.get(), std::u16string({u'\u3000', lone_surrogate[0]}), 3);
    EXPECT_EQ(out.result, c.result);
    EXPECT_EQ(out.stop, 1u);
    EXPECT_EQ(out.bytes.size(), 2u);
  }
}

}  // namespace
