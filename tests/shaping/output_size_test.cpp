// Output sizes around the size a result needs: nothing is written past the size, the result
// code and length follow the output-full rule, and the terminated functions end the output.
#include <gtest/gtest.h>

#include <cstddef>

#include "shaping/shaping_calls.h"

namespace {

constexpr unichar canary = 0xCAFE;
constexpr size_t canaries = 4;

struct Counted {
  const char* name;
  ShapingFunction function;
};

using TerminatedFunction = int32_t(TVU_CALL*)(unichar*, int32_t, const unichar*, uint32_t*);

struct Terminated {
  const char* name;
  TerminatedFunction function;
  ShapingFunction counted;
};

const Counted counted_functions[] = {{"DataToPosShape", uniarbsn_DataToPosShape},
                                     {"DataToBaseForm", uniarbsn_DataToBaseForm}};
const Terminated terminated_functions[] = {
    {"ToPosShape", uniarbsn_ToPosShape, uniarbsn_DataToPosShape},
    {"ToBaseForm", uniarbsn_ToBaseForm, uniarbsn_DataToBaseForm}};

// Inputs whose results need room in different ways: letters one for one, joiners consumed,
// forms with two-unit expansions and one- and two-unit joiner groups.
const Units inputs[] = {
    utf16({0x0628, 0x064A, 0x062A}),
    utf16({0x0628, 0x200D, 0x200C, 0x0627, 0x200C, 0x0628}),
    utf16({0xFE91, 0xFE8D, 0xFE8F}),
    utf16({0xFE91, 0x064E, 0xFE8D, 0xFE8F, 0xFEFB, 0xFE90, 0x0041}),
    utf16({0xFE70, 0xFE73, 0xFE92, 0x0640, 0xFEF7}),
    utf16({0x0644, 0x0627, 0x0020, 0x0628, 0x0640, 0x0627}),
};

bool starts_with(const Units& whole, const Units& part) {
  return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

TEST(OutputSize, CountedFunctionsAroundTheNeededSize) {
  for (const Counted& f : counted_functions) {
    for (const Units& input : inputs) {
      const Units whole = run_whole(f.function, input);
      for (size_t size = 0; size <= whole.size() + 2; ++size) {
        Units out(size + canaries, canary);
        uint32_t length = 12345;
        const int32_t result = f.function(out.data(), static_cast<int32_t>(size), input.data(),
                                          static_cast<uint32_t>(input.size()), &length);
        const std::string where =
            std::string(f.name) + " " + hex_units(input) + " size " + std::to_string(size);
        // Full also when the result ends exactly at the size.
        EXPECT_EQ(result, whole.size() < size ? UNIRC_OK : UNIRC_OUTPUT_TOO_SMALL) << where;
        ASSERT_LE(length, size) << where;
        const Units written(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_TRUE(starts_with(whole, written)) << where << ": " << hex_units(written);
        if (result == UNIRC_OK) {
          EXPECT_EQ(written, whole) << where;
        }
        for (size_t i = length; i < out.size(); ++i)
          EXPECT_EQ(out[i], canary) << where << " at " << i;
      }
    }
  }
}

TEST(OutputSize, TerminatedFunctionsAroundTheNeededSize) {
  for (const Terminated& f : terminated_functions) {
    for (const Units& input : inputs) {
      const Units whole = run_whole(f.counted, input);
      const Units text = terminated(input);
      for (size_t size = 0; size <= whole.size() + 2; ++size) {
        Units out(size + canaries, canary);
        uint32_t length = 12345;
        const int32_t result =
            f.function(out.data(), static_cast<int32_t>(size), text.data(), &length);
        const std::string where =
            std::string(f.name) + " " + hex_units(input) + " size " + std::to_string(size);
        EXPECT_EQ(result, whole.size() < size ? UNIRC_OK : UNIRC_OUTPUT_TOO_SMALL) << where;
        if (size == 0) {
          EXPECT_EQ(length, 0u) << where;
          EXPECT_EQ(out[0], canary) << where;
          continue;
        }
        // The terminator follows the output, or takes the last unit of a full one; the length
        // counts the units before it.
        ASSERT_LT(length, size) << where;
        const size_t end = length;
        EXPECT_EQ(out[end], 0) << where;
        const Units kept(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(end));
        EXPECT_TRUE(starts_with(whole, kept)) << where << ": " << hex_units(kept);
        if (result == UNIRC_OK) {
          EXPECT_EQ(kept, whole) << where;
        }
        for (size_t i = end + 1; i < out.size(); ++i)
          EXPECT_EQ(out[i], canary) << where << " at " << i;
      }
    }
  }
}

TEST(OutputSize, TerminatedFunctionsOnShortOutputs) {
  const struct {
    TerminatedFunction function;
    Units input;
    int32_t size;
    int32_t result;
    uint32_t length;
    Units output;  // with its terminator
  } cases[] = {
      {uniarbsn_ToPosShape, utf16({0x0628, 0x064A, 0x062A}), 8, UNIRC_OK, 3,
       utf16({0xFE91, 0xFEF4, 0xFE96, 0})},
      // Room for three units: two shaped letters and the terminator, which takes the place
      // of the third; the length counts the two that stay.
      {uniarbsn_ToPosShape, utf16({0x0628, 0x064A, 0x062A}), 3, UNIRC_OUTPUT_TOO_SMALL, 2,
       utf16({0xFE91, 0xFEF4, 0})},
      {uniarbsn_ToBaseForm, utf16({0xFE91, 0xFE8D, 0xFE8F}), 8, UNIRC_OK, 6,
       utf16({0x0628, 0x200D, 0x200C, 0x0627, 0x200C, 0x0628, 0})},
      // The two joiners after the beh do not fit beside it in two units: the beh, then the
      // terminator.
      {uniarbsn_ToBaseForm, utf16({0xFE91, 0xFE8D, 0xFE8F}), 2, UNIRC_OUTPUT_TOO_SMALL, 1,
       utf16({0x0628, 0})},
  };
  for (const auto& c : cases) {
    const Units text = terminated(c.input);
    Units out(static_cast<size_t>(c.size), canary);
    uint32_t length = 0;
    EXPECT_EQ(c.function(out.data(), c.size, text.data(), &length), c.result) << hex_units(c.input);
    EXPECT_EQ(length, c.length) << hex_units(c.input);
    out.resize(c.output.size());
    EXPECT_EQ(hex_units(out), hex_units(c.output)) << hex_units(c.input);
  }
}

TEST(OutputSize, SizesBelowOneAndMissingPointers) {
  const Units input = utf16({0x0628, 0x0628});
  const Units text = terminated(input);
  for (const Counted& f : counted_functions) {
    for (int32_t size : {0, -1, INT32_MIN}) {
      unichar out[2] = {canary, canary};
      uint32_t length = 7;
      EXPECT_EQ(f.function(out, size, input.data(), 2, &length), UNIRC_OUTPUT_TOO_SMALL) << f.name;
      EXPECT_EQ(length, 0u) << f.name;
      EXPECT_EQ(out[0], canary) << f.name;
      EXPECT_EQ(f.function(out, size, input.data(), 2, nullptr), UNIRC_OUTPUT_TOO_SMALL);
    }
    unichar out[4] = {canary, canary, canary, canary};
    uint32_t length = 7;
    EXPECT_EQ(f.function(nullptr, 4, input.data(), 2, &length), UNIRC_NULL_POINTER) << f.name;
    EXPECT_EQ(f.function(out, 4, input.data(), 2, nullptr), UNIRC_NULL_POINTER) << f.name;
    EXPECT_EQ(f.function(out, 4, nullptr, 2, &length), UNIRC_NULL_POINTER) << f.name;
    EXPECT_EQ(out[0], canary) << f.name;
    EXPECT_EQ(length, 7u) << f.name;
    // An empty input may be null.
    EXPECT_EQ(f.function(out, 4, nullptr, 0, &length), UNIRC_OK) << f.name;
    EXPECT_EQ(length, 0u) << f.name;
  }
  for (const Terminated& f : terminated_functions) {
    unichar out[4] = {canary, canary, canary, canary};
    uint32_t length = 7;
    EXPECT_EQ(f.function(out, 0, text.data(), &length), UNIRC_OUTPUT_TOO_SMALL) << f.name;
    EXPECT_EQ(length, 0u) << f.name;
    EXPECT_EQ(out[0], canary) << f.name;
    EXPECT_EQ(f.function(nullptr, 4, text.data(), &length), UNIRC_NULL_POINTER) << f.name;
    EXPECT_EQ(f.function(out, 4, text.data(), nullptr), UNIRC_NULL_POINTER) << f.name;
    EXPECT_EQ(out[0], canary) << f.name;
    // A null input reads as empty.
    EXPECT_EQ(f.function(out, 4, nullptr, &length), UNIRC_OK) << f.name;
    EXPECT_EQ(length, 0u) << f.name;
    EXPECT_EQ(out[0], 0) << f.name;
  }
}

}  // namespace
