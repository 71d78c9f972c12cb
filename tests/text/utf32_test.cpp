// UTF-16 to and from UTF-32.
#include <gtest/gtest.h>

#include <vector>

#include "support/utf16_strings.h"
#include "talvekuni.h"

namespace {

using Values = std::vector<uint32_t>;

// Lies above 0x10FFFF, so it cannot be mistaken for a converted character.
constexpr uint32_t canary32 = 0xEEEEEEEE;
// Unlike the 32-bit canary this is a possible UTF-16 unit, so the case tables must not use it as
// text.
constexpr unichar canary16 = 0xEEEE;

TEST(Utf32Character, FromUtf16) {
  // Each input has two units, so looking past a high surrogate stays inside the vector. D83D DE00
  // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
  const struct {
    Units in;
    int32_t result;
    uint32_t value;  // canary when untouched
  } cases[] = {
      {{0xD83D, 0xDE00}, 0, 0x1F600},  {{0xDE00, 0}, -1, canary32},
      {{0xD83D, 0x0041}, -1, canary32}, {{0xD800, 0}, -1, canary32},
      {{0x0041, 0}, 0, 0x41},          {{0xFFFF, 0}, 0, 0xFFFF},
      {{0, 0}, 0, 0},                  {{0xDBFF, 0xDFFF}, 0, 0x10FFFF},
  };
  for (const auto& k : cases) {
    uint32_t out = canary32;
    EXPECT_EQ(uniutf32_unicodeToUTF32(&out, k.in.data()), k.result) << std::hex << k.in[0];
    EXPECT_EQ(out, k.value) << std::hex << k.in[0];
  }
}

TEST(Utf32Character, ToUtf16) {
  // A terminator follows the one or two units written, so the output needs three units for a pair.
  // A value above 0x10FFFF must leave all three untouched.
  const struct {
    uint32_t value;
    int32_t result;
    Units out;
  } cases[] = {
      {0x110000, -1, {canary16, canary16, canary16}},
      {0xFFFFFFFF, -1, {canary16, canary16, canary16}},
      {0xD800, 0, {0xD800, 0, canary16}},  // surrogate values are not refused
      {0x41, 0, {0x41, 0, canary16}},
      {0x10000, 0, {0xD800, 0xDC00, 0}},
      {0x10FFFF, 0, {0xDBFF, 0xDFFF, 0}},
  };
  for (const auto& k : cases) {
    Units out(3, canary16);
    EXPECT_EQ(uniutf32_unicodeFromUTF32(out.data(), k.value), k.result) << std::hex << k.value;
    EXPECT_EQ(out, k.out) << std::hex << k.value;
  }
}

struct ToUtf32Case {
  Units in;  // terminated
  // Counts the terminator, while a result of 0 or more does not: 'a' needs a size of 2 and gives
  // 1.
  int32_t out_size;
  int32_t result;
  // On success this is the offset of the terminator, on failure that of the first unit of the
  // character that could not be converted.
  size_t stop;    // offset in the input
  Values out;     // the whole output buffer afterwards (out_size values, at least 1)
};

TEST(Utf32String, FromUtf16WithRoomAndStopRules) {
  const uint32_t c = canary32;
  // A character is written only if a terminator would still fit after it. With size 2, 'a' is
  // stored, then 'b' finds one element left and the result is -2 with that element untouched.
  // Ill-formed input gives -1.
  const ToUtf32Case cases[] = {
      {{'a', 0}, 0, -2, 0, {c}},
      {{'a', 0}, 1, -2, 0, {c}},  // nothing is written, no terminator
      {{0}, 1, 0, 0, {0}},
      {{'a', 0}, 2, 1, 1, {'a', 0}},
      {{'a', 'b', 0}, 2, -2, 1, {'a', c}},
      {{'a', 0xD83D, 0xDE00, 0}, 3, 2, 3, {'a', 0x1F600, 0}},
      {{'a', 0xD83D, 0xDE00, 0}, 2, -2, 1, {'a', c}},
      // Unpaired surrogates: no terminator is written after the converted characters.
      {{'a', 0xDE00, 'b', 0}, 4, -1, 1, {'a', c, c, c}},
      {{'a', 0xD83D, 'b', 0}, 4, -1, 1, {'a', c, c, c}},
      {{'a', 0xD83D, 0}, 4, -1, 1, {'a', c, c, c}},
      // The room is checked before the character is looked at.
      {{'a', 0xDE00, 0}, 2, -2, 1, {'a', c}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&k - cases));
    // A size of 0 still gets one element, so a write that ignores the size is seen as a changed
    // canary.
    Values out(k.out.size(), c);
    const unichar* stop = nullptr;
    EXPECT_EQ(uniutf32_unistrToUTF32(out.data(), k.out_size, k.in.data(), &stop), k.result);
    EXPECT_EQ(stop, k.in.data() + k.stop);
    EXPECT_EQ(out, k.out);
  }
}

