// The UTF-8 and UTF-16 kernels of every level against the scalar path: same stop, counts,
// overlong flag and output buffer for runs of each kind of text broken at every offset by
// every kind of break (ill-formed and overlong input, surrogates, the terminator, a unit
// that ends a wide step, the end of the output, of the input limit or of the count), at
// every alignment, and for random and real text.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kernel_fixture.h"

namespace {

using kernel_test::EveryLevel;
using kernel_test::finished;
using kernel_test::output_for;
using tvu::text::Kernels;

using Bytes = std::vector<uint8_t>;
using Units = std::vector<unichar>;

// The input's buffer ends with its terminator, so that the sanitizer sees a read past it.
template <class Unit>
std::vector<Unit> placed(const std::vector<Unit>& text, size_t shift) {
  std::vector<Unit> buffer(shift, 'x');
  buffer.insert(buffer.end(), text.begin(), text.end());
  buffer.push_back(0);
  return buffer;
}

struct Placement {
  size_t in_shift;
  size_t out_shift;
};

// Spreads the cases over every alignment of the input within a 32-byte vector.
Placement placement(size_t seed) { return {seed % 32, seed * 7 % 16}; }

void expect_decoded_alike(const Kernels& k, const Bytes& text, size_t limit, size_t room,
                          Placement at) {
  const Bytes buffer = placed(text, at.in_shift);
  const uint8_t* in = buffer.data() + at.in_shift;
  auto mine = output_for<unichar>(room, at.out_shift);
  auto scalar = output_for<unichar>(room, at.out_shift);
  const auto a = k.terminated_utf8_to_utf16(in, limit, mine.data() + at.out_shift, room);
  const auto b = kernel_test::scalar_utf8_to_utf16(in, limit, scalar.data() + at.out_shift, room);
  ASSERT_EQ(finished(a, mine, at.out_shift), finished(b, scalar, at.out_shift))
      << "bytes " << text.size() << " limit " << limit << " room " << room << " shift "
      << at.in_shift;
}

void expect_encoded_alike(const Kernels& k, const Units& text, size_t room, size_t count,
                          Placement at) {
  const Units buffer = placed(text, at.in_shift / 2);
  const unichar* in = buffer.data() + at.in_shift / 2;
  auto mine = output_for<uint8_t>(room, at.out_shift);
  auto scalar = output_for<uint8_t>(room, at.out_shift);
  const auto a = k.terminated_utf16_to_utf8(in, mine.data() + at.out_shift, room, count);
  const auto b = kernel_test::scalar_utf16_to_utf8(in, scalar.data() + at.out_shift, room, count);
  ASSERT_EQ(finished(a, mine, at.out_shift), finished(b, scalar, at.out_shift))
      << "units " << text.size() << " room " << room << " count " << count << " shift "
      << at.in_shift / 2;
}

// --- UTF-8 to UTF-16 ---

// A run of characters of one kind (or of a few kinds in turn).
struct Utf8Filler {
  std::vector<Bytes> characters;
  size_t longest_run;  // characters
};

const Utf8Filler utf8_fillers[] = {
    {{{'a'}}, 200},
    {{{0xC3, 0xA9}}, 120},
    {{{0xE6, 0xBC, 0xA2}}, 90},
    {{{'a'}, {0xC3, 0xA9}, {'b'}, {0xE6, 0xBC, 0xA2}, {'c'}, {'d'}}, 120},
    {{{0xF0, 0x9F, 0x98, 0x80}, {'a'}}, 70},
};

const Bytes utf8_breaks[] = {
    {0x80},                    // a continuation byte where a sequence begins
    {0xFF},                    // a byte that begins nothing
    {0xE2, 0x82},              // cut short by what follows
    {0xC3},                    // cut short
    {0xC0},                    // cut short where an overlong form would begin
    {0xE0, 0x80},
    {0xC0, 0x80},              // overlong forms, decoded and told of
    {0xE0, 0x80, 0xAF},
    {0xF0, 0x8F, 0xBF, 0xBF},
    {0xED, 0xA0, 0x80},        // a surrogate's three-byte form, stored as it is
    {0xF4, 0x90, 0x80, 0x80},  // above U+10FFFF
    {0xF0, 0x9F, 0x98, 0x80},  // a four-byte form, which no wide step takes
    {'z'},                     // ASCII in a run of other characters
    {0xC3, 0xA9},              // a two- and a three-byte form in runs of other kinds
    {0xE2, 0x82, 0xAC},
    {0},                       // the terminator
};

struct Utf8Text {
  Bytes bytes;
  size_t bytes_before_break;
  size_t units_before_break;
};

Utf8Text utf8_run(const Utf8Filler& filler, size_t length, size_t at, const Bytes& piece) {
  Utf8Text t{{}, 0, 0};
  for (size_t i = 0; i <= length; ++i) {
    if (i == at) {
      t.bytes_before_break = t.bytes.size();
      t.bytes.insert(t.bytes.end(), piece.begin(), piece.end());
    }
    if (i == length) break;
    const Bytes& c = filler.characters[i % filler.characters.size()];
    t.bytes.insert(t.bytes.end(), c.begin(), c.end());
    if (i < at) t.units_before_break += c.size() == 4 ? 2u : 1u;
  }
  return t;
}

using Utf8ToUtf16 = EveryLevel;

TEST_P(Utf8ToUtf16, RunsBrokenAtEveryOffset) {
  size_t seed = 0;
  for (const Utf8Filler& filler : utf8_fillers) {
    for (size_t length = 0; length <= filler.longest_run; ++length) {
      for (size_t at = 0; at <= length; ++at) {
        for (const Bytes& piece : utf8_breaks) {
          // With room for all, and with the output filling just before the break (an
          // overlong form after it is then not told of).
          const Utf8Text t = utf8_run(filler, length, at, piece);
          for (size_t room : {t.bytes.size() + 2, t.units_before_break})
            ASSERT_NO_FATAL_FAILURE(
                expect_decoded_alike(kernels(), t.bytes, SIZE_MAX, room, placement(++seed)))
                << "run " << length << " at " << at << " room " << room;
        }
        // The output filling at the break, and the input limit ending there or cutting the
        // character after it.
        const Utf8Text t = utf8_run(filler, length, at, {});
        for (size_t room : {t.units_before_break, t.units_before_break + 1})
          ASSERT_NO_FATAL_FAILURE(
              expect_decoded_alike(kernels(), t.bytes, SIZE_MAX, room, placement(++seed)))
              << "run " << length << " room " << room;
        for (size_t limit : {t.bytes_before_break, t.bytes_before_break + 1})
          ASSERT_NO_FATAL_FAILURE(expect_decoded_alike(kernels(), t.bytes, limit,
                                                       t.bytes.size() + 2, placement(++seed)))
              << "run " << length << " limit " << limit;
      }
    }
  }
}

// --- UTF-16 to UTF-8 ---

struct Utf16Filler {
  std::vector<Units> characters;
  size_t longest_run;
};

const Utf16Filler utf16_fillers[] = {
    {{{'a'}}, 200},
    {{{0xE9}, {'b'}, {0x430}}, 120},
    {{{0x6F22}, {0x3042}}, 120},
    {{{'a'}, {0xE9}, {0x6F22}, {'b'}, {0x20AC}, {0x7FF}, {0x800}, {0xFFFD}}, 120},
    {{{0xD83D, 0xDE00}, {'a'}}, 80},
};

const Units utf16_breaks[] = {
    {0xD800},          // unpaired surrogates, written as they are
    {0xDC00},
    {0xD800, 0xD800},
    {0xDBFF, 0xDFFF},  // a pair, which no wide step takes
    {0xFFFE},          // refused
    {0xFFFF},
    {'z'},             // units of each length in runs of other kinds
    {0xE9},
    {0x20AC},
    {0},               // the terminator, also right after a high surrogate
    {0xD83D, 0},
};

struct Utf16Text {
  Units units;
  size_t bytes_before_break;
  size_t characters_before_break;
};

size_t utf8_length(const Units& c) {
  return c.size() == 2 ? 4 : c[0] < 0x80 ? 1 : c[0] < 0x800 ? 2 : 3;
}

Utf16Text utf16_run(const Utf16Filler& filler, size_t length, size_t at, const Units& piece) {
  Utf16Text t{{}, 0, at};
  for (size_t i = 0; i <= length; ++i) {
    if (i == at) t.units.insert(t.units.end(), piece.begin(), piece.end());
    if (i == length) break;
    const Units& c = filler.characters[i % filler.characters.size()];
    t.units.insert(t.units.end(), c.begin(), c.end());
    if (i < at) t.bytes_before_break += utf8_length(c);
  }
  return t;
}

using Utf16ToUtf8 = EveryLevel;

TEST_P(Utf16ToUtf8, RunsBrokenAtEveryOffset) {
  size_t seed = 0;
  for (const Utf16Filler& filler : utf16_fillers) {
    for (size_t length = 0; length <= filler.longest_run; ++length) {
      for (size_t at = 0; at <= length; ++at) {
        for (const Units& piece : utf16_breaks) {
          const Utf16Text t = utf16_run(filler, length, at, piece);
          for (size_t room : {4 * t.units.size() + 4, t.bytes_before_break + 2})
            ASSERT_NO_FATAL_FAILURE(
                expect_encoded_alike(kernels(), t.units, room, SIZE_MAX, placement(++seed)))
                << "run " << length << " at " << at << " room " << room;
        }
        // The output filling at the break, and the count ending there.
        const Utf16Text t = utf16_run(filler, length, at, {});
        for (size_t room : {t.bytes_before_break, t.bytes_before_break + 1, t.bytes_before_break + 2})
          ASSERT_NO_FATAL_FAILURE(
              expect_encoded_alike(kernels(), t.units, room, SIZE_MAX, placement(++seed)))
              << "run " << length << " room " << room;
        ASSERT_NO_FATAL_FAILURE(expect_encoded_alike(kernels(), t.units, 4 * t.units.size() + 4,
                                                     t.characters_before_break,
                                                     placement(++seed)))
            << "run " << length << " count " << t.characters_before_break;
      }
    }
  }
}

// --- random and real text, both ways ---

const Bytes random_pieces[] = {
    {'a'}, {'Q'}, {' '}, {0xC3, 0xA9}, {0xD0, 0x96}, {0xE6, 0xBC, 0xA2}, {0xE3, 0x81, 0x82},
    {0xF0, 0x9F, 0x98, 0x80}, {0xEF, 0xBF, 0xBF}, {0xED, 0xB0, 0x80}, {0xC1, 0xBF}, {0xE0, 0x9F, 0xBF},
    {0x80}, {0xF8}, {0xE2, 0x82}, {0xF5, 0x80, 0x80, 0x80},
};

const std::string real_texts[] = {
    "The quick brown fox jumps over the lazy dog while the database engine sorts rows. ",
    "Les élèves français étudient à l'école où la forêt côtoie le château. Die Straße führt "
    "über grüne Hügel; Mädchen und Jungen spielen fröhlich. ",
    "日本語の文章は漢字、ひらがな、カタカナを組み合わせて書かれます。東京の天気は今日も晴れでしょう。",
    "한국어 문장은 한글 음절로 이루어져 있습니다. 데이터베이스가 문자열을 정렬합니다. ",
    "Съешь же ещё этих мягких французских булок, да выпей чаю. ",
    "لا يزال الأطفال يتعلمون اللغة العربية في المدارس والجامعات. ",
    "Party 🎉 time 😀 with 🍕 pizza and 🎸 music 🚀 launch 👍 ok 𝔘𝔫𝔦𝔠𝔬𝔡𝔢 🌍 ",
    "Price 12 € / Цена 12 евро / Τιμή 12 ευρώ / 価格は12ユーロです / Preis: zwölf Euro. ",
};

// The scalar path's UTF-16 form of UTF-8 text.
Units units_of(const Bytes& bytes) {
  Bytes terminated = bytes;
  terminated.push_back(0);
  Units out(bytes.size() + 1);
  const auto t = kernel_test::scalar_utf8_to_utf16(terminated.data(), SIZE_MAX, out.data(), out.size());
  out.resize(t.written);
  return out;
}

TEST_P(Utf8ToUtf16, RandomAndRealText) {
  std::mt19937 random(11);
  for (int round = 0; round < 3000; ++round) {
    Bytes text;
    const size_t pieces = random() % 160;
    const bool clean = round % 2 == 0;
    for (size_t i = 0; i < pieces; ++i) {
      const size_t pick = random() % (clean ? 8 : std::size(random_pieces));
      const size_t repeat = 1 + random() % 12;
      for (size_t r = 0; r < repeat; ++r)
        text.insert(text.end(), random_pieces[pick].begin(), random_pieces[pick].end());
    }
    const size_t room = random() % (text.size() + 3);
    const size_t limit = round % 3 == 0 ? random() % (text.size() + 2) : SIZE_MAX;
    ASSERT_NO_FATAL_FAILURE(expect_decoded_alike(kernels(), text, limit, room, placement(random())));
    ASSERT_NO_FATAL_FAILURE(
        expect_decoded_alike(kernels(), text, limit, text.size() + 1, placement(random())));
  }
  for (const std::string& phrase : real_texts) {
    Bytes text;
    while (text.size() < 6000) text.insert(text.end(), phrase.begin(), phrase.end());
    const Units units = units_of(text);
    for (size_t room : {units.size() + 1, units.size(), units.size() / 2, size_t{100}})
      ASSERT_NO_FATAL_FAILURE(expect_decoded_alike(kernels(), text, SIZE_MAX, room, placement(room)));
  }
}

TEST_P(Utf16ToUtf8, RandomAndRealText) {
  std::mt19937 random(12);
  for (int round = 0; round < 3000; ++round) {
    Units text;
    const size_t pieces = random() % 160;
    for (size_t i = 0; i < pieces; ++i) {
      const auto kind = random() % 6;
      const auto u = kind == 0 ? 1 + random() % 0x7F
                     : kind == 1 ? 0x80 + random() % 0x780
                     : kind == 2 ? 0xD800 + random() % 0x800
                     : kind == 3 ? 0xFFF0 + random() % 0x10
                                 : 0x800 + random() % 0xD000;
      const size_t repeat = 1 + random() % 20;
      for (size_t r = 0; r < repeat; ++r) text.push_back(static_cast<unichar>(u));
    }
    const size_t room = random() % (3 * text.size() + 3);
    const size_t count = round % 3 == 0 ? random() % (text.size() + 2) : SIZE_MAX;
    ASSERT_NO_FATAL_FAILURE(expect_encoded_alike(kernels(), text, room, count, placement(random())));
    ASSERT_NO_FATAL_FAILURE(
        expect_encoded_alike(kernels(), text, 3 * text.size() + 1, count, placement(random())));
  }
  for (const std::string& phrase : real_texts) {
    Bytes bytes;
    while (bytes.size() < 6000) bytes.insert(bytes.end(), phrase.begin(), phrase.end());
    const Units text = units_of(bytes);
    for (size_t room : {bytes.size() + 1, bytes.size(), bytes.size() / 2, size_t{100}})
      ASSERT_NO_FATAL_FAILURE(expect_encoded_alike(kernels(), text, room, SIZE_MAX, placement(room)));
  }
}

TVU_EVERY_KERNEL_LEVEL(Utf8ToUtf16);
TVU_EVERY_KERNEL_LEVEL(Utf16ToUtf8);

}  // namespace
