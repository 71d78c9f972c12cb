// The RCSU block paths against the plain models: texts of stretches of one kind (ASCII, the
// initial window, a defined window, Unicode-mode pairs) broken by lone elements at every
// offset around a block, and byte streams of every kind of element, at every alignment,
// cut at every length and expanded into every output size around their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "compress/compression_support.h"
#include "compress/reference_models.h"

namespace {

// Lengths around those where a block path stops or hands over: one block, two, a few more.
constexpr size_t stretch_lengths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 40};

size_t stretch_length(std::mt19937& rng) {
  return rng() % 2 == 0 ? stretch_lengths[rng() % std::size(stretch_lengths)] : 1 + rng() % 48;
}

uint32_t between(std::mt19937& rng, uint32_t first, uint32_t last) {
  return first + static_cast<uint32_t>(rng() % (last - first + 1));
}

// Stretches of ASCII, Latin-1 letters, Cyrillic, hiragana and ideographs, with now and then
// one unit that breaks a stretch: a control carried as itself or quoted, a private-use
// character, a lone letter of another script.
Units stretch_text(std::mt19937& rng, size_t length) {
  struct Range {
    uint32_t first, last;
  };
  static constexpr Range kinds[] = {
      {0x20, 0x7E}, {0xC0, 0xFF}, {0x0410, 0x044F}, {0x3041, 0x3096}, {0x4E00, 0x9FFF}};
  static constexpr unichar breaks[] = {0x000A, 0x0001, 0x0000, 0xE123, 0xFF85, 0x0391, 0x0020};
  Units text;
  while (text.size() < length) {
    const Range kind = kinds[rng() % std::size(kinds)];
    for (size_t k = stretch_length(rng); k > 0; --k)
      text.push_back(static_cast<unichar>(between(rng, kind.first, kind.last)));
    if (rng() % 2 == 0) text.push_back(breaks[rng() % std::size(breaks)]);
  }
  text.resize(length);
  return text;
}

// Byte streams of every kind of element: runs of bytes 0x20..0xFF, quotes of characters
// and of window definitions (now and then of the window at 0xFF80, whose last bytes are
// noncharacters), the five controls, Unicode-mode stretches closed by a window definition,
// and now and then an element that stops the reader: an invalid byte, a noncharacter.
Bytes element_stream(std::mt19937& rng, size_t elements) {
  Bytes out;
  const auto pair = [&](uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
  };
  const auto window_definition = [&] {
    return rng() % 8 == 0 ? 0xEFF8u : between(rng, 0xE008, 0xE9FF);
  };
  const auto character = [&] {
    const uint32_t v = between(rng, 0x0000, 0xDFFF);
    return rng() % 16 == 0 ? 0xFFFEu : v;
  };
  for (size_t e = 0; e < elements; ++e) {
    switch (rng() % 7) {
      case 0:
      case 1:
        for (size_t k = stretch_length(rng); k > 0; --k)
          out.push_back(static_cast<uint8_t>(between(rng, 0x20, 0xFF)));
        break;
      case 2:
        out.push_back(0x0E);
        pair(character());
        break;
      case 3:
        out.push_back(0x0E);
        pair(window_definition());
        break;
      case 4: {
        static constexpr uint8_t controls[] = {0x00, 0x09, 0x0A, 0x0C, 0x0D};
        out.push_back(controls[rng() % std::size(controls)]);
        break;
      }
      case 5:
        out.push_back(0x0F);
        for (size_t k = stretch_length(rng); k > 0; --k) pair(character());
        pair(window_definition());
        break;
      default:
        out.push_back(rng() % 2 == 0 ? 0x01 : 0x1F);
        break;
    }
  }
  return out;
}

// unircsu_dataExpand on the bytes placed `shift` bytes into their buffer, against the model:
// the result, the stop and every unit the model wrote.
void expect_expansion(const Bytes& bytes, size_t shift, int32_t out_size) {
  const size_t room = out_size > 0 ? static_cast<size_t>(out_size) - 1 : 0;
  const reference::RcsuExpansion model = reference::rcsu_expanded(bytes, room);
  Bytes buffer(shift, 0x41);
  buffer.insert(buffer.end(), bytes.begin(), bytes.end());
  const uint8_t* in = buffer.data() + shift;
  Guarded<unichar> out(out_size);
  const uint8_t* stop = nullptr;
  ASSERT_EQ(unircsu_dataExpand(out.data(), out_size, in, static_cast<int32_t>(bytes.size()), &stop),
            model.result)
      << "size " << out_size << ", shift " << shift;
  ASSERT_EQ(stop - in, model.stop) << "size " << out_size << ", shift " << shift;
  ASSERT_EQ(out.prefix(model.units.size()), model.units) << "size " << out_size;
  ASSERT_TRUE(out.untouched_from(room)) << "size " << out_size;
}

// Every alignment with room to spare, every output size around the units the bytes hold,
// and every cut of the bytes.
void expect_expansions(const Bytes& bytes) {
  const auto units = static_cast<int32_t>(reference::rcsu_expanded(bytes, SIZE_MAX).units.size());
  for (size_t shift = 0; shift < 16; ++shift) expect_expansion(bytes, shift, units + 1);
  for (int32_t size = 0; size <= units + 2; ++size) expect_expansion(bytes, 0, size);
  for (size_t cut = 0; cut < bytes.size(); ++cut)
    expect_expansion(Bytes(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(cut)), 0,
                     units + 1);
}

TEST(RcsuBlocks, CompressionIsTheModelsAtEveryAlignmentAndSize) {
  std::mt19937 rng(9301);
  for (int k = 0; k < 150; ++k) {
    const Units text = stretch_text(rng, 20 + rng() % 300);
    SCOPED_TRACE(text.size());
    const size_t n = text.size();
    const Bytes model = reference::rcsu_compressed(text, static_cast<size_t>(rcsu_room(n)));
    for (size_t shift = 0; shift < 8; ++shift) {
      Units buffer(shift, 0x41);
      buffer.insert(buffer.end(), text.begin(), text.end());
      Guarded<uint8_t> out(rcsu_room(n));
      const int32_t size = unircsu_dataCompress(out.data(), rcsu_room(n), buffer.data() + shift,
                                                static_cast<int32_t>(n), nullptr);
      ASSERT_EQ(size, static_cast<int32_t>(model.size())) << "shift " << shift;
      ASSERT_EQ(out.prefix(model.size()), model) << "shift " << shift;
    }
    // Output sizes where the budget ends inside a block: the same bytes, or no room.
    const auto whole = static_cast<int32_t>(model.size());
    for (int32_t size = std::max(0, whole - 40); size <= whole + 2; ++size) {
      const Outcome<uint8_t> o = rcsu_compress(text, size);
      if (o.result == UNIRCSU_NO_ROOM) continue;
      ASSERT_EQ(o.output, model) << size;
    }
    expect_expansions(model);
  }
}

TEST(RcsuBlocks, ExpansionIsTheModelsOnEveryElement) {
  std::mt19937 rng(9302);
  for (int k = 0; k < 300; ++k) {
    const Bytes bytes = element_stream(rng, 2 + rng() % 40);
    SCOPED_TRACE(bytes.size());
    expect_expansions(bytes);
  }
}

}  // namespace
