// UTF-8 to UTF-16: ill-formed and overlong classes, room rules, stop positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>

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
      // Running out of room after an overlong form still tells of it; the stop short of the
      // input's end shows that the output filled.
      {{0xC0, 0x80, 'a', 'b'}, 3, {-5, 3, {0, 'a', 0}}},
      {{'a', 0xC1, 0xAF, 'b'}, 2, {-2, 1, {'a', 0}}},  // filled before it: only short
      {{0xC1, 0xAF, 0xF0, 0x9F, 0x98, 0x80}, 3, {-5, 2, {0x6F, 0, c}}},
  };
  check(cases, std::size(cases));
}

// UTF-8 inputs with overlong forms and a clean one, with the units they decode to.
struct OverlongCase {
  Bytes in;
  Units units;
  bool overlong;
};

// What a caller learns that decodes `in` cut at `split` (a character boundary), each part
// through the bounded reader into outputs of `size` units, going on from the stop while the
// output fills.
struct Learned {
  Units units;
  bool overlong = false;
};

Learned decode_in_pieces(const Bytes& in, size_t split, int32_t size) {
  Bytes placed = in;
  placed.push_back(0);
  Learned learned;
  for (const auto& [first, end] : {std::pair{size_t{0}, split}, std::pair{split, in.size()}}) {
    for (size_t at = first; at < end;) {
      Units out(static_cast<size_t>(size), c);
      const char* start = text_test::chars(placed) + at;
      const char* stop = nullptr;
      const int32_t r = uniutf8_unistrNFromUTF8(out.data(), size, start,
                                                static_cast<int32_t>(end - at), &stop);
      const auto read = static_cast<size_t>(stop - start);
      const auto written = std::find(out.begin(), out.end(), 0);
      EXPECT_NE(written, out.end()) << "the output is terminated";
      learned.units.insert(learned.units.end(), out.begin(), written);
      learned.overlong |= r == -5;
      EXPECT_TRUE(r >= 0 || r == -2 || r == -5) << r;
      at += read;
      if (r == -2 || (r == -5 && at < end)) {  // the output filled: go on from the stop
        EXPECT_GT(read, 0u) << "no progress";
        if (read == 0) break;
        continue;
      }
      EXPECT_EQ(at, end);
      break;
    }
  }
  return learned;
}

TEST(Utf8Decode, CallersDecodingInPiecesLearnOfEveryOverlongForm) {
  // No overlong form of U+0000 here: the pieces are measured by their terminators.
  const OverlongCase cases[] = {
      {{0xC0, 0xAF}, {'/'}, true},
      {{'a', 'b', 'c', 0xC0, 0xAF, 'd', 'e', 'f'}, {'a', 'b', 'c', '/', 'd', 'e', 'f'}, true},
      {{0xC1, 0x81, 'x', 'y', 'z'}, {'A', 'x', 'y', 'z'}, true},
      {{'x', 'y', 0xE0, 0x80, 0xAF, 'z'}, {'x', 'y', '/', 'z'}, true},
      {{0xF0, 0x80, 0x80, 0xAF, 'q', 'r'}, {'/', 'q', 'r'}, true},
      {{0xF0, 0x9F, 0x98, 0x80, 0xC0, 0xAF, 's'}, {0xD83D, 0xDE00, '/', 's'}, true},
      {{0xC0, 0xAF, 'a', 'b', 0xC0, 0xAE, 'c', 'd'}, {'/', 'a', 'b', '.', 'c', 'd'}, true},
      {{'a', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80, 'z'},
       {'a', 0xE9, 0x20AC, 0xD83D, 0xDE00, 'z'},
       false},
  };
  for (const OverlongCase& k : cases) {
    const auto index = &k - cases;
    const auto needed = static_cast<int32_t>(k.units.size()) + 1;
    Units whole = k.units;
    whole.push_back(0);
    EXPECT_EQ(decode(k.in, needed),
              (Outcome{k.overlong ? -5 : needed - 1, k.in.size(), whole}))
        << "case " << index;
    for (size_t split = 0; split <= k.in.size(); ++split) {
      if (split < k.in.size() && (k.in[split] & 0xC0) == 0x80) continue;  // inside a sequence
      for (int32_t size = 3; size <= needed + 1; ++size) {
        const Learned learned = decode_in_pieces(k.in, split, size);
        EXPECT_EQ(learned.units, k.units)
            << "case " << index << " split " << split << " size " << size;
        EXPECT_EQ(learned.overlong, k.overlong)
            << "case " << index << " split " << split << " size " << size;
      }
    }
  }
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
