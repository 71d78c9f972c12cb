// UTF-16 to UTF-8: results, room rules, stop positions and the terminator.
#include <gtest/gtest.h>

#include <optional>

#include "support/utf16_strings.h"
#include "talvekuni.h"
#include "text_test_support.h"
#include "utf8_conversion.h"

namespace {

using text_test::Bytes;

using Outcome = text_test::Outcome<uint8_t>;

constexpr int c = text_test::canary8;

// Encodes `in` (terminator added) into out_size bytes; with a count, through the counted
// variant.
Outcome encode(Units in, int32_t out_size, std::optional<int32_t> count = std::nullopt) {
  in.push_back(0);
  return text_test::library_encode(in, out_size, count);
}

struct EncodeCase {
  Units in;
  int32_t out_size;
  Outcome expected;
};

TEST(Utf8Encode, ByteFormsRoomRulesAndStops) {
  const EncodeCase cases[] = {
      // Output sizes below 1: nothing written, the stop at the input.
      {{'a'}, 0, {-2, 0, {c}}},
      {{'a'}, -5, {-2, 0, {c}}},
      {{}, 0, {-2, 0, {c}}},
      // Size 1 holds only the terminator.
      {{}, 1, {0, 0, {0}}},
      {{'a'}, 1, {-2, 0, {0}}},
      // Each form needs its length plus one for the terminator.
      {{'a'}, 2, {1, 1, {'a', 0}}},
      {{0x7F, 0x80}, 3, {-2, 1, {0x7F, 0, c}}},
      {{0x80}, 3, {2, 1, {0xC2, 0x80, 0}}},
      {{0x7FF}, 3, {2, 1, {0xDF, 0xBF, 0}}},
      {{0x20AC}, 3, {-2, 0, {0, c, c}}},
      {{0x20AC}, 4, {3, 1, {0xE2, 0x82, 0xAC, 0}}},
      {{0x800}, 4, {3, 1, {0xE0, 0xA0, 0x80, 0}}},
      {{0xFFFD}, 4, {3, 1, {0xEF, 0xBF, 0xBD, 0}}},
      {{0xD83D, 0xDE00}, 4, {-2, 0, {0, c, c, c}}},
      {{0xD83D, 0xDE00}, 5, {4, 2, {0xF0, 0x9F, 0x98, 0x80, 0}}},
      {{0xDBFF, 0xDFFF}, 6, {4, 2, {0xF4, 0x8F, 0xBF, 0xBF, 0, c}}},
      {{'x', 0xD83D, 0xDE00}, 5, {-2, 1, {'x', 0, c, c, c}}},
      // Unpaired surrogates are written in three bytes.
      {{0xD800, 0x41}, 5, {4, 2, {0xED, 0xA0, 0x80, 0x41, 0}}},
      {{0xDC00}, 4, {3, 1, {0xED, 0xB0, 0x80, 0}}},
      {{0xD800}, 4, {3, 1, {0xED, 0xA0, 0x80, 0}}},
      {{0xD800, 0xD800, 0xDC00}, 8, {7, 3, {0xED, 0xA0, 0x80, 0xF0, 0x90, 0x80, 0x80, 0}}},
      {{0xDC00, 0xD800}, 7, {6, 2, {0xED, 0xB0, 0x80, 0xED, 0xA0, 0x80, 0}}},
      // U+FFFE and U+FFFF are refused; the output so far is terminated.
      {{0xFFFF}, 8, {-1, 0, {0, c, c, c, c, c, c, c}}},
      {{'a', 0xFFFE, 'b'}, 8, {-1, 1, {'a', 0, c, c, c, c, c, c}}},
      {{0xE9, 0xFFFF}, 8, {-1, 1, {0xC3, 0xA9, 0, c, c, c, c, c}}},
      // The room is checked before the unit is refused.
      {{'a', 0xFFFF}, 3, {-2, 1, {'a', 0, c}}},
      // A unit 0 is the terminator.
      {{'a', 0, 'b'}, 4, {1, 1, {'a', 0, c, c}}},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(encode(k.in, k.out_size), k.expected) << "case " << (&k - cases);
  }
}

TEST(Utf8Encode, MixedTextExactlyFitsAndOneShortFails) {
  const Units in = {'a', 0xE9, 0x20AC, 0xD83D, 0xDE00, 'z'};
  const Bytes utf8 = {'a', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80, 'z', 0};
  EXPECT_EQ(encode(in, 12), (Outcome{11, 6, utf8}));
  EXPECT_EQ(encode(in, 11), (Outcome{-2, 5, {'a', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F,
                                             0x98, 0x80, 0}}));
}

TEST(Utf8Encode, NullStopOutputIsAllowed) {
  const Units in = {'a', 0};
  char out[4];
  EXPECT_EQ(uniutf8_unistrToUTF8(out, 4, in.data(), nullptr), 1);
  EXPECT_EQ(uniutf8_unistrToUTF8(out, 0, in.data(), nullptr), -2);
  EXPECT_EQ(uniutf8_unistrNToUTF8(out, 4, in.data(), 1, nullptr), 1);
}

struct CountedCase {
  Units in;
  int32_t out_size;
  int32_t count;
  Outcome expected;
};

TEST(Utf8Encode, CountedVariantStopsAfterCountCharacters) {
  const CountedCase cases[] = {
      {{'a', 'b'}, 4, 0, {0, 0, {0, c, c, c}}},
      {{'a', 'b'}, 4, -1, {0, 0, {0, c, c, c}}},
      {{'a', 'b', 'c'}, 4, 2, {2, 2, {'a', 'b', 0, c}}},
      {{'a', 'b'}, 4, 9, {2, 2, {'a', 'b', 0, c}}},
      // A pair is one character.
      {{0xD83D, 0xDE00, 'a'}, 8, 1, {4, 2, {0xF0, 0x9F, 0x98, 0x80, 0, c, c, c}}},
      {{0xE9, 0xD83D, 0xDE00, 'x'}, 8, 2, {6, 3, {0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80, 0, c}}},
      // An unpaired high surrogate is one character too.
      {{0xD800, 'a', 'b'}, 8, 2, {4, 2, {0xED, 0xA0, 0x80, 'a', 0, c, c, c}}},
      // Room and refusals still apply within the count.
      {{'a', 'b', 'c'}, 3, 3, {-2, 2, {'a', 'b', 0}}},
      {{'a', 0xFFFF}, 8, 2, {-1, 1, {'a', 0, c, c, c, c, c, c}}},
      {{'a', 0xFFFF}, 8, 1, {1, 1, {'a', 0, c, c, c, c, c, c}}},
      {{'a'}, 0, 1, {-2, 0, {c}}},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(encode(k.in, k.out_size, k.count), k.expected) << "case " << (&k - cases);
  }
}

TEST(Utf8Encode, CountedVariantCountsInsideLongAsciiRuns) {
  Units in(70, 'q');
  for (int32_t count : {1, 7, 8, 15, 16, 17, 31, 32, 33, 69, 70}) {
    const Outcome o = encode(in, 100, count);
    EXPECT_EQ(o.result, count);
    EXPECT_EQ(o.stop, static_cast<size_t>(count));
    EXPECT_EQ(o.out[static_cast<size_t>(count)], 0) << count;
    EXPECT_EQ(o.out[static_cast<size_t>(count) + 1], c) << count;
  }
}

TEST(Utf8Character, SingleUnitForms) {
  const struct {
    uint32_t unit;
    int32_t result;
    Bytes out;
  } cases[] = {
      {0, 1, {0, c, c}},
      {'A', 1, {'A', c, c}},
      {0xE9, 2, {0xC3, 0xA9, c}},
      {0x20AC, 3, {0xE2, 0x82, 0xAC}},
      {0xD83D, 3, {0xED, 0xA0, 0xBD}},  // no pairs here
      {0xDE00, 3, {0xED, 0xB8, 0x80}},
      {0xFFFD, 3, {0xEF, 0xBF, 0xBD}},
      {0xFFFE, -1, {c, c, c}},
      {0xFFFF, -1, {c, c, c}},
      {0x10041, 1, {'A', c, c}},  // only the low 16 bits count
  };
  for (const auto& k : cases) {
    Bytes out(3, c);
    EXPECT_EQ(uniutf8_unicodeToUTF8(text_test::chars(out), k.unit), k.result) << std::hex << k.unit;
    EXPECT_EQ(out, k.out) << std::hex << k.unit;
  }
}

}  // namespace
