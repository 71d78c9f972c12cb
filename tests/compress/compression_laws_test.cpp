// Laws over seeded random texts and real texts: the compressors write what plain models of
// the formats write, expansion gives back what was compressed, the length functions agree
// with the expanders, compression in place agrees with
// compression into a buffer, and at every output size nothing is written past it and the
// call either succeeds with the same output or fails with its code. The expanders are also
// fed arbitrary input, closed the way the compressors close strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "compress/compression_support.h"
#include "compress/reference_models.h"
#include "compress/test_texts.h"

namespace {

using test_texts::Mix;
using test_texts::RandomTexts;

bool holds_private_use(const Units& text) {
  return std::any_of(text.begin(), text.end(),
                     [](unichar u) { return u >= 0xE000 && u <= 0xEFFF; });
}

Units prefix(const Units& text, size_t n) {
  return Units(text.begin(), text.begin() + static_cast<ptrdiff_t>(std::min(n, text.size())));
}

// A string expansion at every output size around the text's: the text and its result with
// room, else `full`, the text cut to the room and the terminator.
template <class Expand>
void check_string_expansion_at_every_size(const Units& text, Expand expand, int32_t full) {
  const size_t n = text.size();
  for (int32_t size = 0; size <= static_cast<int32_t>(n) + 2; ++size) {
    const Outcome<unichar> o = expand(size);
    if (static_cast<size_t>(size) > n) {
      EXPECT_EQ(o.result, static_cast<int32_t>(n) + 1);
      EXPECT_EQ(o.output, text);
    } else {
      EXPECT_EQ(o.result, full) << size;
      EXPECT_EQ(o.output, prefix(text, size > 0 ? static_cast<size_t>(size) - 1 : 0));
    }
  }
}

// On any input, an output of the size the length function gives is never full, and is
// filled exactly: its last unit is the terminator, on every result.
template <class Expand>
void check_length_is_the_room_needed(int32_t length, Expand expand, int32_t full) {
  Guarded<unichar> out(length);
  const int32_t result = expand(out.data(), length);
  EXPECT_NE(result, full);
  if (result > 0) {
    EXPECT_EQ(result, length);
  }
  EXPECT_EQ(out.data()[length - 1], 0) << "as many units as the length says, on every result";
}

// The texts every law runs over: random mixes, and the real phrases at several lengths.
std::vector<Units> texts(Mix mix, size_t random_count, uint32_t seed) {
  RandomTexts random(seed);
  std::vector<Units> all;
  for (size_t k = 0; k < random_count; ++k) all.push_back(random.text(mix));
  for (const std::u16string& phrase : test_texts::phrases())
    for (size_t units : {phrase.size(), size_t{400}, size_t{3000}})
      all.push_back(test_texts::repeated(phrase, units));
  return all;
}

// --- RCSU ---

void check_rcsu_round_trip(const Units& text) {
  const size_t n = text.size();
  const Outcome<uint8_t> compressed = rcsu_compress(text, rcsu_room(n));
  ASSERT_GE(compressed.result, 0);
  ASSERT_EQ(compressed.output, reference::rcsu_compressed(text, static_cast<size_t>(rcsu_room(n))))
      << "the bytes of the plain model";
  const Outcome<unichar> expanded = rcsu_expand(compressed.output, static_cast<int32_t>(n) + 1);
  ASSERT_EQ(expanded.result, static_cast<int32_t>(n));
  ASSERT_EQ(expanded.output, text);
  if (!holds_private_use(text)) {
    // With room for the plain form the call never fails, and never takes more than it.
    const Outcome<uint8_t> bounded = rcsu_compress(text, static_cast<int32_t>(2 * n + 3));
    ASSERT_EQ(bounded.result, compressed.result);
    ASSERT_LE(bounded.result, static_cast<int32_t>(2 * n + 1));
    ASSERT_EQ(bounded.output, compressed.output);
  }
}

TEST(RcsuLaws, CountedDataExpandsToItself) {
  for (const Units& text : texts(Mix{true, true}, 3000, 7101)) {
    SCOPED_TRACE(text.size());
    check_rcsu_round_trip(text);
  }
}

TEST(RcsuLaws, StringsExpandToThemselvesAndTheirLength) {
  for (const Units& text : texts(Mix{false, true}, 2000, 7102)) {
    SCOPED_TRACE(text.size());
    const Units in = terminated(text);
    Guarded<uint8_t> out(rcsu_room(in.size()));
    const unichar* stop = nullptr;
    const int32_t size = unircsu_strCompress(out.data(), rcsu_room(in.size()), in.data(), &stop);
    ASSERT_GE(size, 2);
    const Bytes bytes = out.prefix(static_cast<size_t>(size));
    EXPECT_EQ(unircsu_strLength(bytes.data()), static_cast<int32_t>(in.size()));
    const Outcome<unichar> expanded = rcsu_expand_string(bytes, static_cast<int32_t>(in.size()));
    EXPECT_EQ(expanded.result, static_cast<int32_t>(in.size()));
    EXPECT_EQ(expanded.output, text);
    EXPECT_TRUE(expanded.stop == size - 2 || expanded.stop == size - 3)
        << "reading stops at the terminator, a byte or a pair";
  }
}

// At every output size: nothing written past what the call may use, and either the output
// of ample room or the failure code.
TEST(RcsuLaws, EveryOutputSize) {
  RandomTexts random(7103);
  std::vector<Units> all;
  for (size_t k = 0; k < 300; ++k) all.push_back(random.text(random.below(40), Mix{true, true}));
  for (const std::u16string& phrase : test_texts::phrases())
    all.push_back(Units(phrase.begin(), phrase.end()));
  for (const Units& text : all) {
    SCOPED_TRACE(text.size());
    const size_t n = text.size();
    const Outcome<uint8_t> ample = rcsu_compress(text, rcsu_room(n));
    ASSERT_GE(ample.result, 0);
    const int32_t plain_room = static_cast<int32_t>(2 * n + 3);
    bool fitted = false;
    for (int32_t size = 0; size <= std::max(ample.result, plain_room) + 2; ++size) {
      const Outcome<uint8_t> o = rcsu_compress(text, size);
      if (o.result == UNIRCSU_NO_ROOM) {
        EXPECT_FALSE(fitted) << "a larger buffer fails where a smaller one did not: " << size;
        EXPECT_LT(o.stop, static_cast<ptrdiff_t>(n));
        EXPECT_TRUE(holds_private_use(text) || size < plain_room) << size;
        continue;
      }
      fitted = true;
      ASSERT_LT(o.result, std::max(size, 1)) << size;
      EXPECT_EQ(o.output, ample.output) << size;
    }

    for (int32_t size = 0; size <= static_cast<int32_t>(n) + 2; ++size) {
      const size_t room = size > 0 ? static_cast<size_t>(size) - 1 : 0;
      const Outcome<unichar> data = rcsu_expand(ample.output, size);
      EXPECT_EQ(data.result, room >= n ? static_cast<int32_t>(n) : UNIRCSU_NO_ROOM) << size;
      EXPECT_EQ(data.output, prefix(text, room)) << size;
    }
  }
}

TEST(RcsuLaws, StringExpansionAtEveryOutputSize) {
  RandomTexts random(7104);
  for (size_t k = 0; k < 300; ++k) {
    const Units text = random.text(random.below(40), Mix{false, true});
    SCOPED_TRACE(text.size());
    const Units in = terminated(text);
    Guarded<uint8_t> out(rcsu_room(in.size()));
    ASSERT_GE(unircsu_strCompress(out.data(), rcsu_room(in.size()), in.data(), nullptr), 0);
    const Bytes bytes =
        out.prefix(static_cast<size_t>(rcsu_room(in.size())));  // past the string: canaries
    check_string_expansion_at_every_size(
        text, [&](int32_t size) { return rcsu_expand_string(bytes, size); }, UNIRCSU_NO_ROOM);
  }
}

// Arbitrary bytes: every result is one of the codes, nothing is written past the output, and
// a string closed with three 0x00 bytes (the compressor closes with two in single-byte mode
// and three in Unicode mode) is read no further than its buffer, which is allocated to its
// exact size so that a sanitizer sees any read past it.
TEST(RcsuLaws, ArbitraryBytes) {
  RandomTexts random(7105);
  // Bytes that matter most often: tags, zero, window definitions, invalid bytes.
  const uint8_t favoured[] = {0x00, 0x0E, 0x0F, 0xE0, 0xEE, 0xEF, 0xFF, 0x05, 0x41, 0x80};
  for (size_t k = 0; k < 20000; ++k) {
    const size_t length = random.below(24);
    auto bytes = std::make_unique<uint8_t[]>(length + 3);
    for (size_t i = 0; i < length; ++i)
      bytes[i] = random.below(2) == 0 ? favoured[random.below(sizeof favoured)]
                                      : static_cast<uint8_t>(random.below(256));
    bytes[length] = bytes[length + 1] = bytes[length + 2] = 0;
    const int32_t size = static_cast<int32_t>(random.below(12));

    Guarded<unichar> out(size);
    const uint8_t* stop = nullptr;
    const int32_t data =
        unircsu_dataExpand(out.data(), size, bytes.get(), static_cast<int32_t>(length), &stop);
    EXPECT_GE(data, UNIRCSU_BAD_BYTE);
    EXPECT_LE(data, std::max(size - 1, 0));
    EXPECT_TRUE(out.untouched_from(size > 0 ? static_cast<size_t>(size) - 1 : 0));
    EXPECT_GE(stop, bytes.get());
    EXPECT_LE(stop, bytes.get() + length);

    Guarded<unichar> string_out(size);
    const int32_t string = unircsu_strExpand(string_out.data(), size, bytes.get(), &stop);
    EXPECT_GE(string, UNIRCSU_BAD_BYTE);
    EXPECT_TRUE(string_out.guard_intact());
    EXPECT_LE(stop, bytes.get() + length + 3);
    check_length_is_the_room_needed(
        unircsu_strLength(bytes.get()),
        [&](unichar* roomy, int32_t room) {
          return unircsu_strExpand(roomy, room, bytes.get(), nullptr);
        },
        UNIRCSU_NO_ROOM);
  }
}

// --- compact ---

Units compact_compressed(const Units& in) {
  const Outcome<unichar> o = compact_compress(in, static_cast<int32_t>(in.size()));
  EXPECT_GE(o.result, 1);
  return o.output;
}

TEST(CompactLaws, StringsExpandToThemselvesAndTheirLength) {
  for (const Units& text : texts(Mix{false, true}, 3000, 7201)) {
    SCOPED_TRACE(text.size());
    const Units in = terminated(text);
    const Units compressed = compact_compressed(in);
    ASSERT_EQ(compressed, reference::compact_compressed(in)) << "the units of the plain model";
    ASSERT_LE(compressed.size(), in.size());
    EXPECT_EQ(unicmprs_strLength(compressed.data()), static_cast<int32_t>(in.size()));
    const bool has_run =
        std::find(compressed.begin(), compressed.end(), 0xFFFF) != compressed.end();
    EXPECT_EQ(unicmprs_strIsCompressed(compressed.data()), has_run ? 1 : 0);
    const Outcome<unichar> expanded = compact_expand(compressed, static_cast<int32_t>(in.size()));
    EXPECT_EQ(expanded.result, static_cast<int32_t>(in.size()));
    EXPECT_EQ(expanded.output, text);

    Units string = in;
    EXPECT_EQ(unicmprs_strCompressInPlace(string.data(), nullptr),
              static_cast<int32_t>(compressed.size()));
    string.resize(compressed.size());
    EXPECT_EQ(string, compressed) << "in place makes the same form as into a buffer";
  }
}

TEST(CompactLaws, EveryOutputSize) {
  RandomTexts random(7202);
  std::vector<Units> all;
  for (size_t k = 0; k < 300; ++k) all.push_back(random.text(random.below(60), Mix{false, true}));
  for (const std::u16string& phrase : test_texts::phrases())
    all.push_back(Units(phrase.begin(), phrase.end()));
  for (const Units& text : all) {
    SCOPED_TRACE(text.size());
    const Units in = terminated(text);
    const Units compressed = compact_compressed(in);
    const auto needed = static_cast<int32_t>(compressed.size());
    for (int32_t size = 0; size <= needed + 2; ++size) {
      const Outcome<unichar> o = compact_compress(in, size);
      if (size >= needed) {
        EXPECT_EQ(o.result, needed);
        EXPECT_EQ(o.output, compressed);
        continue;
      }
      EXPECT_EQ(o.result, UNICMPRS_FAILED) << size;
      if (size == 0) continue;
      // What was written is the form of the input before the stop.
      const Outcome<unichar> back = compact_expand(o.output, static_cast<int32_t>(in.size()));
      EXPECT_EQ(back.output, prefix(text, static_cast<size_t>(o.stop))) << size;
    }
    check_string_expansion_at_every_size(
        text, [&](int32_t size) { return compact_expand(compressed, size); }, UNICMPRS_OUTPUT_FULL);
  }
}

// Arbitrary units, closed by a terminator and as many zero units as the longest run can
// take after it, in a buffer of exactly that size: every result is one of the codes,
// nothing is written past the output and the length agrees with the expander.
TEST(CompactLaws, ArbitraryUnits) {
  RandomTexts random(7203);
  const unichar favoured[] = {0xFFFF, 0x0000, 0x0007, 0x00FF, 0x4E05, 0xFF02, 0x6100, 0x0041};
  constexpr size_t closing = 1 + 129;
  for (size_t k = 0; k < 20000; ++k) {
    const size_t length = random.below(16);
    auto units = std::make_unique<unichar[]>(length + closing);
    for (size_t i = 0; i < length; ++i)
      units[i] = random.below(2) == 0 ? favoured[random.below(sizeof favoured / sizeof favoured[0])]
                                      : static_cast<unichar>(random.below(0x10000));
    std::fill(units.get() + length, units.get() + length + closing, unichar{0});
    const int32_t size = static_cast<int32_t>(random.below(12));
    Guarded<unichar> out(size);
    const int32_t result = unicmprs_strExpand(out.data(), size, units.get(), nullptr);
    EXPECT_GE(result, UNICMPRS_TRUNCATED);
    EXPECT_TRUE(out.guard_intact());
    check_length_is_the_room_needed(
        unicmprs_strLength(units.get()),
        [&](unichar* roomy, int32_t room) {
          return unicmprs_strExpand(roomy, room, units.get(), nullptr);
        },
        UNICMPRS_OUTPUT_FULL);
  }
}

}  // namespace
