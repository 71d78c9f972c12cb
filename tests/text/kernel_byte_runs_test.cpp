// The runs of single bytes and units of the same value, and the lookups through a map of
// bytes, of every level against the element at a time definition: same count and output for
// runs ended at every offset up to a few hundred elements by an element outside the run, by
// the terminator or by the limit, at every alignment of the input, for sets of one range and
// of two, for maps full and with holes, and before a guard page.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "kernel_fixture.h"
#include "support/page_end_units.h"
#include "text/byte_runs.h"

namespace {

using kernel_test::EveryLevel;
using tvu::text::convert_mapped;
using tvu::text::convert_same;
using tvu::text::SameBytes;

constexpr size_t longest = 260;
constexpr size_t vector_bytes = 64;  // the widest aligned vector of any level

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

// `run(in, limit, out)` of a kernel against `reference(in, limit, out)` over texts of the
// elements `inside`, each run ended by one of `outside` (which leaves 0 out), the terminator
// or the limit.
template <class In, class Out, class Run, class Reference>
void expect_runs_alike(Run run, Reference reference, const std::vector<In>& inside,
                       const std::vector<In>& outside, std::mt19937& random) {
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
        ASSERT_EQ(run(text, limit, mine.data() + out_shift),
                  reference(text, limit, scalar.data() + out_shift))
            << "shift " << shift << " at " << at << " end " << static_cast<int>(end);
        ASSERT_EQ(mine, scalar) << "shift " << shift << " at " << at << " end "
                                << static_cast<int>(end);
        text[at] = kept;
      }
    }
  }
}

template <class In, class Out>
void expect_same_runs_alike(size_t (*kernel)(const In*, size_t, Out*, SameBytes),
                            SameBytes same, std::mt19937& random) {
  std::vector<In> inside, outside;
  split(same, inside, outside);
  expect_runs_alike<In, Out>(
      [&](const In* in, size_t limit, Out* out) { return kernel(in, limit, out, same); },
      [&](const In* in, size_t limit, Out* out) { return convert_same(in, limit, out, same); },
      inside, outside, random);
}

// Maps of every byte value to a byte, 0 for none: a permutation of the bytes 1..0xFF (as an
// EBCDIC set maps them), one with a hole in each sixteen, one that maps a single byte.
std::vector<std::vector<uint8_t>> maps(std::mt19937& random) {
  std::vector<uint8_t> permutation(256);
  for (size_t b = 0; b < 256; ++b) permutation[b] = static_cast<uint8_t>(b);
  std::shuffle(permutation.begin() + 1, permutation.end(), random);
  std::vector<uint8_t> holes = permutation;
  for (size_t h = 0; h < 16; ++h) holes[16 * h + (5 * h + 3) % 16] = 0;
  std::vector<uint8_t> single(256, 0);
  single[0xC1] = 0x41;
  return {permutation, holes, single};
}

// The elements a map converts and the others (0 left out); among the units the map does not
// convert are some whose low byte it maps.
template <class Element>
void split(const std::vector<uint8_t>& map, std::vector<Element>& inside,
           std::vector<Element>& outside) {
  for (uint32_t e = 1; e < 0x100; ++e)
    (map[e] != 0 ? inside : outside).push_back(static_cast<Element>(e));
  if constexpr (sizeof(Element) == 2) {
    constexpr unichar wide[] = {0x1C1, 0x100, 0x2041, 0xD8C1, 0xFFFF};
    outside.insert(outside.end(), std::begin(wide), std::end(wide));
  }
}

template <class In, class Out>
void expect_mapped_runs_alike(size_t (*kernel)(const In*, size_t, Out*, const uint8_t*),
                              const std::vector<uint8_t>& map, std::mt19937& random) {
  std::vector<In> inside, outside;
  split(map, inside, outside);
  expect_runs_alike<In, Out>(
      [&](const In* in, size_t limit, Out* out) { return kernel(in, limit, out, map.data()); },
      [&](const In* in, size_t limit, Out* out) {
        return convert_mapped(in, limit, out, map.data());
      },
      inside, outside, random);
}

using ByteRuns = EveryLevel;

TEST_P(ByteRuns, WidenedRunsEndedAtEveryOffset) {
  std::mt19937 random(31);
  for (const SameBytes& same : sets)
    ASSERT_NO_FATAL_FAILURE(expect_same_runs_alike(kernels().widen_run, same, random))
        << "set " << same.low_end << " " << same.high_start;
}

TEST_P(ByteRuns, NarrowedRunsEndedAtEveryOffset) {
  std::mt19937 random(32);
  for (const SameBytes& same : sets)
    ASSERT_NO_FATAL_FAILURE(expect_same_runs_alike(kernels().narrow_run, same, random))
        << "set " << same.low_end << " " << same.high_start;
}

TEST_P(ByteRuns, WidenedLookupsEndedAtEveryOffset) {
  std::mt19937 random(33);
  for (const std::vector<uint8_t>& map : maps(random))
    ASSERT_NO_FATAL_FAILURE(expect_mapped_runs_alike(kernels().widen_mapped, map, random));
}

TEST_P(ByteRuns, NarrowedLookupsEndedAtEveryOffset) {
  std::mt19937 random(34);
  for (const std::vector<uint8_t>& map : maps(random))
    ASSERT_NO_FATAL_FAILURE(expect_mapped_runs_alike(kernels().narrow_mapped, map, random));
}

// Every alignment of the input's start comes up as the length grows.
TEST_P(ByteRuns, TerminatorBeforeTheGuardPage) {
  const SameBytes latin1{0xFF, 0x100};
  uint8_t identity[256];
  for (size_t b = 0; b < 256; ++b) identity[b] = static_cast<uint8_t>(b);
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
    EXPECT_EQ(kernels().widen_mapped(guarded_bytes.data(), SIZE_MAX, wide.data(), identity),
              length);
    EXPECT_EQ(kernels().narrow_mapped(guarded_units.data(), SIZE_MAX, narrow.data(), identity),
              length);
    EXPECT_EQ(wide, units);
    EXPECT_EQ(narrow, bytes);
    // Without a terminator, read only as far as the limit.
    const PageEnd<uint8_t> counted_bytes(bytes.data(), length);
    const PageEnd<unichar> counted_units(units.data(), length);
    ASSERT_TRUE(counted_bytes.ok() && counted_units.ok());
    EXPECT_EQ(kernels().widen_run(counted_bytes.data(), length, wide.data(), latin1), length);
    EXPECT_EQ(kernels().narrow_run(counted_units.data(), length, narrow.data(), latin1), length);
    EXPECT_EQ(kernels().widen_mapped(counted_bytes.data(), length, wide.data(), identity), length);
    EXPECT_EQ(kernels().narrow_mapped(counted_units.data(), length, narrow.data(), identity),
              length);
  }
}

TVU_EVERY_KERNEL_LEVEL(ByteRuns);

}  // namespace
