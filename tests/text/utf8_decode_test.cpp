// UTF-8 to UTF-16: ill-formed and overlong classes, room rules, stop positions.
#include <gtest/gtest.h>

#include <optional>

#include "support/utf16_strings.h"
#include "talvekuni.h"
#include "text_test_support.h"
#include "utf8_conversion.h"

namespace {

using text_test::Bytes;

using Outcome = text_test::Outcome<unichar>;

constexpr unichar c = text_test::canary16;

// Decodes `in` (terminator added) into out_size units; with in_size, through the bounded
// variant.
Outcome decode(Bytes in, int32_t out_size, std::optional<int32_t> in_size = std::nullopt) {
  in.push_back(0);
  return text_test::library_decode(in, out_size, in_size);
}

struct DecodeCase {
  Bytes in;
  int32_t out_size;
  Outcome expected;
};

void check(const DecodeCase* first, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    EXPECT_EQ(decode(first[i].in, first[i].out_size), first[i].expected) << "case " << i;
  }
}

TEST(Utf8Decode, WellFormedFormsAtTheirBoundaries) {
  const DecodeCase cases[] = {
      {{0x7F}, 2, {1, 1, {0x7F, 0}}},
      {{0xC2, 0x80}, 2, {1, 2, {0x80, 0}}},
      {{0xDF, 0xBF}, 2, {1, 2, {0x7FF, 0}}},
      {{0xE0, 0xA0, 0x80}, 2, {1, 3, {0x800, 0}}},
      {{0xE2, 0x82, 0xAC}, 2, {1, 3, {0x20AC, 0}}},
      {{0xEF, 0xBF, 0xBF}, 2, {1, 3, {0xFFFF, 0}}},
      // Three-byte forms of surrogates are stored as they are.
      {{0xED, 0xA0, 0x80, 0xED, 0xBF, 0xBF}, 3, {2, 6, {0xD800, 0xDFFF, 0}}},
      {{0xF0, 0x90, 0x80, 0x80}, 3, {2, 4, {0xD800, 0xDC00, 0}}},
      {{0xF0, 0x9F, 0x98, 0x80}, 3, {2, 4, {0xD83D, 0xDE00, 0}}},
      {{0xF4, 0x8F, 0xBF, 0xBF}, 3, {2, 4, {0xDBFF, 0xDFFF, 0}}},
      {{'a', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80, 'z'},
       7,
       {6, 11, {'a', 0xE9, 0x20AC, 0xD83D, 0xDE00, 'z', 0}}},
  };
  check(cases, std::size(cases));
}

TEST(Utf8Decode, IllFormedInputStopsAtTheSequenceAndTerminatesTheOutput) {
  const Units after_a = {'a', 0, c, c, c, c};
  const Units nothing = {0, c, c, c, c, c};
  const DecodeCase cases[] = {
      // A continuation byte where a sequence must begin.
      {{0x80}, 6, {-1, 0, nothing}},
      {{'a', 0xBF, 'b'}, 6, {-1, 1, after_a}},
      {{'a', 0xC3, 0xA9, 0xA9}, 6, {-1, 3, {'a', 0xE9, 0, c, c, c}}},
      // Bytes that begin no sequence.
      {{'a', 0xF8, 0x88, 0x80, 0x80, 0x80}, 6, {-1, 1, after_a}},
      {{'a', 0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}, 6, {-1, 1, after_a}},
      {{'a', 0xFE}, 6, {-1, 1, after_a}},
      {{'a', 0xFF}, 6, {-1, 1, after_a}},
      // Four-byte forms above 0x10FFFF, F5..F7 included.
      {{'a', 0xF4, 0x90, 0x80, 0x80}, 6, {-1, 1, after_a}},
      {{'a', 0xF5, 0x80, 0x80, 0x80}, 6, {-1, 1, after_a}},
      {{'a', 0xF7, 0xBF, 0xBF, 0xBF}, 6, {-1, 1, after_a}},
      // Missing continuation bytes, the terminator among them.
      {{'a', 0xC3}, 6, {-1, 1, after_a}},
      {{'a', 0xC3, 'b'}, 6, {-1, 1, after_a}},
      {{'a', 0xE2, 0x82}, 6, {-1, 1, after_a}},
      {{'a', 0xE2, 'b', 0xAC}, 6, {-1, 1, after_a}},
      {{'a', 0xE2, 0x82, 'b'}, 6, {-1, 1, after_a}},
      {{'a', 0xF0, 0x9F, 0x98}, 6, {-1, 1, after_a}},
      {{'a', 0xF0, 0x9F, 0x98, 'b'}, 6, {-1, 1, after_a}},
      {{'a', 0xF0, 0x9F, 0xC3, 0xA9}, 6, {-1, 1, after_a}},
      // Bad continuation bytes are found before the room of a four-byte form is checked.
      {{'a', 0xF0, 0x9F, 0x98, 'b'}, 3, {-1, 1, {'a', 0, c}}},
      // An overlong form met before the failure does not change its result.
      {{0xC0, 0x80, 0x80}, 6, {-1, 2, {0, 0, c, c, c, c}}},
  };
  check(cases, std::size(cases));
}

