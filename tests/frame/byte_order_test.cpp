/*
 * Checks the byte swaps, the big-endian loads and stores and the reported library version against
 * fixed values. Buffers are compared byte by byte, so the expected results do not depend on the
 * byte order of the machine. The swaps work in place, and some steps start from the bytes an
 * earlier step left.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/byte_swap.h"
#include "talvekuni.h"

namespace {

TEST(ByteOrder, SwapsReverseBytesAndTwiceRestore) {
  unsigned char shorts[2] = {0x12, 0x34};
  i18nswap_SwapOneShort(shorts);
  EXPECT_EQ(shorts[0], 0x34);
  EXPECT_EQ(shorts[1], 0x12);
  i18nswap_SwapOneShort(shorts);
  EXPECT_EQ(shorts[0], 0x12);

  unsigned char longs[4] = {1, 2, 3, 4};
  i18nswap_SwapOneLong(longs);
  const unsigned char reversed[4] = {4, 3, 2, 1};
  EXPECT_EQ(std::memcmp(longs, reversed, 4), 0);
  i18nswap_SwapOneLong(longs);
  const unsigned char original[4] = {1, 2, 3, 4};
  EXPECT_EQ(std::memcmp(longs, original, 4), 0);

  // A null pointer is nothing to swap.
  i18nswap_SwapOneShort(nullptr);
  i18nswap_SwapOneLong(nullptr);
  uniconv_ByteSwapHeader(nullptr);
}

TEST(ByteOrder, ArraySwapsHonourTheirCount) {
  unsigned char bytes[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  // Two 16-bit elements from index 1 turn 2 3 4 5 into 3 2 5 4; the bytes on either side must
  // stay.
  tvu::frame::swap16_array(bytes + 1, 2);  // unaligned start
  const unsigned char after16[9] = {1, 3, 2, 5, 4, 6, 7, 8, 9};
  EXPECT_EQ(std::memcmp(bytes, after16, 9), 0);
  tvu::frame::swap32_array(bytes, 0);
  tvu::frame::swap32_array(bytes, -3);
  EXPECT_EQ(std::memcmp(bytes, after16, 9), 0);
  // This works on the result of the 16-bit swap: 3 2 5 4 becomes 4 5 2 3, and 6 7 8 9 becomes 9 8
  // 7 6.
  tvu::frame::swap32_array(bytes + 1, 2);
  const unsigned char after32[9] = {1, 4, 5, 2, 3, 9, 8, 7, 6};
  EXPECT_EQ(std::memcmp(bytes, after32, 9), 0);
}

TEST(ByteOrder, BigEndianLoadsAndStores) {
  unsigned char buffer[4];
  tvu::frame::store_be32(buffer, 0x55544C42);
  EXPECT_EQ(std::memcmp(buffer, "UTLB", 4), 0);
  EXPECT_EQ(tvu::frame::load_be32(buffer), 0x55544C42u);
  tvu::frame::store_be16(buffer, 0xFEFF);
  EXPECT_EQ(buffer[0], 0xFE);
  EXPECT_EQ(tvu::frame::load_be16(buffer), 0xFEFF);
}

TEST(Version, IsSevenZero) {
  uint16_t major = 0;
  // Starts at a wrong value, because a call that never wrote the expected 0 would otherwise pass.
  uint16_t minor = 99;
  universn_GetLibVersion(&major, &minor);
  EXPECT_EQ(major, 7);
  EXPECT_EQ(minor, 0);
}

// The header's compile-time version is the one the library reports, and its string spells
// the same two numbers.
TEST(Version, HeaderMacrosMatchTheLibrary) {
  uint16_t major = 0;
  uint16_t minor = 0;
  universn_GetLibVersion(&major, &minor);
  EXPECT_EQ(major, TVU_VERSION_MAJOR);
  EXPECT_EQ(minor, TVU_VERSION_MINOR);
  EXPECT_STREQ(TVU_VERSION_STRING,
               (std::to_string(TVU_VERSION_MAJOR) + "." + std::to_string(TVU_VERSION_MINOR)).c_str());
}

}  // namespace
