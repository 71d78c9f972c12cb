// Random text over every plane goes to GB 18030 and back unchanged, whole and through the
// stream entry points in small pieces.
#include <gtest/gtest.h>

#include <random>

#include "conversion.h"

namespace {

// Code points of the basic plane that GB 18030 holds both ways, and of the planes above it.
std::u16string random_text(uint32_t seed, size_t characters) {
  std::mt19937 random(seed);
  std::u16string text;
  const auto next = [&random](uint32_t below) { return static_cast<uint32_t>(random() % below); };
  while (text.size() < characters) {
    const uint32_t kind = next(4);
    uint32_t c = kind == 0   ? 0x20 + next(0x5F)
                 : kind == 1 ? 0x4E00 + next(0x5000)
                             : 0x10000 + next(0x100000);
    if (c > 0xFFFF) {
      c -= 0x10000;
      text += static_cast<char16_t>(0xD800 + (c >> 10));
      text += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      text += static_cast<char16_t>(c);
    }
  }
  return text;
}

TEST(Gb18030Supplementary, RandomTextRoundTripsWholeAndInPieces) {
  Handle handle(48);
  ASSERT_EQ(handle.result(), UNIRC_OK);
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE(seed);
    const std::u16string text = random_text(seed, 20000);
    const Converted bytes = to_bytes(handle.get(), text, 4 * 20002);
    ASSERT_EQ(bytes.result, UNIRC_OK);
    const Converted back =
        to_units(handle.get(), bytes.bytes, static_cast<int32_t>(text.size() + 1));
    ASSERT_EQ(back.result, UNIRC_OK);
    EXPECT_TRUE(back.units == text);

    // Outputs of 8 units or bytes: every piece stops at a character, never inside a pair.
    std::u16string pieces;
    for (size_t at = 0; at < bytes.bytes.size();) {
      const Converted piece = to_units(handle.get(), bytes.bytes.substr(at), 8);
      ASSERT_TRUE(piece.result == UNIRC_OK || piece.result == UNIRC_CVT_OUTPUT_TOO_SMALL);
      ASSERT_GT(piece.stop, 0u);
      pieces += piece.units;
      at += piece.stop;
    }
    EXPECT_TRUE(pieces == text);
    std::string byte_pieces;
    for (size_t at = 0; at < text.size();) {
      const Converted piece = to_bytes(handle.get(), text.substr(at), 8);
      ASSERT_TRUE(piece.result == UNIRC_OK || piece.result == UNIRC_CVT_OUTPUT_TOO_SMALL);
      ASSERT_GT(piece.stop, 0u);
      byte_pieces += piece.bytes;
      at += piece.stop;
    }
    EXPECT_TRUE(byte_pieces == bytes.bytes);
  }
}

}  // namespace
