// i18nstrb_Compose into every output size from 0 to past the size the composed text needs:
// the output stops only where a piece ends (literal text at any unit; an argument, a kept
// "%x" pair, "%%" and a final "%" whole), is always terminated, and nothing after the
// terminator or beyond the size changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "composition/composition_support.h"

namespace {

struct RoomCase {
  std::u16string template_text;
  std::vector<std::u16string> arguments;
  std::u16string composed;
  std::vector<size_t> stops;  // the output lengths at which composition may stop
};

const RoomCase room_cases[] = {
    {u"abc", {}, u"abc", {0, 1, 2, 3}},
    {u"ab%1", {u"wxyz"}, u"abwxyz", {0, 1, 2, 6}},
    {u"%1 of %2", {u"3", u"10"}, u"3 of 10", {0, 1, 2, 3, 4, 5, 7}},
    {u"100%% %x %0", {}, u"100% %x %0", {0, 1, 2, 3, 4, 5, 7, 8, 10}},
    {u"%2%9%1%", {u"\u0661\u0662", u"\U00020000"}, u"\U00020000\u0661\u0662%", {0, 2, 4, 5}},
    {u"x%\u0663y%\u0E52z", {u"a", u"bb", u"ccc"}, u"xcccybbz", {0, 1, 4, 5, 7, 8}},
    {u"\u00E9t\u00E9 %5", {u"unused"}, u"\u00E9t\u00E9 ", {0, 1, 2, 3, 4}},
};

TEST(ComposeRoom, EverySizeUpToPastTheNeed) {
  for (const auto& c : room_cases) {
    const Arguments arguments(c.arguments);
    const size_t need = c.composed.size() + 1;
    for (uint32_t size = 0; size <= need + 3; ++size) {
      const Composed out = compose(c.template_text, arguments.list(), size);
      EXPECT_TRUE(out.canaries_kept) << "size " << size;
      if (size == 0) {
        EXPECT_EQ(out.result, UNIRC_BAD_BUFFER);
        continue;
      }
      const size_t room = size - 1;
      const size_t stop = *std::prev(std::upper_bound(c.stops.begin(), c.stops.end(), room));
      EXPECT_EQ(out.result, room >= c.composed.size() ? UNIRC_OK : UNIRC_BUFFER_TOO_SMALL)
          << "size " << size;
      ASSERT_TRUE(out.terminated) << "size " << size;
      EXPECT_EQ(out.text, c.composed.substr(0, stop)) << "size " << size;
    }
  }
}

}  // namespace
