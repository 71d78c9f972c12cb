// Compact compression: where runs start and end, the room rules, compression in place, and
// every result of the expander.
#include <gtest/gtest.h>

#include <string>

#include "compress/compression_support.h"

namespace {

// Checks the compact form from both sides: rows of input, room, expected result, output and stop
// go through the compressors and the expander. In that form a run is this marker, a header whose
// high byte is shared by the run's characters and whose low byte counts them, then their low bytes
// packed two to a unit, first character in the upper half. Other characters stand as literals, and
// a zero unit ends the string. The two compressors share one table, so they are held to the same
// output.
constexpr unichar marker = 0xFFFF;

// Header 0x0007 means high byte 0x00 and seven characters. The odd seventh, 0x67, leaves the lower
// half of its unit zero, and the final 0x0000 is the string's terminator.
const Units abcdefg_compressed = {marker, 0x0007, 0x6162, 0x6364, 0x6566, 0x6700, 0x0000};

// 300 letters "a": a run of 255 and a run of the 45 left.
Units three_hundred_a() { return terminated(Units(300, 'a')); }
// The 156 units of the form: 2 + 128 for the run of 255, 2 + 23 for the run of 45, and the
// terminator.
Units three_hundred_a_compressed() {
  Units units = {marker, 0x00FF};
  units.insert(units.end(), 127, 0x6161);
  // 255 is odd, so after 127 full pairs the last letter takes a unit of its own; the second run
  // then needs a fresh marker and header.
  units.push_back(0x6100);
  units.insert(units.end(), {marker, 0x002D});
  units.insert(units.end(), 22, 0x6161);
  units.insert(units.end(), {0x6100, 0x0000});
  return units;
}

struct CompressRow {
  const char* what;
  Units in;  // terminated
  // In units, terminator included.
  int32_t out_size;
  // Units written with the terminator counted, or the failure code.
  int32_t result;
  Units out;  // terminated: on failure the form of the input before the stop
  // Index into the input: the terminator on success, else the first character that is not in the
  // output. A run that does not fit is given up whole, so its row stops at the run's first
  // character.
  ptrdiff_t stop;
};

// Success rows must give the whole form with its terminator, because the in-place test compares
// exactly `result` units with it. Six letters become a run before U+0400, taking 5 units instead
// of 6, yet stay literals before the terminator.
std::vector<CompressRow> compress_rows() {
  return {
      {"empty", terminated(u""), 1, 1, {0}, 0},
      {"a run of seven", terminated(u"abcdefg"), 16, 7, abcdefg_compressed, 7},
      {"six units that end the string stay literals", terminated(u"abcdef"), 16, 7,
       terminated(u"abcdef"), 6},
      {"a run of six before another high byte", terminated(u"abcdef\u0400"), 16, 7,
       {marker, 0x0006, 0x6162, 0x6364, 0x6566, 0x0400, 0}, 7},
      {"units before a change of high byte are literals", terminated(u"ab\u0400cdefghi"), 16, 10,
       {0x61, 0x62, 0x0400, marker, 0x0007, 0x6364, 0x6566, 0x6768, 0x6900, 0}, 10},
      {"a run of hiragana", terminated(u"\u3042\u3044\u3046\u3048\u304A\u304B\u304D"), 16, 7,
       {marker, 0x3007, 0x4244, 0x4648, 0x4A4B, 0x4D00, 0}, 7},
      {"runs hold 255 characters at most", three_hundred_a(), 400, 156,
       three_hundred_a_compressed(), 300},
      {"exactly the room", terminated(u"abcdefg"), 7, 7, abcdefg_compressed, 7},
      {"a run's last unit does not fit", terminated(u"abcdefg"), 6, UNICMPRS_FAILED, {0}, 0},
      {"a run does not start without five free units", terminated(u"\u0400abcdefg"), 6,
       UNICMPRS_FAILED, {0x0400, 0}, 1},
      {"a literal does not fit", terminated(u"abc"), 3, UNICMPRS_FAILED, terminated(u"ab"), 2},
      {"the terminator always has its unit", terminated(u"abc"), 4, 4, terminated(u"abc"), 3},
  };
}

TEST(CompactCompress, RunsLiteralsAndRoom) {
  for (const CompressRow& row : compress_rows()) {
    SCOPED_TRACE(row.what);
    Guarded<unichar> out(row.out_size);
    const unichar* stop = nullptr;
    const int32_t result = unicmprs_strCompress(out.data(), row.out_size, row.in.data(), &stop);
    EXPECT_EQ(result, row.result);
    EXPECT_TRUE(out.guard_intact());
    // Only as many units as the row lists are compared. On failure this includes the terminator,
    // so the shortened output must still be a closed string.
    EXPECT_EQ(out.prefix(row.out.size()), row.out);
    EXPECT_EQ(stop - row.in.data(), row.stop);
  }
}

TEST(CompactCompress, InPlaceMakesTheSameForm) {
  for (const CompressRow& row : compress_rows()) {
    // The failing rows fail for lack of room, and the in-place call takes no size, so their
    // results do not apply to it.
    if (row.result < 0) continue;
    SCOPED_TRACE(row.what);
    Units string = row.in;
    unichar* stop = nullptr;
    EXPECT_EQ(unicmprs_strCompressInPlace(string.data(), &stop), row.result);
    // The vector keeps its input length after compression, so only the first `result` units are
    // the new string.
    EXPECT_EQ(Units(string.begin(), string.begin() + row.result), row.out);
    // Here the stop points into the rewritten string, at its new terminator, and not at the
    // input's end as in the buffer call. For "abcdefg" that is index 6, not 7.
    EXPECT_EQ(stop - string.data(), row.result - 1);
  }
}

TEST(CompactCompress, MarkerInTheInputFailsBeforeAnythingIsWritten) {
  for (const std::u16string& text : {std::u16string(u"\uFFFF"), std::u16string(u"abcdefgh\uFFFF"),
                                     std::u16string(u"ab\uFFFFcdefgh")}) {
    const Units in = terminated(text);
    const ptrdiff_t at = static_cast<ptrdiff_t>(text.find(u'\uFFFF'));
    Guarded<unichar> out(64);
    const unichar* stop = nullptr;
    EXPECT_EQ(unicmprs_strCompress(out.data(), 64, in.data(), &stop), UNICMPRS_FAILED);
    EXPECT_EQ(stop - in.data(), at);
    // Limit 0 covers the whole buffer and its guard. With "abcdefgh" ahead of the marker there is
    // a run ready to be written, so a compressor that wrote as it read would fail here.
    EXPECT_TRUE(out.untouched_from(0));

    Units string = in;
    unichar* in_place_stop = nullptr;
    EXPECT_EQ(unicmprs_strCompressInPlace(string.data(), &in_place_stop), UNICMPRS_FAILED);
    EXPECT_EQ(in_place_stop - string.data(), at);
    // The whole vector is compared, terminator included: a failed call leaves the caller's string
    // as it was.
    EXPECT_EQ(string, in);
  }
}

TEST(CompactExpand, EveryResult) {
  const struct {
    const char* what;
    Units in;  // compressed, terminated
    int32_t out_size;
    // On success the characters written plus the terminator, so seven letters give 8.
    int32_t result;
    Units units;  // written before the terminator
    // Index into the compressed input. Within a run it is the packed unit being unpacked: with
    // room for "abc" only, the stop is 3, the unit 0x6364 that holds both "c" and "d".
    ptrdiff_t stop;
  } rows[] = {
      {"empty", {0}, 1, 1, {}, 0},
      {"a run", abcdefg_compressed, 16, 8, terminated(u"abcdefg"), 6},
      {"literals and runs", {0x61, marker, 0x3006, 0x4244, 0x4648, 0x4A4B, 0x0400, 0}, 16, 9,
       {0x61, 0x3042, 0x3044, 0x3046, 0x3048, 0x304A, 0x304B, 0x0400}, 7},
      {"exactly the room", abcdefg_compressed, 8, 8, terminated(u"abcdefg"), 6},
      {"full inside a packed unit", abcdefg_compressed, 4, UNICMPRS_OUTPUT_FULL,
       terminated(u"abc"), 3},
      {"one unit: only the terminator", abcdefg_compressed, 1, UNICMPRS_OUTPUT_FULL, {}, 2},
      {"one unit, a literal", {0x41, 0}, 1, UNICMPRS_OUTPUT_FULL, {}, 0},
      {"no output at all", {0x41, 0}, 0, UNICMPRS_OUTPUT_FULL, {}, 0},
      {"a header of count 0 yields nothing", {marker, 0x4E00, 0x41, 0}, 8, 2, utf16('A'), 3},
      {"the half unit's low byte is not read", {marker, 0x0001, 0x61FF, 0}, 8, 2, utf16('a'), 3},
      {"a packed 0x0000 of another high byte is two characters", {marker, 0x3002, 0x0000, 0}, 8, 3,
       utf16({0x3000, 0x3000}), 3},
      {"a run that yields 0xFFFF", {marker, 0xFF02, 0xFFFF, 0}, 8, UNICMPRS_BAD_CHARACTER, {}, 2},
      {"a run that yields 0xFFFF after another", {marker, 0xFF02, 0x61FF, 0}, 8,
       UNICMPRS_BAD_CHARACTER, utf16(0xFF61), 2},
      {"a run that yields U+0000", {marker, 0x0002, 0x6100, 0}, 8, UNICMPRS_BAD_CHARACTER,
       utf16('a'), 2},
      // Strings cut inside a run: the terminator stands where the header or a packed unit of
      // high byte 0 should be, and nothing after it is read.
      {"the terminator as the header", {0x61, marker, 0}, 8, UNICMPRS_TRUNCATED, utf16('a'), 2},
      {"the terminator as a packed unit", {marker, 0x0007, 0x6162, 0}, 8, UNICMPRS_TRUNCATED,
       utf16({'a', 'b'}), 3},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const Outcome<unichar> o = compact_expand(row.in, row.out_size);
    EXPECT_EQ(o.result, row.result);
    // Rows may list their units with or without a closing zero; the helper drops one if present,
    // since the outcome's output ends before the terminator.
    EXPECT_EQ(o.output, without_terminator(row.units));
    EXPECT_EQ(o.stop, row.stop);
    // The length call has no room limit, so it matches the units written except where the output
    // filled up. It also matches on bad or cut input: a run cut after "ab" gives 3.
    if (row.result != UNICMPRS_OUTPUT_FULL) {
      EXPECT_EQ(unicmprs_strLength(row.in.data()),
                static_cast<int32_t>(without_terminator(row.units).size()) + 1);
    }
  }
}

TEST(CompactExpand, LengthAndRecognition) {
  EXPECT_EQ(unicmprs_strLength(abcdefg_compressed.data()), 8);
  EXPECT_EQ(unicmprs_strLength(three_hundred_a_compressed().data()), 301);
  EXPECT_EQ(unicmprs_strIsCompressed(abcdefg_compressed.data()), 1);
  EXPECT_EQ(unicmprs_strIsCompressed(terminated(u"abcdefg").data()), 0);
  EXPECT_EQ(unicmprs_strIsCompressed(terminated(u"").data()), 0);
  // The search must end at the first zero unit; a marker beyond it is not part of the string.
  const Units marker_after_terminator = {0x61, 0, marker, 0};
  EXPECT_EQ(unicmprs_strIsCompressed(marker_after_terminator.data()), 0);
}

}  // namespace
