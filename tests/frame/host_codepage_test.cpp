/*
 * Runs tables of conversions through uniconv_ToASCII and uniconv_FromASCII and checks both the
 * result code and the whole output buffer. Each direction first runs the cases that hold on every
 * code page, then those chosen by the code page of the host. The two expect helpers fill the
 * buffer with a marker before the call, so that a write past the expected output shows up.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/host_forms.h"
#include "support/utf16_strings.h"
#include "talvekuni.h"

namespace {

// The size is the output room in bytes and includes the NUL. It is passed on as it stands, so 0
// and negative values reach the function too.
struct ToHostCase {
  Units input;  // without the NUL
  int32_t size;
  int32_t result;
  std::vector<unsigned char> output;  // with the NUL; empty when nothing may be written
};

// Here the size counts 16-bit units, not input bytes.
struct FromHostCase {
  const char* input;
  int32_t size;
  int32_t result;
  Units output;
};

// What every code page gives alike: ASCII text and the size rules.
const ToHostCase to_host_everywhere[] = {
    {{'a', 'b', 'c'}, 4, UNIRC_OK, {'a', 'b', 'c', 0}},
    {{'a', 'b', 'c'}, 3, UNIRC_CVT_OUTPUT_TOO_SMALL, {}},
    {{}, 1, UNIRC_OK, {0}},
    {{'a', 'b', 'c'}, 0, UNIRC_OK, {}},  // size query
    {{'a'}, -1, UNIRC_CVT_BAD_INPUT, {}},
};

const FromHostCase from_host_everywhere[] = {
    {"abc", 4, UNIRC_OK, {'a', 'b', 'c', 0}},
    {"abc", 3, UNIRC_CVT_OUTPUT_TOO_SMALL, {}},
    {"", 1, UNIRC_OK, {0}},
    {"abc", 0, UNIRC_OK, {}},
    {"abc", -5, UNIRC_CVT_BAD_INPUT, {}},
};

// The cases of the host's code page: UTF-8, and the ANSI code pages the Windows tests run
// under. A character the code page cannot hold becomes '?', never a character that only looks
// like it (a full-width solidus must not become a separator).
std::vector<ToHostCase> to_host_cases(uint32_t code_page) {
  switch (code_page) {
    // U+4E00 takes three bytes and the NUL a fourth, so 4 is enough and 3 is too small.
    case utf8_code_page:
      return {
          {{0x4E00}, 4, UNIRC_OK, {0xE4, 0xB8, 0x80, 0}},
          {{0x4E00}, 3, UNIRC_CVT_OUTPUT_TOO_SMALL, {}},
          {{0xD83D, 0xDE00}, 5, UNIRC_OK, {0xF0, 0x9F, 0x98, 0x80, 0}},
          {{0xD800, 'x'}, 3, UNIRC_OK, {'?', 'x', 0}},  // unpaired: the default character
          {{'x', 0xDC00}, 3, UNIRC_OK, {'x', '?', 0}},
      };
    case 1252:
      return {
          {{0x00E9, 0x20AC}, 3, UNIRC_OK, {0xE9, 0x80, 0}},
          {{0x00E9, 0x20AC}, 2, UNIRC_CVT_OUTPUT_TOO_SMALL, {}},
          {{0x4E00}, 2, UNIRC_OK, {'?', 0}},
          {{0xFF0F, 0x0100}, 3, UNIRC_OK, {'?', '?', 0}},
          {{0xD800, 'x'}, 3, UNIRC_OK, {'?', 'x', 0}},
      };
    // U+4E00 takes two bytes here but half-width U+FF71 only one, so with the NUL they need 3 and
    // 2.
    case 932:
      return {
          {{0x4E00}, 3, UNIRC_OK, {0x88, 0xEA, 0}},
          {{0x4E00}, 2, UNIRC_CVT_OUTPUT_TOO_SMALL, {}},
          {{0xFF71}, 2, UNIRC_OK, {0xB1, 0}},
          {{0x00E9}, 2, UNIRC_OK, {'?', 0}},
          {{0xD800, 'x'}, 3, UNIRC_OK, {'?', 'x', 0}},
      };
    // On another code page only the shared cases run.
    default:
      return {};
  }
}

std::vector<FromHostCase> from_host_cases(uint32_t code_page) {
  switch (code_page) {
    // The first input has five bytes but gives three units and a NUL, hence size 4. A surrogate
    // pair counts as two units. The malformed inputs get the full room of 8, so that their failure
    // cannot come from the size.
    case utf8_code_page:
      return {
          {"\xC3\xA9t\xC3\xA9", 4, UNIRC_OK, {0xE9, 't', 0xE9, 0}},
          {"\xF0\x9F\x98\x80", 3, UNIRC_OK, {0xD83D, 0xDE00, 0}},
          {"\xF0\x9F\x98\x80", 2, UNIRC_CVT_OUTPUT_TOO_SMALL, {}},
          {"a\xC3", 8, UNIRC_CVT_BAD_INPUT, {}},        // cut sequence
          {"\xC0\x80", 8, UNIRC_CVT_BAD_INPUT, {}},     // overlong
          {"\xED\xA0\x80", 8, UNIRC_CVT_BAD_INPUT, {}}, // encoded surrogate
          {"\xFF", 8, UNIRC_CVT_BAD_INPUT, {}},
      };
    case 1252:
      return {
          {"\xE9t\x80", 4, UNIRC_OK, {0xE9, 't', 0x20AC, 0}},
          {"\xE9t\x80", 3, UNIRC_CVT_OUTPUT_TOO_SMALL, {}},
      };
    case 932:
      return {
          {"\x88\xEA\xB1", 3, UNIRC_OK, {0x4E00, 0xFF71, 0}},
          {"\x88\xEA\xB1", 2, UNIRC_CVT_OUTPUT_TOO_SMALL, {}},
          {"a\x88", 8, UNIRC_CVT_BAD_INPUT, {}},  // a lead byte without its trail
      };
    default:
      return {};
  }
}

void expect_to_host(const ToHostCase& c) {
  const Units input = terminated(c.input);
  // Must stay larger than the size of every case, or a write past the end of the room could not be
  // seen.
  unsigned char out[16];
  // No expected output contains 0xAA, so a byte that still holds it was not written.
  std::memset(out, 0xAA, sizeof out);
  EXPECT_EQ(uniconv_ToASCII(reinterpret_cast<char*>(out), c.size, input.data()), c.result)
      << "case of size " << c.size;
  size_t i = 0;
  for (; i < c.output.size(); ++i) EXPECT_EQ(out[i], c.output[i]) << i;
  // Where a case expects no output this covers the whole buffer: a failed call or a size query
  // must not leave even a partial result.
  for (; i < sizeof out; ++i) EXPECT_EQ(out[i], 0xAA) << "written past the result at " << i;
}

void expect_from_host(const FromHostCase& c) {
  // A case may name at most 8 units, since its size is handed to the function as the room in this
  // array.
  unichar out[8];
  for (auto& u : out) u = 0xAAAA;
  EXPECT_EQ(uniconv_FromASCII(out, c.size, c.input), c.result) << c.input;
  size_t i = 0;
  for (; i < c.output.size(); ++i) EXPECT_EQ(out[i], c.output[i]) << c.input << " at " << i;
  for (; i < 8; ++i) EXPECT_EQ(out[i], 0xAAAA) << c.input << " written past at " << i;
}

TEST(HostCodePage, ToASCII) {
  for (const auto& c : to_host_everywhere) expect_to_host(c);
  // Failures from here on name the code page, which differs between hosts.
  SCOPED_TRACE("code page " + std::to_string(host_code_page()));
  for (const auto& c : to_host_cases(host_code_page())) expect_to_host(c);
}

TEST(HostCodePage, FromASCII) {
  for (const auto& c : from_host_everywhere) expect_from_host(c);
  SCOPED_TRACE("code page " + std::to_string(host_code_page()));
  for (const auto& c : from_host_cases(host_code_page())) expect_from_host(c);
}

TEST(HostCodePage, NullArgumentsAreBadInput) {
  char out[4];
  unichar wide[4];
  const unichar abc[] = {'a', 0};
  EXPECT_EQ(uniconv_ToASCII(out, 4, nullptr), UNIRC_CVT_BAD_INPUT);
  // The size is not 0, so this is a real conversion without a buffer and not a size query.
  EXPECT_EQ(uniconv_ToASCII(nullptr, 4, abc), UNIRC_CVT_BAD_INPUT);
  EXPECT_EQ(uniconv_FromASCII(wide, 4, nullptr), UNIRC_CVT_BAD_INPUT);
}

}  // namespace
