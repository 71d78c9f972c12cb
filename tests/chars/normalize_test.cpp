// Combining classes, decompositions, the normaliser and the form-C check.
#include <gtest/gtest.h>

#include "chars/data_normalize.h"
#include "support/utf16_strings.h"

namespace {

constexpr int32_t form_c = 1, form_d = 2, form_kc = 3, form_kd = 4;

TEST(CombiningClass, ClassesOfUnitsAndPairs) {
  const struct {
    uint32_t code_point;
    int32_t cls;
  } rows[] = {{0x0041, 0},   {0x0300, 230}, {0x0301, 230}, {0x0316, 220}, {0x0327, 202},
              {0x0345, 240}, {0x05B0, 10},  {0x094D, 9},   {0x3099, 8},   {0x1D165, 216},
              {0x1D167, 1},  {0x1D16D, 226}, {0x20000, 0}, {0xD800, 0}};
  for (const auto& row : rows) {
    const Units text = terminated(utf16(row.code_point));
    EXPECT_EQ(unictfrm_GetCombiningClass(text.data()), row.cls) << std::hex << row.code_point;
  }
  const unichar unpaired[] = {0xD834, 0x0301, 0};
  EXPECT_EQ(unictfrm_GetCombiningClass(unpaired), 0);
}

struct Case {
  Units source;
  int32_t form;
  Units expected;
};

TEST(Decompositions, FullCanonicalAndCompatibilityForms) {
  const Case cases[] = {
      {utf16(0x00C5), form_d, utf16({0x0041, 0x030A})},
      {utf16(0x212B), form_d, utf16({0x0041, 0x030A})},
      {utf16(0x1E69), form_d, utf16({0x0073, 0x0323, 0x0307})},
      {utf16(0x0958), form_d, utf16({0x0915, 0x093C})},
      {utf16(0x0340), form_d, utf16(0x0300)},
      {utf16(0xF900), form_d, utf16(0x8C48)},
      {utf16(0xF951), form_d, utf16(0x96FB)},
      {utf16(0x2F800), form_d, utf16(0x4E3D)},
      {utf16(0xFB01), form_d, utf16(0xFB01)},
      {utf16(0xFB01), form_kd, utf16({0x0066, 0x0069})},
      {utf16(0x2460), form_kd, utf16(0x0031)},
      {utf16(0x1E9B), form_kd, utf16({0x0073, 0x0307})},
      {utf16(0x1E9B), form_d, utf16({0x017F, 0x0307})},
      {utf16(0x3300), form_kd, utf16({0x30A2, 0x30CF, 0x309A, 0x30FC, 0x30C8})},
      {utf16(0xFDFA), form_kd,
       utf16({0x0635, 0x0644, 0x0649, 0x0020, 0x0627, 0x0644, 0x0644, 0x0647, 0x0020, 0x0639,
              0x0644, 0x064A, 0x0647, 0x0020, 0x0648, 0x0633, 0x0644, 0x0645})},
      {utf16(0x1D400), form_kd, utf16(0x0041)},
      {utf16(0x1D7CE), form_kd, utf16(0x0030)},
      // The musical symbols decompose fully: three supplementary characters, six units.
      {utf16(0x1D15E), form_d, utf16({0x1D157, 0x1D165})},
      {utf16(0x1D160), form_d, utf16({0x1D158, 0x1D165, 0x1D16E})},
      {utf16(0x1D164), form_d, utf16({0x1D158, 0x1D165, 0x1D172})},
      {utf16(0x1D1BD), form_d, utf16({0x1D1B9, 0x1D165, 0x1D16E})},
      {utf16(0x1D1C0), form_d, utf16({0x1D1BA, 0x1D165, 0x1D16F})},
      {utf16(0x1D160), form_c, utf16({0x1D158, 0x1D165, 0x1D16E})},
      {utf16(0xAC01), form_d, utf16({0x1100, 0x1161, 0x11A8})},
      {utf16(0xAC00), form_d, utf16({0x1100, 0x1161})},
      {utf16(0xD7A3), form_kd, utf16({0x1112, 0x1175, 0x11C2})},
  };
  for (const Case& c : cases)
    EXPECT_EQ(normalize(c.source, c.form), c.expected) << std::hex << c.source[0];
}

TEST(Normalizer, ReorderingAndComposition) {
  const Case cases[] = {
      {utf16({0x0041, 0x030A}), form_c, utf16(0x00C5)},
      {utf16(0x212B), form_c, utf16(0x00C5)},
      {utf16({0x0061, 0x0301, 0x0316}), form_d, utf16({0x0061, 0x0316, 0x0301})},
      {utf16({0x0065, 0x0316, 0x0301}), form_c, utf16({0x00E9, 0x0316})},
      {utf16({0x0065, 0x0301, 0x0301}), form_c, utf16({0x00E9, 0x0301})},
      {utf16({0x0073, 0x0307, 0x0323}), form_c, utf16(0x1E69)},
      {utf16(0x0958), form_c, utf16({0x0915, 0x093C})},
      {utf16({0x1100, 0x1161, 0x11A8}), form_c, utf16(0xAC01)},
      {utf16({0x1100, 0x1161}), form_c, utf16(0xAC00)},
      {utf16({0xAC00, 0x11A8}), form_c, utf16(0xAC01)},
      {utf16({0xAC01, 0x11A8}), form_c, utf16({0xAC01, 0x11A8})},
      {utf16(0xFB01), form_kd, utf16({0x0066, 0x0069})},
      {utf16(0x1E9B), form_kc, utf16(0x1E61)},
      {utf16(0x1E9B), form_c, utf16(0x1E9B)},
      {utf16({0x0041, 0x0042, 0x0043}), form_c, utf16({0x0041, 0x0042, 0x0043})},
      {utf16({0x0301, 0x0041}), form_c, utf16({0x0301, 0x0041})},
      {utf16({0x0B47, 0x0B3E}), form_c, utf16(0x0B4B)},
      {utf16({0x304B, 0x3099, 0x304B}), form_c, utf16({0x304C, 0x304B})},
      {utf16({0x304C}), form_d, utf16({0x304B, 0x3099})},
      {utf16({0xFF76, 0xFF9E}), form_kc, utf16(0x30AC)},
      // A supplementary mark of the highest class still lets the marks before it compose.
      {utf16({0x0061, 0x0323, 0x1D16D, 0x0078}), form_c, utf16({0x1EA1, 0x1D16D, 0x0078})},
      {utf16({0x0061, 0x1D16D, 0x0323}), form_d, utf16({0x0061, 0x0323, 0x1D16D})},
      // Unpaired surrogates pass through as characters of class 0.
      {Units{0xD800, 0x0041, 0xDC00}, form_c, Units{0xD800, 0x0041, 0xDC00}},
      {Units{0x0041, 0xD800}, form_d, Units{0x0041, 0xD800}},
      {Units{}, form_c, Units{}},
  };
  for (const Case& c : cases) EXPECT_EQ(normalize(c.source, c.form), c.expected);
}

TEST(Normalizer, ArgumentChecks) {
  const Units abc = utf16({'a', 'b', 'c'});
  unichar out[8];
  int32_t count = 77;
  const unichar* stop = nullptr;
  EXPECT_EQ(unictfrm_DataNormalize(out, 0, abc.data(), 3, &count, &stop, form_c),
            UNIRC_OUTPUT_TOO_SMALL);
  EXPECT_EQ(count, 77);
  EXPECT_EQ(unictfrm_DataNormalize(out, 8, abc.data(), 3, &count, &stop, 5), UNIRC_BAD_OPTION);
  EXPECT_EQ(unictfrm_DataNormalize(out, 8, abc.data(), 3, &count, &stop, 0), UNIRC_BAD_OPTION);
  EXPECT_EQ(unictfrm_DataNormalize(out, 0, abc.data(), 3, &count, &stop, 5),
            UNIRC_OUTPUT_TOO_SMALL);
  const Units text = terminated(abc);
  EXPECT_EQ(unictfrm_Normalize(out, 0, text.data(), &count, &stop, form_c),
            UNIRC_OUTPUT_TOO_SMALL);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(unictfrm_Normalize(out, 8, text.data(), &count, &stop, 5), UNIRC_BAD_OPTION);
  EXPECT_EQ(unictfrm_DataNormalize(nullptr, 8, abc.data(), 3, &count, &stop, form_c),
            UNIRC_NULL_POINTER);
  EXPECT_EQ(unictfrm_DataNormalize(out, 8, nullptr, 3, &count, &stop, form_c),
            UNIRC_NULL_POINTER);
}

const std::vector<int32_t> all_forms = {form_c, form_d, form_kc, form_kd};
const std::vector<int32_t> composing = {form_c, form_kc};
const std::vector<int32_t> decomposing = {form_d, form_kd};

constexpr int32_t ok = UNIRC_OK, full = UNIRC_OUTPUT_TOO_SMALL;

struct FullCase {
  Units source;
  std::vector<int32_t> forms;
  int32_t out_size;
  int32_t result;
  Units output;     // the units the count covers
  int32_t stopped;  // source units before the stop position
};

// Each case through unictfrm_DataNormalize, in each of its forms.
void check_data_normalize(const std::vector<FullCase>& cases) {
  for (const FullCase& c : cases) {
    for (const int32_t form : c.forms) {
      SCOPED_TRACE(testing::Message() << "case " << (&c - cases.data()) << " form " << form);
      Units out(static_cast<size_t>(c.out_size) + 1, 0x7777);
      int32_t count = -1;
      const unichar* stop = nullptr;
      EXPECT_EQ(unictfrm_DataNormalize(out.data(), c.out_size, c.source.data(),
                                       static_cast<int32_t>(c.source.size()), &count, &stop,
                                       form),
                c.result);
      ASSERT_GE(count, 0);
      ASSERT_LE(count, c.out_size);
      EXPECT_EQ(Units(out.begin(), out.begin() + count), c.output);
      EXPECT_EQ(stop, c.source.data() + c.stopped);
      EXPECT_EQ(out[static_cast<size_t>(c.out_size)], 0x7777);  // nothing beyond the buffer
    }
  }
}

TEST(Normalizer, DataNormalizeStopsWhenTheOutputIsFull) {
  check_data_normalize({
      {utf16({'a', 'b', 'c'}), {form_c}, 3, ok, utf16({'a', 'b', 'c'}), 3},
      {utf16({'a', 'b', 'c'}), {form_c}, 2, full, utf16({'a', 'b'}), 2},
      // A decomposition written in part: the count covers what was written.
      {utf16({'x', 0x00C5}), {form_d}, 2, full, utf16({'x', 'A'}), 1},
      {utf16({0xAC01}), {form_d}, 2, full, utf16({0x1100, 0x1161}), 0},
      // A full output stops even a unit that would have combined.
      {utf16({'a', 0x0301}), {form_c}, 1, full, utf16('a'), 1},
      {utf16({0x1100, 0x1161}), {form_c}, 1, full, utf16(0x1100), 1},
      {utf16({'x', 0xAC00}), {form_c}, 2, full, utf16({'x', 0x1100}), 1},
      {utf16({'x', 0xAC00}), {form_c}, 3, ok, utf16({'x', 0xAC00}), 2},
      // A mark pair needs room for both units.
      {utf16({'a', 0x1D165}), {form_d}, 2, full, utf16('a'), 1},
      // The final composition is not run after a full stop.
      {utf16({'a', 0x0301, 'b'}), {form_c}, 2, full, utf16({'a', 0x0301}), 2},
  });
}

// Surrogate pairs at the edge of the output, with expectations written out by hand: a pair,
// starter or mark, from the source or from a decomposition, is written whole or not at all,
// and the stop is then at the source character it belongs to.
TEST(Normalizer, SurrogatePairsAreWrittenWholeOrNotAtAll) {
  const Units a_and_pair = {'a', 0xD800, 0xDF00};  // U+10300, class 0, no decomposition
  const Units pair_and_b = {0xD800, 0xDF00, 'b'};
  // U+1D165 (class 216) goes before the acute (230).
  const Units mark_pair = {'a', 0x0301, 0xD834, 0xDD65};
  // U+1D15E decomposes to U+1D157 (class 0) and U+1D165: two pairs from one character.
  const Units x_and_1d15e = {'x', 0xD834, 0xDD5E};
  const Units two_2f800 = {0xD87E, 0xDC00, 0xD87E, 0xDC00};  // each becomes U+4E3D
  const Units acute_then_pair = {'a', 0x0301, 0xD800, 0xDF00};
  const Units below_then_pair = {'a', 0x0316, 0xD800, 0xDF00};
  check_data_normalize({
      {a_and_pair, all_forms, 1, full, {'a'}, 1},
      {a_and_pair, all_forms, 2, full, {'a'}, 1},
      {a_and_pair, all_forms, 3, ok, {'a', 0xD800, 0xDF00}, 3},
      {pair_and_b, all_forms, 1, full, {}, 0},
      {pair_and_b, all_forms, 2, full, {0xD800, 0xDF00}, 2},
      {pair_and_b, all_forms, 3, ok, {0xD800, 0xDF00, 'b'}, 3},
      {mark_pair, all_forms, 2, full, {'a', 0x0301}, 2},
      {mark_pair, all_forms, 3, full, {'a', 0x0301}, 2},
      {mark_pair, decomposing, 4, ok, {'a', 0xD834, 0xDD65, 0x0301}, 4},
      {mark_pair, composing, 4, ok, {0x00E1, 0xD834, 0xDD65}, 4},
      {x_and_1d15e, all_forms, 1, full, {'x'}, 1},
      {x_and_1d15e, all_forms, 2, full, {'x'}, 1},
      {x_and_1d15e, all_forms, 3, full, {'x', 0xD834, 0xDD57}, 1},
      {x_and_1d15e, all_forms, 4, full, {'x', 0xD834, 0xDD57}, 1},
      {x_and_1d15e, all_forms, 5, ok, {'x', 0xD834, 0xDD57, 0xD834, 0xDD65}, 3},
      {two_2f800, all_forms, 1, full, {0x4E3D}, 2},
      {two_2f800, all_forms, 2, ok, {0x4E3D, 0x4E3D}, 4},
      // The output is not full before the pair; composing the acute first makes room.
      {acute_then_pair, all_forms, 2, full, {'a', 0x0301}, 2},
      {acute_then_pair, decomposing, 3, full, {'a', 0x0301}, 2},
      {acute_then_pair, composing, 3, ok, {0x00E1, 0xD800, 0xDF00}, 4},
      {acute_then_pair, decomposing, 4, ok, {'a', 0x0301, 0xD800, 0xDF00}, 4},
      {below_then_pair, all_forms, 3, full, {'a', 0x0316}, 2},
      {below_then_pair, all_forms, 4, ok, {'a', 0x0316, 0xD800, 0xDF00}, 4},
      // A high surrogate at the end of the data is one unit.
      {{'a', 0xD800}, all_forms, 1, full, {'a'}, 1},
      {{'a', 0xD800}, all_forms, 2, ok, {'a', 0xD800}, 2},
  });
}

TEST(Normalizer, NormalizeTerminatesTheOutput) {
  const Units abc = {'a', 'b', 'c'};
  const Units x_and_1d15e = {'x', 0xD834, 0xDD5E};
  const struct {
    Units source;  // terminator added
    int32_t out_size;
    int32_t result;
    int32_t count;
    Units output;  // the whole buffer
    int32_t stopped;
  } cases[] = {
      {abc, 4, ok, 3, {'a', 'b', 'c', 0}, 3},
      // No room for the terminator: it replaces the last unit, the stop is the source end.
      {abc, 3, full, 3, {'a', 'b', 0}, 3},
      {abc, 2, full, 2, {'a', 0}, 3},
      {abc, 1, full, 1, {0}, 3},
      // A mark pair that does not fit leaves room for the terminator after the output.
      {{'a', 0xD834, 0xDD65}, 2, full, 1, {'a', 0}, 1},
      // A pair that ends a full output is replaced whole; the count and the stop are as for
      // a single unit.
      {{0xD800, 0xDC00}, 2, full, 2, {0, 0}, 2},
      {{0xD800, 0xDC00}, 3, ok, 2, {0xD800, 0xDC00, 0}, 2},
      {{'a', 0xD800, 0xDC00}, 2, full, 1, {'a', 0}, 1},
      {{'a', 0xD800, 0xDC00}, 3, full, 3, {'a', 0, 0}, 3},
      {x_and_1d15e, 4, full, 3, {'x', 0xD834, 0xDD57, 0}, 1},
      {x_and_1d15e, 5, full, 5, {'x', 0xD834, 0xDD57, 0, 0}, 3},
      {x_and_1d15e, 6, ok, 5, {'x', 0xD834, 0xDD57, 0xD834, 0xDD65, 0}, 3},
  };
  for (const auto& c : cases) {
    const Units source = terminated(c.source);
    for (const int32_t form : all_forms) {
      SCOPED_TRACE(testing::Message() << "case " << (&c - cases) << " form " << form);
      Units out(static_cast<size_t>(c.out_size) + 1, 0x7777);
      int32_t count = -1;
      const unichar* stop = nullptr;
      EXPECT_EQ(unictfrm_Normalize(out.data(), c.out_size, source.data(), &count, &stop, form),
                c.result);
      EXPECT_EQ(count, c.count);
      EXPECT_EQ(Units(out.begin(), out.begin() + c.out_size), c.output);
      EXPECT_EQ(stop, source.data() + c.stopped);
      EXPECT_EQ(out[static_cast<size_t>(c.out_size)], 0x7777);
    }
  }
}

TEST(FormCCheck, ConservativeFlags) {
  const struct {
    Units text;
    int32_t result;
  } rows[] = {
      {utf16({'a', 'b', 'c'}), 1},
      {utf16({0x0065, 0x0301}), 0},
      {utf16(0x0958), 0},
      {utf16(0x00E9), 1},
      {utf16({0x0061, 0x0316}), 0},  // in form C, but the check is conservative
      {utf16(0x1161), 0},
      {utf16(0x0340), 0},
      {utf16(0x2F800), 0},
      {utf16(0x1D165), 0},
      {utf16(0x20000), 1},
      {utf16(0xAC00), 1},
      {Units{}, 1},
  };
  for (const auto& row : rows) {
    const Units text = terminated(row.text);
    EXPECT_EQ(unictfrm_IsFormC(text.data()), row.result);
    EXPECT_EQ(unictfrm_IsFormCData(row.text.data(), static_cast<int32_t>(row.text.size())),
              row.result);
  }
  const unichar mark_after_end[] = {0x0041, 0x0301};
  EXPECT_EQ(unictfrm_IsFormCData(mark_after_end, 1), 1);
  EXPECT_EQ(unictfrm_IsFormCData(mark_after_end, 0), 1);
  EXPECT_EQ(unictfrm_IsFormCData(mark_after_end, -3), 1);
}

}  // namespace
