// The kernels of every level on terminated input whose terminator is the last unit before an
// inaccessible page, for every alignment of the input's start: a read past the vector that
// holds the terminator faults. Also counted UTF-8 input without a terminator that ends there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel_fixture.h"
#include "support/page_end_units.h"

namespace {

using kernel_test::EveryLevel;
using kernel_test::finished;
using kernel_test::output_for;

using Bytes = std::vector<uint8_t>;
using Units = std::vector<unichar>;

// Texts of each kind of step, cut to `length` units (which may cut a sequence or a pair).
const std::string utf8_kinds[] = {
    std::string(200, 'a'),
    "aé漢bc€dé漢ÿxyzĀ漢字ab😀cdé漢éé漢字かなabcdéé漢aaaaaaaaaaaaaaaaaaaaéééééééééééééééééé漢字漢字漢字漢字",
    "漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字",
};

using GuardPage = EveryLevel;

TEST_P(GuardPage, Utf8TerminatorBeforeTheGuardPage) {
  for (const std::string& kind : utf8_kinds) {
    for (size_t length = 0; length <= 100 && length <= kind.size(); ++length) {
      Bytes text(kind.begin(), kind.begin() + static_cast<long>(length));
      text.push_back(0);
      const PageEnd<uint8_t> guarded(text.data(), text.size());
      ASSERT_TRUE(guarded.ok());
      const size_t room = length + 2;
      auto mine = output_for<unichar>(room, 0);
      auto scalar = output_for<unichar>(room, 0);
      const auto a = kernels().terminated_utf8_to_utf16(guarded.data(), SIZE_MAX, mine.data(), room);
      const auto b = kernel_test::scalar_utf8_to_utf16(guarded.data(), SIZE_MAX, scalar.data(), room);
      ASSERT_EQ(finished(a, mine, 0), finished(b, scalar, 0)) << "length " << length;
      // The same bytes without their terminator, read only as far as the limit.
      const PageEnd<uint8_t> counted(text.data(), length);
      ASSERT_TRUE(counted.ok());
      auto limited = output_for<unichar>(room, 0);
      const auto c = kernels().terminated_utf8_to_utf16(counted.data(), length, limited.data(), room);
      ASSERT_EQ(finished(c, limited, 0), finished(b, scalar, 0)) << "length " << length;
    }
  }
}

TEST_P(GuardPage, Utf16TerminatorBeforeTheGuardPage) {
  const Units kinds[] = {
      Units(100, 'a'),
      Units(100, 0xE9),
      Units(100, 0x6F22),
      {'a', 0xE9, 0x6F22, 0xD83D, 0xDE00, 'b', 0x20AC, 0xD800, 'c', 0xDC00, 'd', 0xFFFD,
       0xD83D, 0xDE00, 0xD83D, 0xDE00, 0xD83D, 0xDE00, 0xD83D, 0xDE00, 0xD83D, 0xDE00, 0xD83D},
  };
  for (const Units& kind : kinds) {
    for (size_t length = 0; length <= kind.size(); ++length) {
      Units text(kind.begin(), kind.begin() + static_cast<long>(length));
      text.push_back(0);
      const PageEnd<unichar> guarded(text.data(), text.size());
      ASSERT_TRUE(guarded.ok());
      const size_t room = 4 * length + 2;
      auto mine = output_for<uint8_t>(room, 0);
      auto scalar = output_for<uint8_t>(room, 0);
      const auto a = kernels().terminated_utf16_to_utf8(guarded.data(), mine.data(), room, SIZE_MAX);
      const auto b = kernel_test::scalar_utf16_to_utf8(guarded.data(), scalar.data(), room, SIZE_MAX);
      ASSERT_EQ(finished(a, mine, 0), finished(b, scalar, 0)) << "length " << length;
    }
  }
}

TVU_EVERY_KERNEL_LEVEL(GuardPage);

}  // namespace