TEST(Utf8Decode, OverlongFormsAreStoredAndTheConversionCompletes) {
  const DecodeCase cases[] = {
      {{0xC0, 0x80}, 3, {-5, 2, {0, 0, c}}},
      {{0xC1, 0xBF}, 3, {-5, 2, {0x7F, 0, c}}},
      {{0xE0, 0x80, 0x80}, 3, {-5, 3, {0, 0, c}}},
      {{0xE0, 0x9F, 0xBF}, 3, {-5, 3, {0x7FF, 0, c}}},
      {{0xF0, 0x80, 0x80, 0x80}, 3, {-5, 4, {0, 0, c}}},
      {{0xF0, 0x8F, 0xBF, 0xBF}, 3, {-5, 4, {0xFFFF, 0, c}}},  // one unit
      {{'a', 0xC1, 0x81, 'b', 0xE2, 0x82, 0xAC}, 5, {-5, 7, {'a', 'A', 'b', 0x20AC, 0}}},
      // Running out of room after an overlong form gives -2.
      {{0xC0, 0x80, 'a', 'b'}, 3, {-2, 3, {0, 'a', 0}}},
  };
  check(cases, std::size(cases));
}

TEST(Utf8Decode, RoomRules) {
  const DecodeCase cases[] = {
      {{'a'}, 0, {-2, 0, {c}}},
      {{'a'}, -1, {-2, 0, {c}}},
      {{}, 0, {-2, 0, {c}}},
      {{}, 1, {0, 0, {0}}},
      {{'a'}, 1, {-2, 0, {0}}},
      {{0xC3, 0xA9}, 1, {-2, 0, {0}}},
      {{'a'}, 2, {1, 1, {'a', 0}}},
      {{'a', 'b'}, 2, {-2, 1, {'a', 0}}},
      {{0xE2, 0x82, 0xAC, 'b'}, 2, {-2, 3, {0x20AC, 0}}},
      // Every sequence needs two units, a four-byte one three.
      {{0xF0, 0x9F, 0x98, 0x80}, 2, {-2, 0, {0, c}}},
      {{0xF0, 0x9F, 0x98, 0x80}, 3, {2, 4, {0xD83D, 0xDE00, 0}}},
      {{'a', 0xF0, 0x9F, 0x98, 0x80}, 3, {-2, 1, {'a', 0, c}}},
      {{'a', 0xF0, 0x9F, 0x98, 0x80}, 4, {3, 5, {'a', 0xD83D, 0xDE00, 0}}},
      // Ill-formed input needs room to be looked at: with none, the result is -2.
      {{'a', 0x80}, 2, {-2, 1, {'a', 0}}},
      // The four-byte room check comes before the value is judged.
      {{'a', 0xF4, 0x90, 0x80, 0x80}, 3, {-2, 1, {'a', 0, c}}},
      {{'a', 0xF0, 0x80, 0x80, 0x80}, 3, {-2, 1, {'a', 0, c}}},
  };
  check(cases, std::size(cases));
}