// Here stop counts 32-bit input values and result counts 16-bit output units, so a single U+1F600
// gives stop 1 and result 2.
struct FromUtf32Case {
  Values in;
  int32_t out_size;
  int32_t result;
  size_t stop;
  Units out;
};

TEST(Utf32String, ToUtf16WithRoomAndStopRules) {
  const unichar c = canary16;
  const FromUtf32Case cases[] = {
      {{'a', 0}, 0, -2, 0, {c}},
      {{'a', 0}, 1, -2, 0, {c}},
      {{0}, 1, 0, 0, {0}},
      {{'a', 0xD800, 0}, 3, 2, 2, {'a', 0xD800, 0}},
      {{0x1F600, 0}, 3, 2, 1, {0xD83D, 0xDE00, 0}},
      {{0x1F600, 0}, 2, -2, 0, {c, c}},  // a pair needs 3
      {{'a', 0x1F600, 0}, 3, -2, 1, {'a', c, c}},
      {{'a', 0x110000, 'b', 0}, 4, -1, 1, {'a', c, c, c}},
      {{'a', 0x110000, 0}, 2, -2, 1, {'a', c}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&k - cases));
    Units out(k.out.size(), c);
    const uint32_t* stop = nullptr;
    EXPECT_EQ(uniutf32_unistrFromUTF32(out.data(), k.out_size, k.in.data(), &stop), k.result);
    EXPECT_EQ(stop, k.in.data() + k.stop);
    EXPECT_EQ(out, k.out);
  }
}

TEST(Utf32String, RoundTripsEveryCodePoint) {
  Values all;
  // Starts at 1 because 0 would end the string; the terminator is added after the loop.
  for (uint32_t v = 1; v <= 0x10FFFF; ++v) all.push_back(v);
  all.push_back(0);
  // Two units for each value is the upper bound, so the conversion cannot run out of room.
  Units wide(all.size() * 2 + 1);
  const uint32_t* stop32 = nullptr;
  const int32_t units_written = uniutf32_unistrFromUTF32(
      wide.data(), static_cast<int32_t>(wide.size()), all.data(), &stop32);
  // Each of the 0x10FFFF values takes one unit, and the 0x100000 values from U+10000 up take a
  // second one.
  ASSERT_EQ(units_written, 0x10FFFF + 0x100000);
  EXPECT_EQ(stop32, all.data() + all.size() - 1);
  // Surrogate values went through as single units, which now pair up or stand alone; the
  // way back refuses the first unpaired one.
  Values back(all.size() + 1);
  const unichar* stop16 = nullptr;
  EXPECT_EQ(uniutf32_unistrToUTF32(back.data(), static_cast<int32_t>(back.size()), wide.data(),
                                   &stop16),
            -1);
  // The values start at 1, so D800 sits at index 0xD7FF. It is followed by D801, not by a low
  // surrogate, and is therefore unpaired.
  EXPECT_EQ(stop16, wide.data() + 0xD7FF);
  // Without the surrogate values the round trip is exact.
  Values valid;
  // The closing 0 passes this filter as well, so valid is already terminated.
  for (uint32_t v : all) {
    if (v < 0xD800 || v > 0xDFFF) valid.push_back(v);
  }
  ASSERT_EQ(uniutf32_unistrFromUTF32(wide.data(), static_cast<int32_t>(wide.size()),
                                     valid.data(), nullptr),
            0x10FFFF - 0x800 + 0x100000);
  ASSERT_EQ(uniutf32_unistrToUTF32(back.data(), static_cast<int32_t>(back.size()), wide.data(),
                                   nullptr),
            static_cast<int32_t>(valid.size() - 1));
  // Cuts off what lies behind the terminator, including values left by the earlier conversion into
  // the same buffer, so that the vectors can be compared whole.
  back.resize(valid.size());
  EXPECT_EQ(back, valid);
}

}  // namespace
