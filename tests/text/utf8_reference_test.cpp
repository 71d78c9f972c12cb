// The word-at-a-time and SIMD paths of the UTF-8 conversions against a plain reference that
// follows the rules one character at a time: same result, stop position and output buffer
// for random and structured inputs, at every alignment, around the 8/16/32-unit steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <random>

#include "support/utf16_strings.h"
#include "talvekuni.h"
#include "text_test_support.h"
#include "utf8_conversion.h"

namespace {

using text_test::buffer_size;
using text_test::Bytes;
using text_test::canary16;
using text_test::canary8;
using text_test::library_decode;
using text_test::library_encode;
using text_test::Outcome;

// in: terminated; reads at most in_limit bytes.
Outcome<unichar> reference_decode(const Bytes& in, int32_t out_size, size_t in_limit) {
  // Units that are never written keep the canary, so comparing whole outcomes also catches a
  // library write beyond the terminator.
  Outcome<unichar> o{0, 0, Units(buffer_size(out_size), canary16)};
  // This has to come first: with no room even a terminator must not be written, and a negative
  // size cast to size_t below would look like a huge amount of room.
  if (out_size < 1) return {-2, 0, o.out};
  // The input ends at the terminator or at the limit, whichever is nearer, so SIZE_MAX means the
  // terminator alone decides.
  const size_t end = std::min(std::strlen(text_test::chars(in)), in_limit);
  size_t i = 0;
  size_t w = 0;
  bool overlong = false;
  // Captures by reference, so it reports i and w as they stand at the call. Since i moves only
  // after a whole sequence is stored, the stop is the start of the sequence that failed.
  auto fail = [&](int32_t r) {
    o.out[w] = 0;
    return Outcome<unichar>{r, i, o.out};
  };
  // A full output after an overlong form tells of the form.
  auto full = [&] { return fail(overlong ? -5 : -2); };
  while (i < end) {
    const size_t remaining = static_cast<size_t>(out_size) - w;
    // One unit plus the terminator must fit before the byte is even looked at. This keeps w below
    // out_size, so the terminator written at any exit has a place.
    if (remaining < 2) return full();
    const uint8_t b = in[i];
    size_t n;
    uint32_t v;
    if (b < 0x80) {
      n = 1, v = b;
    } else if ((b & 0xE0) == 0xC0) {
      n = 2, v = b & 0x1Fu;
    } else if ((b & 0xF0) == 0xE0) {
      n = 3, v = b & 0x0Fu;
    } else if ((b & 0xF8) == 0xF0) {
      n = 4, v = b & 0x07u;
    } else {
      return fail(-1);
    }
    // One test covers both a terminator and a limit that cut a sequence: E2 82 with a limit of 40
    // has end 2, and 0 + 3 > 2 gives -1.
    if (i + n > end) return fail(-1);
    for (size_t k = 1; k < n; ++k) {
      if ((in[i + k] & 0xC0) != 0x80) return fail(-1);
      // Each step appends six bits. For E2 82 AC, v goes from 2 to 0x82 to 0x20AC.
      v = v << 6 | (in[i + k] & 0x3Fu);
    }
    // The order decides the code: continuation bytes first, then room, then range. F4 90 80 80
    // gives -2 with two units left but -1 with three. An overlong four-byte form needs the three
    // units too, though it stores only one.
    if (n == 4) {
      if (remaining < 3) return full();
      if (v > 0x10FFFF) return fail(-1);
    }
    // Indexed by sequence length: the smallest value that needs that many bytes. C1 BF gives 0x7F,
    // below 0x80, so it is overlong. The flag is never cleared, so one such form marks the whole
    // conversion.
    const uint32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    overlong |= v < shortest[n];
    // Chosen by value, not by sequence length, because F0 8F BF BF has four bytes but yields the
    // single unit 0xFFFF.
    if (v >= 0x10000) {
      // For 0x1F600, 0xF600 >> 10 is 0x3D, giving 0xD83D, and the low ten bits 0x200 give 0xDE00.
      // The low half needs no subtraction, as 0x10000 has those bits clear.
      o.out[w++] = static_cast<unichar>(0xD800 + ((v - 0x10000) >> 10));
      o.out[w++] = static_cast<unichar>(0xDC00 + (v & 0x3FF));
    } else {
      o.out[w++] = static_cast<unichar>(v);
    }
    i += n;
  }
  o.out[w] = 0;
  return {overlong ? -5 : static_cast<int32_t>(w), i, o.out};
}

// in: terminated; converts at most max_characters characters.
Outcome<uint8_t> reference_encode(const Units& in, int32_t out_size, size_t max_characters) {
  Outcome<uint8_t> o{0, 0, Bytes(buffer_size(out_size), canary8)};
  if (out_size < 1) return {-2, 0, o.out};
  size_t i = 0;
  size_t w = 0;
  auto fail = [&](int32_t r) {
    o.out[w] = 0;
    return Outcome<uint8_t>{r, i, o.out};
  };
  // The limit counts characters, so a pair uses up one of them while i moves by two units.
  for (size_t characters = 0; in[i] != 0 && characters < max_characters; ++characters) {
    const uint32_t u = in[i];
    const size_t remaining = static_cast<size_t>(out_size) - w;
    // Reading in[i + 1] stays in bounds because in[i] is not 0, so the terminator is at i + 1 or
    // later. A high surrogate at the very end sees that 0 and counts as unpaired.
    const bool pair = u >= 0xD800 && u <= 0xDBFF && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF;
    const size_t length = u < 0x80 ? 1 : u < 0x800 ? 2 : pair ? 4 : 3;
    // Equality fails as well, since the terminator needs a byte of its own: 0x20AC takes three
    // bytes and does not fit into three.
    if (length >= remaining) return fail(-2);
    if (length == 3 && u >= 0xFFFE) return fail(-1);
    uint32_t v = u;
    // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (pair) v = 0x10000 + ((u - 0xD800) << 10) + (in[i + 1] - 0xDC00u);
    auto put = [&](uint32_t byte) { o.out[w++] = static_cast<uint8_t>(byte); };
    switch (length) {
      case 1: put(v); break;
      case 2: put(0xC0 | v >> 6), put(0x80 | (v & 0x3F)); break;
      case 3: put(0xE0 | v >> 12), put(0x80 | (v >> 6 & 0x3F)), put(0x80 | (v & 0x3F)); break;
      default:
        put(0xF0 | v >> 18), put(0x80 | (v >> 12 & 0x3F)), put(0x80 | (v >> 6 & 0x3F)),
            put(0x80 | (v & 0x3F));
    }
    i += pair ? 2 : 1;
  }
  o.out[w] = 0;
  return {static_cast<int32_t>(w), i, o.out};
}

// Output sizes around the interesting points: none, tiny, exactly enough, one short.
std::vector<int32_t> sizes_for(size_t needed, std::mt19937& random) {
  const auto n = static_cast<int32_t>(needed);
  std::vector<int32_t> sizes = {0, 1, 2, n + 1, n, n - 1, n + 40};
  // The modulus is at least 2 even for empty input, and the draw runs from 0 to needed + 1, the
  // size that also holds the terminator.
  sizes.push_back(static_cast<int32_t>(random() % (needed + 2)));
  sizes.push_back(static_cast<int32_t>(random() % (needed + 2)));
  // With needed at 0, n - 1 is -1; negative sizes are dropped here.
  sizes.erase(std::remove_if(sizes.begin(), sizes.end(), [](int32_t s) { return s < 0; }),
              sizes.end());
  return sizes;
}

// Returns void because the ASSERT macros need it. A failed one leaves only this function, so
// callers wrap the call in ASSERT_NO_FATAL_FAILURE to end the test. The byte count serves as the
// needed size, since no byte decodes to more than one unit.
void check_decode(const Bytes& terminated, std::mt19937& random) {
  const size_t length = terminated.size() - 1;
  for (int32_t size : sizes_for(length, random)) {
    // The reference is run without the shift, so the library must give the same outcome wherever
    // its input starts.
    const size_t shift = random() % 16;
    const auto expected = reference_decode(terminated, size, SIZE_MAX);
    ASSERT_EQ(library_decode(terminated, size, std::nullopt, shift), expected)
        << "length " << length << " size " << size;
    // Limits from 0 to length + 1 include an empty input, cuts inside a sequence and a limit past
    // the terminator.
    const auto limit = static_cast<int32_t>(random() % (length + 2));
    ASSERT_EQ(library_decode(terminated, size, limit, shift),
              reference_decode(terminated, size, static_cast<size_t>(limit)))
        << "length " << length << " size " << size << " limit " << limit;
  }
}

void check_encode(const Units& terminated, std::mt19937& random) {
  const size_t length = terminated.size() - 1;
  // Three bytes per unit is the upper bound: a lone unit takes at most three, and a pair takes
  // four for two units.
  for (int32_t size : sizes_for(length * 3, random)) {
    const size_t shift = random() % 8;
    ASSERT_EQ(library_encode(terminated, size, std::nullopt, shift),
              reference_encode(terminated, size, SIZE_MAX))
        << "length " << length << " size " << size;
    const auto count = static_cast<int32_t>(random() % (length + 2));
    ASSERT_EQ(library_encode(terminated, size, count, shift),
              reference_encode(terminated, size, static_cast<size_t>(count)))
        << "length " << length << " size " << size << " count " << count;
  }
}

// The first three entries must stay well-formed: the tests that build clean text pick from them by
// index.
const std::vector<Bytes> utf8_pieces = {
    {0xC3, 0xA9},       {0xE2, 0x82, 0xAC},       {0xF0, 0x9F, 0x98, 0x80},
    {0xED, 0xA0, 0x80}, {0xC0, 0x80},             {0xF0, 0x8F, 0xBF, 0xBF},
    {0x80},             {0xFF},                   {0xE2, 0x82},
    {0xF4, 0x90, 0x80, 0x80}, {0xDF, 0xBF},        {0x7F},
    {0xE0, 0x9F, 0xBF},
};

// As with the byte pieces, clean text draws on the first three entries, so units that are refused
// or unpaired belong after them.
const std::vector<Units> utf16_pieces = {
    {0xE9}, {0x20AC}, {0xD83D, 0xDE00}, {0xD800}, {0xDC00}, {0x7FF}, {0x800}, {0xFFFF}, {0x7F},
    {0xFFFD}, {0xDBFF, 0xDFFF}, {0x80},
};

// Runs of one-, two- and three-byte sequences (the decoder's wide steps), broken by every
// kind of sequence, well-formed or not, at every offset.
TEST(Utf8FastPaths, SequenceRunsBrokenAtEveryOffsetWhenDecoding) {
  // A fixed seed gives the same inputs in every run, so a reported failure can be repeated.
  std::mt19937 random(1);
  const Bytes fillers[] = {{'a'}, {0xC3, 0xA9}, {0xE6, 0xBC, 0xA2}};
  for (const Bytes& filler : fillers) {
    for (size_t run = 0; run <= 70; ++run) {
      for (size_t at = 0; at <= run; ++at) {
        for (const Bytes& piece : utf8_pieces) {
          Bytes in;
          for (size_t k = 0; k < run; ++k) {
            if (k == at) in.insert(in.end(), piece.begin(), piece.end());
            in.insert(in.end(), filler.begin(), filler.end());
          }
          // The loop inserts the piece before filler number at, so it never reaches the position
          // after the last filler.
          if (at == run) in.insert(in.end(), piece.begin(), piece.end());
          // The tail makes a truncated piece such as E2 82 run into an ordinary byte instead of
          // the terminator.
          in.insert(in.end(), 5, 'b');
          in.push_back(0);
          ASSERT_NO_FATAL_FAILURE(check_decode(in, random))
              << "filler " << filler.size() << " run " << run << " at " << at;
        }
      }
    }
  }
}

// Runs of ASCII, of two-byte and of three-byte units (the encoder's wide steps), broken by
// every kind of unit at every offset.
TEST(Utf8FastPaths, UnitRunsBrokenAtEveryOffsetWhenEncoding) {
  std::mt19937 random(4);
  for (const unichar filler : {unichar{'a'}, unichar{0xE9}, unichar{0x6F22}}) {
    for (size_t run = 0; run <= 70; ++run) {
      for (size_t at = 0; at <= run; ++at) {
        for (const Units& piece : utf16_pieces) {
          Units in(run, filler);
          // Varies every third unit by 0 to 6, so that misplaced units show up. The sums keep
          // their encoded length: 'a' reaches at most 'g', 0xE9 at most 0xEF.
          for (size_t k = 0; k < run; k += 3) in[k] = static_cast<unichar>(filler + k % 7);
          in.insert(in.begin() + static_cast<long>(at), piece.begin(), piece.end());
          in.insert(in.end(), 5, 'b');
          in.push_back(0);
          ASSERT_NO_FATAL_FAILURE(check_encode(in, random))
              << "filler " << filler << " run " << run << " at " << at;
        }
      }
    }
  }
}

TEST(Utf8FastPaths, RandomMixedText) {
  std::mt19937 random(2);
  for (int round = 0; round < 3000; ++round) {
    Bytes bytes;
    Units units;
    const int pieces = static_cast<int>(random() % 24);
    const bool clean = random() % 2 == 0;  // well-formed text, or with faults mixed in
    for (int p = 0; p < pieces; ++p) {
      if (random() % 3 != 0) {
        const size_t run = random() % 40;
        for (size_t k = 0; k < run; ++k) {
          // Zero is left out because it would end the input early.
          const auto ascii = static_cast<uint8_t>(1 + random() % 127);
          bytes.push_back(ascii);
          units.push_back(ascii);
        }
      } else {
        const size_t pick = random() % (clean ? 3 : utf8_pieces.size());
        bytes.insert(bytes.end(), utf8_pieces[pick].begin(), utf8_pieces[pick].end());
        // Picked separately from the byte piece, so bytes and units are two independent inputs,
        // not translations of each other.
        const size_t pick16 = random() % (clean ? 3 : utf16_pieces.size());
        units.insert(units.end(), utf16_pieces[pick16].begin(), utf16_pieces[pick16].end());
      }
    }
    bytes.push_back(0);
    units.push_back(0);
    ASSERT_NO_FATAL_FAILURE(check_decode(bytes, random)) << "round " << round;
    ASSERT_NO_FATAL_FAILURE(check_encode(units, random)) << "round " << round;
  }
}

TEST(Utf8FastPaths, RandomBytesAndUnits) {
  std::mt19937 random(3);
  for (int round = 0; round < 3000; ++round) {
    const size_t length = random() % 80;
    Bytes bytes;
    Units units;
    for (size_t k = 0; k < length; ++k) {
      bytes.push_back(static_cast<uint8_t>(1 + random() % 255));
      const auto kind = random() % 4;
      // A quarter ASCII, a quarter surrogates and half any nonzero unit. An even draw over all
      // units would make surrogates, and above all pairs, rare.
      const auto u = kind == 0 ? 1 + random() % 0x7F
                     : kind == 1 ? 0xD800 + random() % 0x800
                                 : 1 + random() % 0xFFFF;
      units.push_back(static_cast<unichar>(u));
    }
    bytes.push_back(0);
    units.push_back(0);
    ASSERT_NO_FATAL_FAILURE(check_decode(bytes, random)) << "round " << round;
    ASSERT_NO_FATAL_FAILURE(check_encode(units, random)) << "round " << round;
  }
}

// Inputs longer than the pieces a terminated input is measured in, with pairs and faults
// near every piece boundary.
TEST(Utf8FastPaths, LongInputsAcrossMeasuredPieces) {
  std::mt19937 random(5);
  for (int round = 0; round < 12; ++round) {
    Units units;
    Bytes bytes;
    // Long enough for the boundaries at 4096, 8192 and 12288.
    while (units.size() < 13000) {
      const size_t pick = random() % utf16_pieces.size();
      const bool clean = round % 2 == 0;
      const size_t piece = clean ? random() % 3 : pick;
      units.insert(units.end(), utf16_pieces[piece].begin(), utf16_pieces[piece].end());
      const size_t run = random() % 20;
      units.insert(units.end(), run, 'x');
      const size_t piece8 = clean ? random() % 3 : random() % utf8_pieces.size();
      bytes.insert(bytes.end(), utf8_pieces[piece8].begin(), utf8_pieces[piece8].end());
      bytes.insert(bytes.end(), run, 'x');
    }
    // A pair straddling each of the first piece boundaries.
    for (size_t boundary = 4096; boundary < units.size(); boundary += 4096) {
      // Overwrites in place, before the terminator is added, so the length and the later
      // boundaries do not move.
      units[boundary - 1] = 0xD83D;
      units[boundary] = 0xDE00;
    }
    units.push_back(0);
    bytes.push_back(0);
    ASSERT_NO_FATAL_FAILURE(check_encode(units, random)) << "round " << round;
    ASSERT_NO_FATAL_FAILURE(check_decode(bytes, random)) << "round " << round;
  }
}

TEST(Utf8FastPaths, RoundTripOfEveryScalarValue) {
  Units all;
  for (uint32_t v = 1; v <= 0x10FFFF; ++v) {
    if (v >= 0xD800 && v <= 0xDFFF) continue;
    // The encoder refuses these two with -1, which would end the conversion early.
    if (v == 0xFFFE || v == 0xFFFF) continue;
    if (v < 0x10000) {
      all.push_back(static_cast<unichar>(v));
    } else {
      all.push_back(static_cast<unichar>(0xD800 + ((v - 0x10000) >> 10)));
      all.push_back(static_cast<unichar>(0xDC00 + (v & 0x3FF)));
    }
  }
  all.push_back(0);
  // Three bytes per unit are enough for any text, and the terminator's own share covers its single
  // byte.
  Bytes utf8(all.size() * 3);
  const int32_t bytes_written =
      uniutf8_unistrToUTF8(text_test::chars(utf8), static_cast<int32_t>(utf8.size()), all.data(),
                           nullptr);
  ASSERT_GT(bytes_written, 0);
  Units back(all.size());
  // The output has exactly the room needed, so the final pair must be accepted with three units
  // left. The result leaves out the terminator, hence the - 1.
  ASSERT_EQ(uniutf8_unistrFromUTF8(back.data(), static_cast<int32_t>(back.size()),
                                   text_test::chars(utf8), nullptr),
            static_cast<int32_t>(all.size() - 1));
  EXPECT_EQ(back, all);
}

}  // namespace
