// The runs of single bytes and units of the same value of every level against the element
// at a time definition: same count and output for runs ended at every offset up to a few
// hundred elements by an element outside the run, by the terminator or by the limit, at every
// alignment of the input, for sets of one range and of two, and before a guard page.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "kernel_fixture.h"
#include "support/page_end_units.h"
#include "text/byte_runs.h"

namespace {

using kernel_test::EveryLevel;
using tvu::text::convert_same;
using tvu::text::SameBytes;

constexpr size_t longest = 260;
constexpr size_t vector_bytes = 32;

const SameBytes sets[] = {
    {0x7F, 0x100},  // ASCII
    {0xFF, 0x100},  // ISO 8859-1: no byte but the terminator lies outside
    {0x7F, 0xA0},   // code page 1252
    {0x3F, 0xF0},
    {0x03, 0x100},  // EBCDIC: only a few control bytes
    {0, 0x100},     // none
};

// The elements of `same` and the ones outside it (0 left out). Among the units outside are
// some whose low byte lies in the set, for kernels that would look at the low byte alone.
template <class Element>
void split(SameBytes same, std::vector<Element>& inside, std::vector<Element>& outside) {
  for (uint32_t e = 1; e < 0x100; ++e)
    (same.has(e) ? inside : outside).push_back(static_cast<Element>(e));
  if constexpr (sizeof(Element) == 2) {
    constexpr unichar wide[] = {0x100, 0x141, 0x1E9, 0x17F, 0x20AC, 0xD800, 0xFF41, 0xFFFF};
    outside.insert(outside.end(), std::begin(wide), std::end(wide));
  }
}

enum class End { outside, terminator, limit };

template <class In, class Out>
void expect_runs_alike(size_t (*kernel)(const In*, size_t, Out*, SameBytes), SameBytes same,
                       std::mt19937& random) {
  std::vector<In> inside, outside;
  split(same, inside, outside);
  // Where the set is empty every element ends the run at once.
  const std::vector<In>& filling = inside.empty() ? outside : inside;
  constexpr size_t step = vector_bytes / sizeof(In);
  std::vector<In> buffer(2 * step + longest + 1);
  const size_t aligned =
      (step - reinterpret_cast<uintptr_t>(buffer.data()) % vector_bytes / sizeof(In)) % step;
  for (size_t shift = 0; shift < step; ++shift) {
    In* text = buffer.data() + aligned + shift;
    for (size_t i = 0; i < longest; ++i) text[i] = filling[random() % filling.size()];
    text[longest] = 0;
    for (size_t at = 0; at <= longest; ++at) {
      for (const End end : {End::outside, End::terminator, End::limit}) {
        if (end == End::outside && outside.empty()) continue;
        const In kept = text[at];
        if (end == End::outside) text[at] = outside[random() % outside.size()];
        if (end == End::terminator) text[at] = 0;
        const size_t limit = end == End::limit ? at : SIZE_MAX;
        const size_t out_shift = at % 8;
        std::vector<Out> mine(out_shift + longest + 8, static_cast<Out>(0xEE));
        std::vector<Out> scalar = mine;
        ASSERT_EQ(kernel(text, limit, mine.data() + out_shift, same),
                  convert_same(text, limit, scalar.data() + out_shift, same))
            << "shift " << shift << " at " << at << " end " << static_cast<int>(end);
        ASSERT_EQ(mine, scalar) << "shift " << shift << " at " << at << " end "
                                << static_cast<int>(end);
        text[at] = kept;
      }
    }
  }
}

using ByteRuns = EveryLevel;

TEST_P(ByteRuns, WidenedRunsEndedAtEveryOffset) {
  std::mt19937 random(31);
  for (const SameBytes& same : sets)
    ASSERT_NO_FATAL_FAILURE(expect_runs_alike(kernels().widen_run, same, random))
        << "set " << same.low_end << " " << same.high_start;
}

TEST_P(ByteRuns, NarrowedRunsEndedAtEveryOffset) {
  std::mt19937 random(32);
  for (const SameBytes& same : sets)
    ASSERT_NO_FATAL_FAILURE(expect_runs_alike(kernels().narrow_run, same, random))
        << "set " << same.low_end << " " << same.high_start;
}

// Every alignment of the input's start comes up as the length grows.
TEST_P(ByteRuns, TerminatorBeforeTheGuardPage) {
  const SameBytes latin1{0xFF, 0x100};
  for (size_t length = 0; length <= 100; ++length) {
    std::vector<uint8_t> bytes(length, 0xE9);
    std::vector<unichar> units(length, 0xE9);
    bytes.push_back(0);
    units.push_back(0);
    const PageEnd<uint8_t> guarded_bytes(bytes.data(), bytes.size());
    const PageEnd<unichar> guarded_units(units.data(), units.size());
    ASSERT_TRUE(guarded_bytes.ok() && guarded_units.ok());
    std::vector<unichar> wide(length + 1);
    std::vector<uint8_t> narrow(length + 1);
    EXPECT_EQ(kernels().widen_run(guarded_bytes.data(), SIZE_MAX, wide.data(), latin1), length);
    EXPECT_EQ(kernels().narrow_run(guarded_units.data(), SIZE_MAX, narrow.data(), latin1), length);
    EXPECT_EQ(wide, units);  // the element after the run is left as it was: 0
    EXPECT_EQ(narrow, bytes);
    // Without a terminator, read only as far as the limit.
    const PageEnd<uint8_t> counted_bytes(bytes.data(), length);
    const PageEnd<unichar> counted_units(units.data(), length);
    ASSERT_TRUE(counted_bytes.ok() && counted_units.ok());
    EXPECT_EQ(kernels().widen_run(counted_bytes.data(), length, wide.data(), latin1), length);
    EXPECT_EQ(kernels().narrow_run(counted_units.data(), length, narrow.data(), latin1), length);
  }
}

TVU_EVERY_KERNEL_LEVEL(ByteRuns);

}  // namespace
