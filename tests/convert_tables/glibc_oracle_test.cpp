// The loaded single-byte tables against glibc's iconv, an independent implementation of the
// same public code pages, over the whole byte range and the whole basic plane.
#include <gtest/gtest.h>
#if TVU_POSIX_ONLY_TESTS  // the oracle is the GNU C library's iconv
#include <iconv.h>

#include <string>
#include <vector>

#include "convert_tables/loaded_table.h"

namespace {

using tvu::convert::TableDirection;

struct OracleCase {
  const char* table;
  const char* glibc_name;
};

// Tables whose provenance agrees with glibc's converter. Left out: the EBCDIC pages 278,
// 285, 424, 871 and 1026, where the chosen source and glibc differ on a few bytes (for
// instance 278 swaps 0x71/0xE0 against glibc, 285 maps 0xA1 to U+203E, not U+00AF).
const OracleCase oracle_cases[] = {
    {"iso88592", "ISO-8859-2"}, {"iso88593", "ISO-8859-3"}, {"iso88594", "ISO-8859-4"},
    {"iso88595", "ISO-8859-5"}, {"iso88596", "ISO-8859-6"}, {"iso88597", "ISO-8859-7"},
    {"iso88598", "ISO-8859-8"}, {"iso88599", "ISO-8859-9"}, {"iso10", "ISO-8859-10"},
    {"iso13", "ISO-8859-13"},   {"iso14", "ISO-8859-14"},   {"iso15", "ISO-8859-15"},
    {"cp437", "IBM437"},        {"cp737", "CP737"},         {"cp775", "IBM775"},
    {"cp850", "IBM850"},        {"cp852", "IBM852"},        {"cp855", "IBM855"},
    {"cp857", "IBM857"},        {"cp858", "IBM858"},        {"cp860", "IBM860"},
    {"cp861", "IBM861"},        {"cp862", "IBM862"},        {"cp863", "IBM863"},
    {"cp864", "IBM864"},        {"cp865", "IBM865"},        {"cp866", "IBM866"},
    {"cp869", "IBM869"},        {"cp1250", "CP1250"},       {"cp1251", "CP1251"},
    {"cp1252", "CP1252"},       {"cp1253", "CP1253"},       {"cp1254", "CP1254"},
    {"cp1255", "CP1255"},       {"cp1256", "CP1256"},       {"cp1257", "CP1257"},
    {"cp1258", "CP1258"},       {"koi8", "KOI8-R"},         {"tis620", "TIS-620"},
    {"roman8", "HP-ROMAN8"},    {"roman9", "HP-ROMAN9"},    {"greek8", "HP-GREEK8"},
    {"turkish8", "HP-TURKISH8"}, {"cp037", "IBM037"},       {"cp273", "IBM273"},
    {"cp277", "IBM277"},        {"cp280", "IBM280"},
    {"cp284", "IBM284"},        {"cp297", "IBM297"},        {"cp500", "IBM500"},
    {"cp1140", "IBM1140"},      {"cp1141", "IBM1141"},
    {"cp1142", "IBM1142"},      {"cp1143", "IBM1143"},      {"cp1144", "IBM1144"},
    {"cp1145", "IBM1145"},      {"cp1146", "IBM1146"},      {"cp1147", "IBM1147"},
    {"cp1148", "IBM1148"},      {"cp1149", "IBM1149"},
};

// glibc's answer for one conversion; an empty result when it refuses the input. The final
// flush gives out what a converter holds back (the Vietnamese and Hebrew pages wait for a
// combining mark after a base letter).
std::string convert(iconv_t converter, const char* input, size_t size) {
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  char output[16];
  char* in = const_cast<char*>(input);
  char* out = output;
  size_t in_left = size, out_left = sizeof output;
  if (iconv(converter, &in, &in_left, &out, &out_left) == static_cast<size_t>(-1) || in_left != 0 ||
      iconv(converter, nullptr, nullptr, &out, &out_left) == static_cast<size_t>(-1))
    return {};
  return std::string(output, static_cast<size_t>(out - output));
}

uint32_t unit_of(const std::string& utf16be) {
  return utf16be.size() == 2
             ? uint32_t{static_cast<uint8_t>(utf16be[0])} << 8 | static_cast<uint8_t>(utf16be[1])
             : 0;
}

TEST(GlibcOracle, SingleByteTablesAgreeWithIconvInBothDirections) {
  for (const OracleCase& c : oracle_cases) {
    SCOPED_TRACE(c.table);
    iconv_t to_unicode = iconv_open("UTF-16BE", c.glibc_name);
    iconv_t from_unicode = iconv_open(c.glibc_name, "UTF-16BE");
    ASSERT_NE(to_unicode, reinterpret_cast<iconv_t>(-1)) << c.glibc_name;
    ASSERT_NE(from_unicode, reinterpret_cast<iconv_t>(-1)) << c.glibc_name;
    LoadedTable loaded(table_in_tree(c.table));
    ASSERT_EQ(loaded.result(), UNIRC_OK);

    for (uint32_t byte = 1; byte < 0x100; ++byte) {  // 0 is the terminator, stored as 0
      const char input = static_cast<char>(byte);
      EXPECT_EQ(loaded.look_up(TableDirection::to_unicode, byte),
                unit_of(convert(to_unicode, &input, 1)))
          << "byte " << byte;
    }
    for (uint32_t unit = 1; unit < 0x10000; ++unit) {
      if (unit >= 0xD800 && unit <= 0xDFFF) continue;
      const char input[2] = {static_cast<char>(unit >> 8), static_cast<char>(unit)};
      const std::string bytes = convert(from_unicode, input, 2);
      uint32_t expected = bytes.size() == 1 ? static_cast<uint8_t>(bytes[0]) : 0;
      // glibc's one-way fallbacks (U+203E to the overline byte of the euro EBCDIC pages)
      // are no part of tables built without fallbacks.
      if (expected != 0 && unit_of(convert(to_unicode, bytes.data(), 1)) != unit) expected = 0;
      EXPECT_EQ(loaded.look_up(TableDirection::from_unicode, unit), expected) << "unit " << unit;
    }
    iconv_close(to_unicode);
    iconv_close(from_unicode);
  }
}

}  // namespace
#endif
