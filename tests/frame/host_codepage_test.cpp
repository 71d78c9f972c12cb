#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/utf16_strings.h"
#include "talvekuni.h"

namespace {

struct ToHostCase {
  Units input;  // without the NUL
  int32_t size;
  int32_t result;
  std::vector<unsigned char> output;  // with the NUL; empty when nothing may be written
};

TEST(HostCodePage, ToASCII) {
  const ToHostCase cases[] = {
      {{'a', 'b', 'c'}, 4, UNIRC_OK, {'a', 'b', 'c', 0}},
      {{'a', 'b', 'c'}, 3, UNIRC_CVT_OUTPUT_TOO_SMALL, {}},
      {{}, 1, UNIRC_OK, {0}},
      {{'a', 'b', 'c'}, 0, UNIRC_OK, {}},  // size query
      {{'a'}, -1, UNIRC_CVT_BAD_INPUT, {}},
      {{0x4E00}, 4, UNIRC_OK, {0xE4, 0xB8, 0x80, 0}},
      {{0x4E00}, 3, UNIRC_CVT_OUTPUT_TOO_SMALL, {}},
      {{0xD83D, 0xDE00}, 5, UNIRC_OK, {0xF0, 0x9F, 0x98, 0x80, 0}},
      {{0xD800, 'x'}, 3, UNIRC_OK, {'?', 'x', 0}},  // unpaired: the default character
      {{'x', 0xDC00}, 3, UNIRC_OK, {'x', '?', 0}},
  };
  for (const auto& c : cases) {
    const Units input = terminated(c.input);
    unsigned char out[16];
    std::memset(out, 0xAA, sizeof out);
    EXPECT_EQ(uniconv_ToASCII(reinterpret_cast<char*>(out), c.size, input.data()), c.result)
        << "case of size " << c.size;
    size_t i = 0;
    for (; i < c.output.size(); ++i) EXPECT_EQ(out[i], c.output[i]) << i;
    for (; i < sizeof out; ++i) EXPECT_EQ(out[i], 0xAA) << "written past the result at " << i;
  }
}

TEST(HostCodePage, FromASCII) {
  struct Case {
    const char* input;
    int32_t size;
    int32_t result;
    Units output;
  };
  const Case cases[] = {
      {"abc", 4, UNIRC_OK, {'a', 'b', 'c', 0}},
      {"abc", 3, UNIRC_CVT_OUTPUT_TOO_SMALL, {}},
      {"", 1, UNIRC_OK, {0}},
      {"abc", 0, UNIRC_OK, {}},
      {"abc", -5, UNIRC_CVT_BAD_INPUT, {}},
      {"\xC3\xA9t\xC3\xA9", 4, UNIRC_OK, {0xE9, 't', 0xE9, 0}},
      {"\xF0\x9F\x98\x80", 3, UNIRC_OK, {0xD83D, 0xDE00, 0}},
      {"\xF0\x9F\x98\x80", 2, UNIRC_CVT_OUTPUT_TOO_SMALL, {}},
      {"a\xC3", 8, UNIRC_CVT_BAD_INPUT, {}},        // cut sequence
      {"\xC0\x80", 8, UNIRC_CVT_BAD_INPUT, {}},     // overlong
      {"\xED\xA0\x80", 8, UNIRC_CVT_BAD_INPUT, {}}, // encoded surrogate
      {"\xFF", 8, UNIRC_CVT_BAD_INPUT, {}},
  };
  for (const auto& c : cases) {
    unichar out[8];
    for (auto& u : out) u = 0xAAAA;
    EXPECT_EQ(uniconv_FromASCII(out, c.size, c.input), c.result) << c.input;
    size_t i = 0;
    for (; i < c.output.size(); ++i) EXPECT_EQ(out[i], c.output[i]) << c.input << " at " << i;
    for (; i < 8; ++i) EXPECT_EQ(out[i], 0xAAAA) << c.input << " written past at " << i;
  }
}

TEST(HostCodePage, NullArgumentsAreBadInput) {
  char out[4];
  unichar wide[4];
  const unichar abc[] = {'a', 0};
  EXPECT_EQ(uniconv_ToASCII(out, 4, nullptr), UNIRC_CVT_BAD_INPUT);
  EXPECT_EQ(uniconv_ToASCII(nullptr, 4, abc), UNIRC_CVT_BAD_INPUT);
  EXPECT_EQ(uniconv_FromASCII(wide, 4, nullptr), UNIRC_CVT_BAD_INPUT);
}

}  // namespace
