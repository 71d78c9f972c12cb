// Laws that hold for every one of the 1,114,112 code points.
#include <gtest/gtest.h>

#include "chars/data_normalize.h"
#include "support/utf16_strings.h"

namespace {

constexpr uint32_t code_space = 0x110000;

// The string built here lives until the end of the full expression, so the pointer stays valid for
// the call. A code point from 0x10000 up reaches the lookup as a surrogate pair.
uint32_t word_of(uint32_t cp) {
  return unictype_UTF16GetProperty(terminated(utf16(cp)).data());
}

bool is_surrogate(uint32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

TEST(PropertyLaws, KindBitsAndFlagsOfTheOtherKindNeverMix) {
  for (uint32_t cp = 0; cp < code_space; ++cp) {
    const uint32_t word = word_of(cp);
    const uint32_t kind = word >> 28;
    // The top four bits hold the kind, so values 5 to 7 and 9 to 15 fail. ASSERT stops at the
    // first bad code point instead of reporting up to a million of them.
    ASSERT_TRUE(kind == 0 || kind == 1 || kind == 2 || kind == 3 || kind == 4 || kind == 8)
        << std::hex << cp;
    if (kind == 1) {
      ASSERT_EQ(word & 0x000FFE80u, 0u) << std::hex << cp;  // only kind-1 flags
    } else if (kind == 2) {
      ASSERT_EQ(word & 0x00040004u, 0u) << std::hex << cp;  // bits 2 and 18 unused
    } else {
      // The mask leaves out bits 24 to 27, since the bidi nibble may be set without flags, as in
      // 0x31000000 for a surrogate.
      ASSERT_EQ(word & 0x00FFFFFFu, 0u) << std::hex << cp;  // no flags at all
    }
  }
}

TEST(PropertyLaws, DecimalDigitImpliesNumeric) {
  for (uint32_t cp = 0; cp < code_space; ++cp) {
    const uint32_t word = word_of(cp);
    // Comparing the kind nibble together with the bit keeps other kinds out: U+200C has
    // 0x1D000121, where bit 5 is set but the kind is 1. U+0030 has 0x230200B0, which passes and
    // also has bit 4.
    if ((word & 0xF0000020u) == 0x20000020u) {
      ASSERT_NE(word & 0x10u, 0u) << std::hex << cp;
    }
  }
}

TEST(PropertyLaws, LeftOfPairImpliesPaired) {
  for (uint32_t cp = 0; cp < code_space; ++cp) {
    const uint32_t word = word_of(cp);
    if ((word & 0xF0000200u) == 0x20000200u) {
      ASSERT_NE(word & 0x100u, 0u) << std::hex << cp;
    }
  }
}

TEST(NormalizationLaws, EveryComposableCompositeComesBack) {
  int32_t composites = 0;
  for (uint32_t cp = 0; cp < code_space; ++cp) {
    if (is_surrogate(cp)) continue;
    const Units text = utf16(cp);
    const Units decomposed = normalize(text, 2);
    // Text that form D leaves alone is no composite, so it must not add to the count.
    if (decomposed == text) continue;
    // Excluded composites and singletons are flagged as never in form C.
    if (unictfrm_IsFormC(terminated(text).data()) == 0 && normalize(text, 1) != text) continue;
    // Reached if either the form C test or normalize accepts the text, so a character is left out
    // only when both reject it.
    ASSERT_EQ(normalize(decomposed, 1), text) << std::hex << cp;
    ++composites;
  }
  // Without a lower bound the loop could skip everything and still pass.
  EXPECT_GT(composites, 11172 + 900);  // the Hangul syllables and the table composites
}

TEST(NormalizationLaws, FormDIsIdempotent) {
  for (uint32_t cp = 0; cp < code_space; ++cp) {
    const Units once = normalize(utf16(cp), 2);
    ASSERT_EQ(normalize(once, 2), once) << std::hex << cp;
  }
}

// Takes the first text by value, so the caller can join the same text to the letter and then to
// the mark.
Units joined(Units a, const Units& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Canonically equivalent text has one form C, alone and before a letter or a mark.
TEST(NormalizationLaws, FormCOfACharacterEqualsFormCOfItsFormD) {
  const Units letter{'x'};
  const Units mark{0x0301};
  for (uint32_t cp = 0; cp < code_space; ++cp) {
    const Units text = utf16(cp);
    const Units decomposed = normalize(text, 2);
    ASSERT_EQ(normalize(text, 1), normalize(decomposed, 1)) << std::hex << cp;
    ASSERT_EQ(normalize(joined(text, letter), 1), normalize(joined(decomposed, letter), 1))
        << std::hex << cp;
    ASSERT_EQ(normalize(joined(text, mark), 1), normalize(joined(decomposed, mark), 1))
        << std::hex << cp;
  }
}

}  // namespace
