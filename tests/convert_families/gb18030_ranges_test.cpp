// The range search of GB 18030 against the upstream range records (data/upstream), on every
// basic-plane code point and every four-byte sequence of the ranges.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "convert/families/gb18030.h"

namespace {

// Expands the range records into a map from unit to four-byte sequence and compares the library's
// lookups with it in both directions. Here linear turns a sequence into its position and
// sequence_of_linear reverses that, so adding k to a range's first position gives its k-th
// sequence. The last and third bytes run through 10 and 126 values, which puts 81 30 82 30 at
// position 10.
uint32_t linear(uint32_t b1, uint32_t b2, uint32_t b3, uint32_t b4) {
  return (((b1 - 0x81) * 10 + (b2 - 0x30)) * 126 + (b3 - 0x81)) * 10 + (b4 - 0x30);
}

// Position 1260 wraps the last two bytes and carries into the second, giving 81 31 81 30.
uint32_t sequence_of_linear(uint32_t index) {
  const uint32_t b4 = index % 10 + 0x30;
  const uint32_t b3 = index / 10 % 126 + 0x81;
  const uint32_t b2 = index / 1260 % 10 + 0x30;
  const uint32_t b1 = index / 12600 + 0x81;
  return b1 << 24 | b2 << 16 | b3 << 8 | b4;
}

TEST(Gb18030Ranges, SearchAgreesWithTheRecordsOnEveryCodePoint) {
  std::ifstream in(std::string(TVU_SOURCE_DIR) + "/data/upstream/charsets/gb18030-ranges.txt");
  ASSERT_TRUE(in) << "cannot read the range records";
  std::map<uint32_t, uint32_t> sequence_of_unit;  // from the records, independently
  std::string line;
  while (std::getline(in, line)) {
    unsigned first, count, a1, a2, a3, a4, z1, z2, z3, z4;
    if (std::sscanf(line.c_str(), "{U+%x, %u, %x %x %x %x, %x %x %x %x}", &first, &count, &a1,
                    &a2, &a3, &a4, &z1, &z2, &z3, &z4) != 10)
      continue;
    // Both ends of a range are inclusive, so their distance is one less than the count.
    ASSERT_EQ(linear(z1, z2, z3, z4) - linear(a1, a2, a3, a4), count - 1);
    for (uint32_t k = 0; k < count; ++k)
      sequence_of_unit[first + k] = sequence_of_linear(linear(a1, a2, a3, a4) + k);
  }
  // Overlapping ranges or records skipped by the parser would make the map smaller than this.
  ASSERT_EQ(sequence_of_unit.size(), 39420u);
  for (uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
    const auto found = sequence_of_unit.find(unit);
    const uint32_t expected = found == sequence_of_unit.end() ? 0 : found->second;
    ASSERT_EQ(tvu::convert::gb18030_sequence_of_unit(unit), expected) << unit;
    if (expected != 0) {
      ASSERT_EQ(tvu::convert::gb18030_unit_of_sequence(expected), unit);
    }
  }
  // Sequences between and beyond the ranges belong to no unit.
  EXPECT_EQ(tvu::convert::gb18030_unit_of_sequence(0x81308130 - 1), 0u);
  // One past 84 31 A4 39, the sequence of U+FFFF.
  EXPECT_EQ(tvu::convert::gb18030_unit_of_sequence(0x8431A530), 0u);
  EXPECT_EQ(tvu::convert::gb18030_unit_of_sequence(0x90308130), 0u);
}

}  // namespace
