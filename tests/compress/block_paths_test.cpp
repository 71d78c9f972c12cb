// The block paths of compact compression and expansion against the plain model, on texts
// long enough for them: at every alignment of the input, at every length and output size
// around where the paths hand over to the element-by-element loops, with a break (a change
// of script, a marker, the terminator) at every offset, and with the terminator on the last
// unit before an inaccessible page.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "compress/compression_support.h"
#include "compress/reference_models.h"
#include "support/page_end_units.h"

namespace {

constexpr unichar marker = 0xFFFF;

// Stretches of one high byte, of lengths around those where the block paths change course
// (literals, the shortest runs, the longest run read from a chunk's bitmap, a full run),
// in scripts of high bytes 0x00 to 0xFF, with now and then low bytes 0x00 and 0xFF (which
// may pack to 0x0000 and 0xFFFF).
Units stretch_text(std::mt19937& rng, size_t length) {
  static constexpr size_t lengths[] = {1,  2,  3,  5,  6,  7,   8,   15,  16,  17,  31,
                                       33, 55, 56, 57, 58, 254, 255, 256, 300, 511, 600};
  static constexpr uint32_t highs[] = {0x00, 0x04, 0x06, 0x30, 0x4E, 0xFF};
  Units text;
  while (text.size() < length) {
    const size_t stretch = rng() % 3 == 0 ? lengths[rng() % std::size(lengths)] : 1 + rng() % 64;
    const uint32_t high = highs[rng() % std::size(highs)];
    // Now and then a stretch of one low byte, else low bytes at random.
    const auto kind = rng() % 16;
    for (size_t k = 0; k < stretch; ++k) {
      const uint32_t low = kind == 0 ? 0x00 : kind == 1 ? 0xFF : static_cast<uint32_t>(rng() % 256);
      uint32_t unit = high << 8 | low;
      if (unit == 0) unit = 0x20;
      if (unit == marker) unit = 0xFFFE;
      text.push_back(static_cast<unichar>(unit));
    }
  }
  text.resize(length);
  return text;
}

// A terminated copy of the text `shift` units into its buffer, so that the text starts at
// each alignment of a vector. A compact run of a high byte other than 0 holds as many packed
// units as its header says, whatever they are, so that a string may go on past a 0x0000 for
// 128 units: they follow, as zeros.
struct Shifted {
  static constexpr size_t closing = 1 + 128;
  Units buffer;
  size_t shift;
  Shifted(const Units& text, size_t shift_units) : buffer(shift_units, 0x41), shift(shift_units) {
    buffer.insert(buffer.end(), text.begin(), text.end());
    buffer.insert(buffer.end(), closing, 0);
  }
  unichar* data() { return buffer.data() + shift; }
  // The units from the text's start to the end of the buffer.
  Units units() const { return Units(buffer.begin() + static_cast<ptrdiff_t>(shift), buffer.end()); }
};

// --- compact compression ---

// What unicmprs_strCompress gives for `out_size` units, from the model's form: its elements
// while they fit before the last unit (a run whole or not at all), then the terminator.
struct CompactOutcome {
  int32_t result;
  Units form;  // terminated
  ptrdiff_t stop;
};

CompactOutcome compact_model(const Units& text, int32_t out_size) {
  const Units whole = reference::compact_compressed(terminated(text));
  const size_t room = static_cast<size_t>(out_size) - 1;
  size_t w = 0;
  size_t at = 0;  // in the text
  while (whole[w] != 0) {
    const bool run = whole[w] == marker;
    const size_t count = run ? (whole[w + 1] & 0xFFu) : 1;
    const size_t units = run ? 2 + (count + 1) / 2 : 1;
    if (room - w < units) {
      Units form(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(w));
      form.push_back(0);
      return {UNICMPRS_FAILED, form, static_cast<ptrdiff_t>(at)};
    }
    w += units;
    at += count;
  }
  return {static_cast<int32_t>(w + 1), whole, static_cast<ptrdiff_t>(at)};
}

void expect_compact_compression(unichar* in, size_t length, int32_t out_size, const Units& text) {
  const CompactOutcome expected = compact_model(text, out_size);
  Guarded<unichar> out(out_size);
  const unichar* stop = nullptr;
  ASSERT_EQ(unicmprs_strCompress(out.data(), out_size, in, &stop), expected.result) << out_size;
  ASSERT_EQ(out.prefix(expected.form.size()), expected.form) << out_size;
  ASSERT_EQ(stop - in, expected.stop) << out_size;
  ASSERT_TRUE(out.guard_intact());
  (void)length;
}

TEST(CompactBlocks, CompressionIsTheModelsAtEveryAlignment) {
  std::mt19937 rng(9101);
  for (int k = 0; k < 40; ++k) {
    const Units text = stretch_text(rng, 1100 + rng() % 3000);
    SCOPED_TRACE(text.size());
    for (size_t shift = 0; shift < 8; ++shift) {
      Shifted in(text, shift);
      // With room to spare the blocks reach the end; with the exact room they stop short.
      const auto exact = static_cast<int32_t>(reference::compact_compressed(terminated(text)).size());
      for (const int32_t out_size : {exact, exact + 700}) {
        expect_compact_compression(in.data(), text.size(), out_size, text);
      }
      unichar* end = nullptr;
      const int32_t units = unicmprs_strCompressInPlace(in.data(), &end);
      EXPECT_EQ(Units(in.data(), in.data() + units), reference::compact_compressed(terminated(text)))
          << "in place, shifted by " << shift;
    }
  }
}

TEST(CompactBlocks, CompressionAtEveryLength) {
  std::mt19937 rng(9102);
  const Units text = stretch_text(rng, 1500);
  for (size_t length = 1000; length <= text.size(); ++length) {
    const Units prefix(text.begin(), text.begin() + static_cast<ptrdiff_t>(length));
    Shifted in(prefix, length % 8);
    expect_compact_compression(in.data(), length, static_cast<int32_t>(length + 700), prefix);
  }
}

TEST(CompactBlocks, CompressionAtEveryOutputSize) {
  std::mt19937 rng(9103);
  for (int k = 0; k < 3; ++k) {
    const Units text = stretch_text(rng, 1400);
    Shifted in(text, static_cast<size_t>(k));
    for (int32_t out_size = 1; out_size <= static_cast<int32_t>(text.size()) + 2; ++out_size)
      expect_compact_compression(in.data(), text.size(), out_size, text);
  }
}

// A marker anywhere fails both compressors before anything is written.
TEST(CompactBlocks, MarkerAtEveryOffset) {
  std::mt19937 rng(9104);
  const Units text = stretch_text(rng, 1300);
  for (size_t at = 0; at < text.size(); ++at) {
    Units marked = text;
    marked[at] = marker;
    Shifted in(marked, at % 8);
    Guarded<unichar> out(2000);
    const unichar* stop = nullptr;
    ASSERT_EQ(unicmprs_strCompress(out.data(), 2000, in.data(), &stop), UNICMPRS_FAILED);
    ASSERT_EQ(stop - in.data(), static_cast<ptrdiff_t>(at));
    ASSERT_TRUE(out.untouched_from(0));
    unichar* in_place_stop = nullptr;
    ASSERT_EQ(unicmprs_strCompressInPlace(in.data(), &in_place_stop), UNICMPRS_FAILED);
    ASSERT_EQ(in_place_stop - in.data(), static_cast<ptrdiff_t>(at));
    ASSERT_EQ(Units(in.data(), in.data() + marked.size()), marked);
    ASSERT_EQ(unicmprs_strIsCompressed(in.data()), 1);
  }
}

// The terminator on the last unit of a page, for strings that start at every alignment.
TEST(CompactBlocks, TerminatorBeforeAnInaccessiblePage) {
  std::mt19937 rng(9105);
  const Units text = stretch_text(rng, 1200);
  for (size_t length = 0; length < text.size(); length += length < 80 || length > 1100 ? 1 : 37) {
    const Units prefix = terminated(Units(text.begin(), text.begin() + static_cast<ptrdiff_t>(length)));
    const PageEndUnits in(prefix.data(), prefix.size());
    ASSERT_TRUE(in.ok());
    const Units form = reference::compact_compressed(prefix);
    Guarded<unichar> out(static_cast<int32_t>(length + 700));
    ASSERT_EQ(unicmprs_strCompress(out.data(), static_cast<int32_t>(length + 700), in.data(), nullptr),
              static_cast<int32_t>(form.size()));
    ASSERT_EQ(out.prefix(form.size()), form);
    ASSERT_EQ(unicmprs_strIsCompressed(in.data()), 0);
    const PageEndUnits compressed(form.data(), form.size());
    ASSERT_EQ(unicmprs_strIsCompressed(compressed.data()),
              std::find(form.begin(), form.end(), marker) != form.end() ? 1 : 0);
  }
}

// --- compact expansion ---

// The expander element by element, as the format states it: the result, the units written
// before the terminator and the stop, for any terminated units.
struct ExpandOutcome {
  int32_t result;
  Units units;
  ptrdiff_t stop;
};

ExpandOutcome compact_expand_model(const Units& in, int32_t out_size) {
  if (out_size < 1) return {UNICMPRS_OUTPUT_FULL, {}, 0};
  const size_t room = static_cast<size_t>(out_size) - 1;
  Units out;
  const auto stopped = [&](int32_t result, size_t at) {
    return ExpandOutcome{result, out, static_cast<ptrdiff_t>(at)};
  };
  for (size_t i = 0;;) {
    if (in[i] == 0) return stopped(static_cast<int32_t>(out.size()) + 1, i);
    if (in[i] != marker) {
      if (out.size() == room) return stopped(UNICMPRS_OUTPUT_FULL, i);
      out.push_back(in[i++]);
      continue;
    }
    const uint32_t head = in[i + 1];
    if (head == 0) return stopped(UNICMPRS_TRUNCATED, i + 1);
    const uint32_t high = head >> 8;
    for (uint32_t k = 0; k < (head & 0xFFu); ++k) {
      const size_t at = i + 2 + k / 2;
      if (high == 0 && in[at] == 0) return stopped(UNICMPRS_TRUNCATED, at);
      const uint32_t character = high << 8 | (k % 2 == 0 ? in[at] >> 8 : in[at] & 0xFFu);
      if (character == 0 || character == marker) return stopped(UNICMPRS_BAD_CHARACTER, at);
      if (out.size() == room) return stopped(UNICMPRS_OUTPUT_FULL, at);
      out.push_back(static_cast<unichar>(character));
    }
    i += 2 + ((head & 0xFFu) + 1) / 2;
  }
}

void expect_compact_expansion(const unichar* in, const Units& form, int32_t out_size) {
  const ExpandOutcome expected = compact_expand_model(form, out_size);
  Guarded<unichar> out(out_size);
  const unichar* stop = nullptr;
  ASSERT_EQ(unicmprs_strExpand(out.data(), out_size, in, &stop), expected.result) << out_size;
  ASSERT_EQ(stop - in, expected.stop) << out_size;
  ASSERT_TRUE(out.guard_intact());
  if (out_size < 1) return;
  ASSERT_EQ(out.prefix(expected.units.size() + 1), terminated(expected.units)) << out_size;
  if (expected.result != UNICMPRS_OUTPUT_FULL) {
    ASSERT_EQ(unicmprs_strLength(in), static_cast<int32_t>(expected.units.size()) + 1);
  }
}

// The compact form of a stretch text, as the model writes it.
Units compact_form(std::mt19937& rng, size_t length) {
  return reference::compact_compressed(terminated(stretch_text(rng, length)));
}

TEST(CompactBlocks, ExpansionAtEveryAlignment) {
  std::mt19937 rng(9201);
  for (int k = 0; k < 40; ++k) {
    const Units form = compact_form(rng, 1100 + rng() % 4000);
    const Units text = without_terminator(
        compact_expand_model(form, static_cast<int32_t>(form.size()) * 2 + 2).units);
    SCOPED_TRACE(text.size());
    for (size_t shift = 0; shift < 8; ++shift) {
      Shifted in(without_terminator(form), shift);
      for (const auto out_size : {text.size() + 1, text.size() + 2400})
        expect_compact_expansion(in.data(), form, static_cast<int32_t>(out_size));
    }
  }
}

TEST(CompactBlocks, ExpansionAtEveryOutputSize) {
  std::mt19937 rng(9202);
  for (int k = 0; k < 3; ++k) {
    const Units form = compact_form(rng, 3000);
    Shifted in(without_terminator(form), static_cast<size_t>(k));
    for (int32_t out_size = 0; out_size <= 3002; ++out_size)
      expect_compact_expansion(in.data(), form, out_size);
  }
}

// Runs that yield 0x0000 or 0xFFFF, a header 0x0000 and a packed 0x0000 of high byte 0 (the
// terminator inside a run) at every offset of a long compressed string.
TEST(CompactBlocks, ExpansionBreaksAtEveryOffset) {
  std::mt19937 rng(9203);
  const Units form = compact_form(rng, 3000);
  const unichar breaks[] = {0x0000, 0x00FF, 0xFF00, 0xFFFF, 0x6100, 0x0061};
  for (size_t at = 0; at + 1 < form.size(); ++at) {
    for (const unichar unit : breaks) {
      Units broken = form;
      broken[at] = unit;
      Shifted in(without_terminator(broken), at % 8);
      expect_compact_expansion(in.data(), in.units(), 6000);
    }
  }
}

TEST(CompactBlocks, ExpansionWithTheTerminatorBeforeAnInaccessiblePage) {
  std::mt19937 rng(9204);
  const Units text = stretch_text(rng, 1900);
  for (size_t length = 0; length < text.size(); length += length < 80 || length > 1800 ? 1 : 41) {
    const Units form =
        reference::compact_compressed(terminated(Units(text.begin(), text.begin() + static_cast<ptrdiff_t>(length))));
    const PageEndUnits in(form.data(), form.size());
    ASSERT_TRUE(in.ok());
    expect_compact_expansion(in.data(), form, static_cast<int32_t>(length + 2400));
  }
}

}  // namespace
