// Character starts and successors in UTF-8.
#include <gtest/gtest.h>

#include "talvekuni.h"
#include "text_test_support.h"

namespace {

using text_test::Bytes;

TEST(Utf8Synch, DistanceToTheNextCharacterStart) {
  const struct {
    Bytes in;  // terminator added
    int32_t result;
  } cases[] = {
      {{'A'}, 0},
      {{}, 0},
      {{0xC2, 0x80}, 0},
      {{0xDF, 0xBF}, 0},
      {{0xE0, 0xA0, 0x80}, 0},
      {{0xF0, 0x9F}, 0},
      {{0xF7}, 0},
      {{0x82, 0xAC, 0x41}, 2},
      {{0x80, 0xC3, 0xA9}, 1},
      {{0xBF, 0xBF, 0xBF, 0xF0}, 3},
      {{0x80}, 1},  // the terminator is a start
      {{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}, 8},
      // Bytes that begin no well-formed sequence.
      {{0xC0}, -1},
      {{0xC1, 0x80}, -1},
      {{0xF8}, -1},
      {{0xFF}, -1},
      {{0x80, 0xC0}, -1},
      {{0x80, 0xC1, 0x41}, -1},
      {{0x80, 0xF8}, -1},
      {{0x80, 0x80, 0xFE}, -1},
  };
  for (const auto& k : cases) {
    Bytes in = k.in;
    in.push_back(0);
    EXPECT_EQ(uniutf8_synchUTF8(text_test::chars(in)), k.result) << "case " << (&k - cases);
  }
}

struct NextCase {
  Bytes in;  // terminator added
  int32_t out_size;
  int32_t result;
  Bytes out;  // expected output with its terminator, when the result is not negative
};

TEST(Utf8NextChar, FormsTheFollowingCodePoint) {
  const NextCase cases[] = {
      {{0x41}, 8, 1, {0x42, 0}},
      {{}, 8, 1, {0x01, 0}},  // the successor of the empty string is U+0001
      {{0x7F}, 8, 2, {0xC2, 0x80, 0}},
      {{0xDF, 0xBF}, 8, 3, {0xE0, 0xA0, 0x80, 0}},
      {{0xED, 0x9F, 0xBF}, 8, 3, {0xED, 0xA0, 0x80, 0}},  // U+D7FF: an unpaired surrogate
      {{0xED, 0xBF, 0xBF}, 8, 3, {0xEE, 0x80, 0x80, 0}},
      {{0xEF, 0xBF, 0xBC}, 8, 3, {0xEF, 0xBF, 0xBD, 0}},
      {{0xEF, 0xBF, 0xBD}, 8, -3, {}},
      {{0xEF, 0xBF, 0xBF}, 8, -3, {}},
      {{0xF0, 0x9F, 0x98, 0x80}, 8, 4, {0xF0, 0x9F, 0x98, 0x81, 0}},
      {{0xF0, 0x9F, 0x8F, 0xBF}, 8, 4, {0xF0, 0x9F, 0x90, 0x80, 0}},  // low half wraps
      {{0xF3, 0xBF, 0xBF, 0xBF}, 8, 4, {0xF4, 0x80, 0x80, 0x80, 0}},
      {{0xF4, 0x8F, 0xBF, 0xBF}, 8, -4, {}},
      // Overlong forms: the decoded value's successor, written in its shortest form.
      {{0xC0, 0x80}, 8, 1, {0x01, 0}},
      {{0xC1, 0x81}, 8, 1, {0x42, 0}},
      {{0xF0, 0x8F, 0xBF, 0xBC}, 8, 3, {0xEF, 0xBF, 0xBD, 0}},
      // Ill-formed input.
      {{0x80}, 8, -1, {}},
      {{0xE2, 0x82}, 8, -1, {}},
      {{0xF4, 0x90, 0x80, 0x80}, 8, -1, {}},
      {{0xF8, 0x80, 0x80, 0x80}, 8, -1, {}},
      // The output follows the UTF-8 room rules.
      {{0x41}, 2, 1, {0x42, 0}},
      {{0x41}, 1, -2, {0}},
      {{0x41}, 0, -2, {}},
      {{0xE2, 0x82, 0xAC}, 3, -2, {0}},
      {{0xE2, 0x82, 0xAC}, 4, 3, {0xE2, 0x82, 0xAD, 0}},
      {{0xF0, 0x9F, 0x98, 0x80}, 4, -2, {0}},
      // Only the first character counts; what follows it is not changed into the result.
      {{0x41, 0x42}, 8, 1, {0x42, 0}},
      {{0xC3, 0xA9, 0x41, 0x42}, 8, 2, {0xC3, 0xAA, 0}},
      {{0xF0, 0x9F, 0x98, 0x80, 0x41}, 8, 4, {0xF0, 0x9F, 0x98, 0x81, 0}},
  };
  for (const auto& k : cases) {
    Bytes in = k.in;
    in.push_back(0);
    Bytes out(8, 0xEE);
    EXPECT_EQ(uniutf8_nextChar(text_test::chars(out), k.out_size, text_test::chars(in)), k.result)
        << "case " << (&k - cases);
    const Bytes written(out.begin(), out.begin() + static_cast<long>(k.out.size()));
    EXPECT_EQ(written, k.out) << "case " << (&k - cases);
  }
}

}  // namespace