TEST(Utf8Decode, NullStopOutputIsAllowed) {
  unichar out[4];
  EXPECT_EQ(uniutf8_unistrFromUTF8(out, 4, "ab", nullptr), 2);
  EXPECT_EQ(uniutf8_unistrFromUTF8(out, 0, "ab", nullptr), -2);
  EXPECT_EQ(uniutf8_unistrNFromUTF8(out, 4, "ab", 1, nullptr), 1);
}

struct BoundedCase {
  Bytes in;
  int32_t out_size;
  int32_t in_size;
  Outcome expected;
};

TEST(Utf8Decode, BoundedVariantStopsWhenTheInputSizeIsUsedUp) {
  const BoundedCase cases[] = {
      {{0xE2, 0x82, 0xAC}, 4, 2, {-1, 0, {0, c, c, c}}},
      {{0xE2, 0x82, 0xAC}, 4, 3, {1, 3, {0x20AC, 0, c, c}}},
      {{'a', 0xE2, 0x82, 0xAC}, 4, 3, {-1, 1, {'a', 0, c, c}}},
      {{'a', 'b', 'c'}, 4, 2, {2, 2, {'a', 'b', 0, c}}},
      {{'a', 'b'}, 4, 0, {0, 0, {0, c, c, c}}},
      {{'a', 'b'}, 4, -3, {0, 0, {0, c, c, c}}},
      // The terminator ends the input before the size does.
      {{'a', 'b'}, 4, 40, {2, 2, {'a', 'b', 0, c}}},
      {{0xE2, 0x82}, 4, 40, {-1, 0, {0, c, c, c}}},
      {{0xF0, 0x9F, 0x98, 0x80}, 4, 3, {-1, 0, {0, c, c, c}}},
      {{0xF0, 0x9F, 0x98, 0x80}, 4, 4, {2, 4, {0xD83D, 0xDE00, 0, c}}},
      {{0xC0, 0x80, 'a'}, 4, 2, {-5, 2, {0, 0, c, c}}},
      {{'a', 'b', 'c'}, 0, 2, {-2, 0, {c}}},
      {{'a', 'b', 'c'}, 2, 3, {-2, 1, {'a', 0}}},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(decode(k.in, k.out_size, k.in_size), k.expected) << "case " << (&k - cases);
  }
}

TEST(Utf8Decode, BoundedVariantLimitsLongAsciiRunsExactly) {
  const Bytes in(70, 'q');
  for (int32_t size : {1, 7, 8, 15, 16, 17, 31, 32, 33, 63, 64, 69}) {
    const Outcome o = decode(in, 100, size);
    EXPECT_EQ(o.result, size);
    EXPECT_EQ(o.stop, static_cast<size_t>(size));
    EXPECT_EQ(o.out[static_cast<size_t>(size)], 0) << size;
    EXPECT_EQ(o.out[static_cast<size_t>(size) + 1], c) << size;
  }
}

TEST(Utf8Character, SingleSequences) {
  const struct {
    Bytes in;  // terminator added
    int32_t result;
    unichar out;  // canary when untouched
  } cases[] = {
      {{'A'}, 1, 'A'},
      {{}, 1, 0},
      {{0xC3, 0xA9}, 2, 0xE9},
      {{0xE2, 0x82, 0xAC, 'x'}, 3, 0x20AC},
      {{0xED, 0xA0, 0x80}, 3, 0xD800},
      {{0xC0, 0x80}, -5, 0},
      {{0xC1, 0xBF}, -5, 0x7F},
      {{0xE0, 0x9F, 0xBF}, -5, 0x7FF},
      {{0xF0, 0x9F, 0x98, 0x80}, -1, c},  // four-byte leads give no single unit
      {{0xF0, 0x80, 0x80, 0x80}, -1, c},
      {{0x80}, -1, c},
      {{0xFF}, -1, c},
      {{0xC3}, -1, c},
      {{0xC3, 'A'}, -1, c},
      {{0xE2, 0x82}, -1, c},
      {{0xE2}, -1, c},
  };
  for (const auto& k : cases) {
    Bytes in = k.in;
    in.push_back(0);
    unichar out = c;
    EXPECT_EQ(uniutf8_unicodeFromUTF8(&out, text_test::chars(in)), k.result) << (&k - cases);
    EXPECT_EQ(out, k.out) << (&k - cases);
  }
}

}  // namespace
