// A full output stops every family at a character boundary: the output is always the
// conversion of the longest prefix of the input that fits, and never a cut character.
#include <gtest/gtest.h>

#include "conversion.h"

namespace {

struct Sample {
  int32_t charset_id;
  const char* bytes;  // a text with one-, two- and (where the set has them) four-byte forms
  bool stateful;
};

const Sample samples[] = {
    {6, "a\x81\x40" "b\xB1\x88\x9F\xF0\x40" "c", false},
    {932, "a\x81\x40\xB1\x5C\xF0\x80" "c", false},
    {11, "a\x81\x40\xB1\xF9\xFC", false},
    {50, "\x88\x9F" "a\x81\x40", false},
    {7, "a\xA1\xA1\x8E\xB1" "b\xB0\xA1", false},
    {49, "\xB0\xA1\x8E\xB1", false},
    {8, "a\xA1\xA1" "b\xB0\xA1", false},
    {9, "a\xC4\xA1\x8E\xA2\xA1\xA1" "b\xA1\xA1", false},
    {10, "a\xB0\xA1" "b\xA1\xA1", false},
    {936, "a\xB0\xA1\x80" "b", false},
    {949, "a\xB0\xA1" "b", false},
    {36, "\xB0\xA1" "a", false},
    {950, "a\xA4\x40" "b", false},
    {47, "\xA4\x40" "a", false},
    {48, "a\x81\x30\x81\x30\xB0\xA1\x81\x30\x84\x36" "b\x84\x31\xA4\x37", false},
    {300, "\x40\x40\x44\x5A\x69\x41", false},
    {4396, "\x44\x5A\x72\xEA", false},
    {834, "\x40\x40\x43\x4C\x5A\xE0", false},
    {835, "\x40\x40\x42\xC9\x57\xB6", false},
    {837, "\x40\x40\x42\xC7\x54\xBE", false},
    {930, "\xC1\x0E\x44\x5A\x44\x5A\x0F\xC2\x0E\x69\x41\x0F\xC3", true},
    {939, "\x0E\x44\x5A\x0F\xC1\xC2\x0E\x44\x5A\x0F", true},
    {933, "\xC1\x0E\x40\x40\x43\x4C\x0F\xC2", true},
    {935, "\x0E\x42\xC7\x0F\xC1", true},
    {937, "\x4A\x0E\x42\xC9\x0F", true},
    {1047, "\xC1\xC2\x15\x25", false},
};

class OutputRoomTest : public testing::TestWithParam<Sample> {};

TEST_P(OutputRoomTest, FromUnicodeKeepsWholeCharacters) {
  Handle handle(GetParam().charset_id);
  ASSERT_EQ(handle.result(), UNIRC_OK);
  const Converted text = to_units(handle.get(), GetParam().bytes);
  ASSERT_EQ(text.result, UNIRC_OK);
  ASSERT_EQ(to_bytes(handle.get(), text.units).bytes, GetParam().bytes);

  // The conversion of every prefix, with room to spare.
  std::vector<std::string> prefix;
  for (size_t k = 0; k <= text.units.size(); ++k)
    prefix.push_back(to_bytes(handle.get(), text.units.substr(0, k)).bytes);

  const size_t whole = prefix.back().size();
  for (int32_t size = 1; size <= static_cast<int32_t>(whole) + 1; ++size) {
    SCOPED_TRACE(size);
    size_t k = 0;
    while (k < text.units.size() && prefix[k + 1].size() <= static_cast<size_t>(size - 1)) ++k;
    const Converted c = to_bytes(handle.get(), text.units, size);
    EXPECT_EQ(c.result, k < text.units.size() ? UNIRC_CVT_OUTPUT_TOO_SMALL : UNIRC_OK);
    EXPECT_EQ(c.bytes, prefix[k]) << hex(c.bytes);
    EXPECT_EQ(c.stop, k);
  }
}

TEST_P(OutputRoomTest, ToUnicodeStopsAtACharacterBoundary) {
  Handle handle(GetParam().charset_id);
  ASSERT_EQ(handle.result(), UNIRC_OK);
  const std::string bytes = GetParam().bytes;
  const Converted text = to_units(handle.get(), bytes);
  ASSERT_EQ(text.result, UNIRC_OK);
  const size_t n = text.units.size();
  // Shift-out at the very start: a stop inside that run cannot go back before it.
  const size_t first_run_end = bytes[0] == '\x0E' ? bytes.find('\x0F') : 0;
  for (int32_t size = 1; size <= static_cast<int32_t>(n) + 1; ++size) {
    SCOPED_TRACE(size);
    const size_t k = static_cast<size_t>(size - 1) < n ? static_cast<size_t>(size - 1) : n;
    const Converted c = to_units(handle.get(), bytes, size);
    EXPECT_EQ(c.result, k < n ? UNIRC_CVT_OUTPUT_TOO_SMALL : UNIRC_OK);
    if (k == n) {
      EXPECT_EQ(c.units, text.units);
      EXPECT_EQ(c.stop, bytes.size());
      continue;
    }
    // A stateful set may stop before the double-byte run it is in, so that the next piece
    // starts in single-byte mode; the others stop as late as the output allows.
    const size_t got = c.units.size();
    EXPECT_EQ(c.units, text.units.substr(0, got));
    if (!GetParam().stateful) {
      EXPECT_EQ(got, k);
    }
    if (GetParam().stateful && c.stop < first_run_end) continue;
    // The rest of the input converts on its own to the rest of the text.
    const Converted rest = to_units(handle.get(), bytes.substr(c.stop));
    EXPECT_EQ(rest.units, text.units.substr(got)) << "stop " << c.stop;
  }
}

INSTANTIATE_TEST_SUITE_P(Families, OutputRoomTest, testing::ValuesIn(samples),
                         [](const testing::TestParamInfo<Sample>& param_info) {
                           return "id" + std::to_string(param_info.param.charset_id);
                         });

}  // namespace
