// The UTF-16 scans of every level against the baseline's loops: the length, the first and
// the last place of a unit, the first difference of two strings and the copy, with the unit,
// the difference, the terminator and the limit at every offset of strings of every length up
// to a few hundred units, at every alignment, and with the terminator before a guard page.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "kernel_fixture.h"
#include "support/page_end_units.h"
#include "text/kernel_levels.h"

namespace {

using kernel_test::EveryLevel;
using Units = std::vector<unichar>;

constexpr size_t longest = 260;
constexpr unichar canary = kernel_test::canary16;

// A terminated string at `shift` units into a buffer that ends with its terminator.
struct Placed {
  Units buffer;
  size_t shift;
  const unichar* data() const { return buffer.data() + shift; }
};

Placed placed(const Units& text, size_t shift) {
  Placed p{Units(shift, 'x'), shift};
  p.buffer.insert(p.buffer.end(), text.begin(), text.end());
  p.buffer.push_back(0);
  return p;
}

// Units that are neither 0 nor `avoided`, of every size, many of them from 0x80 up.
Units random_units(std::mt19937& random, size_t length, unichar avoided) {
  Units text;
  while (text.size() < length) {
    const auto u = static_cast<unichar>(random() % 4 == 0 ? 1 + random() % 0x7F : 1 + random() % 0xFFFF);
    if (u != avoided) text.push_back(u);
  }
  return text;
}

using Scans = EveryLevel;

TEST_P(Scans, LengthWithTheLimitAtEveryOffset) {
  std::mt19937 random(21);
  for (size_t length = 0; length <= longest; ++length) {
    const Placed s = placed(random_units(random, length, 0), length % 16);
    for (size_t limit = 0; limit <= length + 1; ++limit)
      ASSERT_EQ(kernels().length(s.data(), limit), tvu::text::scalar_length(s.data(), limit))
          << "length " << length << " limit " << limit;
    ASSERT_EQ(kernels().length(s.data(), SIZE_MAX), length);
  }
}

TEST_P(Scans, FindTheFirstAndTheLastUnitAtEveryOffset) {
  std::mt19937 random(22);
  const unichar c = 0xE9;
  for (size_t length = 0; length <= longest; ++length) {
    const Units text = random_units(random, length, c);
    for (size_t at = 0; at <= length; ++at) {
      Units with = text;
      if (at < length) with[at] = c;
      // A second place after the first, for the last one to be found.
      if (at + 5 < length) with[at + 5] = c;
      const Placed s = placed(with, (length + at) % 16);
      ASSERT_EQ(kernels().find(s.data(), c), tvu::text::scalar_find(s.data(), c))
          << "length " << length << " at " << at;
      ASSERT_EQ(kernels().find_last(s.data(), c), tvu::text::scalar_find_last(s.data(), c))
          << "length " << length << " at " << at;
    }
  }
}

TEST_P(Scans, FirstDifferenceAtEveryOffset) {
  std::mt19937 random(23);
  for (size_t length = 0; length <= longest; ++length) {
    const Units text = random_units(random, length, 0);
    for (size_t at = 0; at <= length; ++at) {
      Units other = text;
      if (at < length) other[at] = static_cast<unichar>(other[at] ^ 0x100);
      Units shorter(text.begin(), text.begin() + static_cast<long>(at));
      const Placed a = placed(text, at % 16);
      // The other string at another alignment, and as the first argument too.
      for (const Units& b_text : {other, shorter}) {
        const Placed b = placed(b_text, (at * 5 + 3) % 16);
        for (size_t limit : {SIZE_MAX, at, at + 1, length}) {
          ASSERT_EQ(kernels().mismatch(a.data(), b.data(), limit),
                    tvu::text::scalar_mismatch(a.data(), b.data(), limit))
              << "length " << length << " at " << at << " limit " << limit;
          ASSERT_EQ(kernels().mismatch(b.data(), a.data(), limit),
                    tvu::text::scalar_mismatch(b.data(), a.data(), limit))
              << "length " << length << " at " << at << " limit " << limit;
        }
      }
    }
  }
}

TEST_P(Scans, CopyWithTheLimitAtEveryOffset) {
  std::mt19937 random(24);
  for (size_t length = 0; length <= longest; ++length) {
    const Placed src = placed(random_units(random, length, 0), length % 16);
    for (size_t limit = 0; limit <= length + 1; ++limit) {
      const size_t shift = (limit * 3) % 16;
      Units mine(shift + length + 8, canary);
      Units scalar = mine;
      ASSERT_EQ(kernels().copy(mine.data() + shift, src.data(), limit),
                tvu::text::scalar_copy(scalar.data() + shift, src.data(), limit));
      ASSERT_EQ(mine, scalar) << "length " << length << " limit " << limit;
    }
  }
}

TEST_P(Scans, TerminatorBeforeTheGuardPage) {
  std::mt19937 random(25);
  for (size_t length = 0; length <= 100; ++length) {
    Units text = random_units(random, length, 'q');
    text.push_back(0);
    const PageEnd<unichar> s(text.data(), text.size());
    const PageEnd<unichar> same(text.data(), text.size());
    ASSERT_TRUE(s.ok() && same.ok());
    EXPECT_EQ(kernels().length(s.data(), SIZE_MAX), length);
    EXPECT_EQ(*kernels().find(s.data(), 'q'), 0);
    EXPECT_EQ(kernels().find_last(s.data(), 'q'), nullptr);
    EXPECT_EQ(kernels().mismatch(s.data(), same.data(), SIZE_MAX), length);
    Units copied(length + 1, canary);
    EXPECT_EQ(kernels().copy(copied.data(), s.data(), SIZE_MAX), length);
    // Units without a terminator, read only as far as the limit.
    const PageEnd<unichar> counted(text.data(), length);
    ASSERT_TRUE(counted.ok());
    EXPECT_EQ(kernels().length(counted.data(), length), length);
    EXPECT_EQ(kernels().copy(copied.data(), counted.data(), length), length);
    EXPECT_EQ(kernels().mismatch(counted.data(), s.data(), length), length);
  }
}

TVU_EVERY_KERNEL_LEVEL(Scans);

}  // namespace
