// The generic single-byte converter over the committed tables agrees with glibc's iconv, an
// independent implementation, over the whole byte range and the whole basic plane.
#include <gtest/gtest.h>
#if TVU_POSIX_ONLY_TESTS  // the oracle is the GNU C library's iconv
#include <iconv.h>

#include <cerrno>
#include <string>
#include <vector>

#include "conversion_support.h"
#include "talvekuni.h"

namespace {

using namespace convert_test;

// Tables whose mappings were taken from glibc or from a source that glibc agrees with. Not
// here: cp1006 (glibc has no such converter) and the tables whose sources differ from glibc
// on purpose: cp1255 (glibc adds D4..D6), cp856 (glibc rotates 1A/1C/7F), cp424, cp278,
// cp285, cp871, cp1026, cp874ibm (other vendor revisions), mac, mac_euro and mac_cyr (other
// Mac revisions). glibc's one-way fallbacks from Unicode need not be in a table.
struct OracleCase {
  const char16_t* table;
  const char* glibc_name;
};

constexpr OracleCase oracle_cases[] = {
    {u"cp1250", "CP1250"}, {u"cp1251", "CP1251"}, {u"cp1252", "CP1252"}, {u"cp1253", "CP1253"},
    {u"cp1254", "CP1254"}, {u"cp1256", "CP1256"}, {u"cp1257", "CP1257"}, {u"cp1258", "CP1258"},
    {u"cp437", "IBM437"}, {u"cp737", "CP737"}, {u"cp775", "IBM775"}, {u"cp850", "IBM850"},
    {u"cp852", "IBM852"}, {u"cp855", "IBM855"}, {u"cp857", "IBM857"}, {u"cp858", "IBM858"},
    {u"cp860", "IBM860"}, {u"cp861", "IBM861"}, {u"cp862", "IBM862"}, {u"cp863", "IBM863"},
    {u"cp864", "IBM864"}, {u"cp865", "IBM865"}, {u"cp866", "IBM866"}, {u"cp869", "IBM869"},
    {u"cp874", "CP874"}, {u"cp037", "IBM037"}, {u"cp273", "IBM273"}, {u"cp277", "IBM277"},
    {u"cp280", "IBM280"}, {u"cp284", "IBM284"}, {u"cp297", "IBM297"}, {u"cp500", "IBM500"},
    {u"cp1140", "IBM1140"}, {u"cp1141", "IBM1141"}, {u"cp1142", "IBM1142"},
    {u"cp1143", "IBM1143"}, {u"cp1144", "IBM1144"}, {u"cp1145", "IBM1145"},
    {u"cp1146", "IBM1146"}, {u"cp1147", "IBM1147"}, {u"cp1148", "IBM1148"},
    {u"cp1149", "IBM1149"}, {u"iso88592", "ISO-8859-2"}, {u"iso88593", "ISO-8859-3"},
    {u"iso88594", "ISO-8859-4"}, {u"iso88595", "ISO-8859-5"}, {u"iso88596", "ISO-8859-6"},
    {u"iso88597", "ISO-8859-7"}, {u"iso88598", "ISO-8859-8"}, {u"iso88599", "ISO-8859-9"},
    {u"iso10", "ISO-8859-10"}, {u"iso13", "ISO-8859-13"}, {u"iso14", "ISO-8859-14"},
    {u"iso15", "ISO-8859-15"}, {u"koi8", "KOI8-R"}, {u"roman8", "HP-ROMAN8"},
    {u"roman9", "HP-ROMAN9"}, {u"greek8", "HP-GREEK8"}, {u"turkish8", "HP-TURKISH8"},
    {u"tis620", "TIS-620"}, {u"mac_ee", "MAC-CENTRALEUROPE"},
};

// What glibc makes of `input` converted alone: the output, or nothing when it has no
// mapping.
bool glibc_convert(iconv_t cd, const void* input, size_t input_size, std::string& output) {
  char buffer[16];
  char* in = static_cast<char*>(const_cast<void*>(input));
  char* out = buffer;
  size_t in_left = input_size, out_left = sizeof buffer;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &in, &in_left, &out, &out_left) == static_cast<size_t>(-1)) return false;
  // Some converters hold a character back until they know what follows.
  if (iconv(cd, nullptr, nullptr, &out, &out_left) == static_cast<size_t>(-1)) return false;
  output.assign(buffer, out);
  return true;
}

std::string name_of(const char16_t* table) { return std::string(table, table + std::char_traits<char16_t>::length(table)); }

class GlibcOracle : public ::testing::TestWithParam<OracleCase> {};

TEST_P(GlibcOracle, EveryByteToUtf16) {
  const OracleCase& c = GetParam();
  iconv_t cd = iconv_open("UTF-16LE", c.glibc_name);
  if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "glibc has no " << c.glibc_name;
  Handle h;
  ASSERT_EQ(get_by_name(c.table, h), UNIRC_OK) << name_of(c.table);
  // The whole range in one string gives the same units as byte by byte.
  std::string all_bytes;
  for (int b = 1; b < 256; ++b) all_bytes += static_cast<char>(b);
  const Widened whole = to_units(h, all_bytes, 256);
  ASSERT_EQ(whole.text.size(), 255u);
  for (int b = 1; b < 256; ++b) {
    const unsigned char byte = static_cast<unsigned char>(b);
    unichar ours = 0;
    const int32_t result = uniconv_unicodeFromC(h, &ours, byte);
    EXPECT_EQ(whole.text[static_cast<size_t>(b - 1)], ours);
    std::string theirs;
    if (glibc_convert(cd, &byte, 1, theirs) && theirs.size() == 2) {
      const unichar expected = static_cast<unichar>(static_cast<unsigned char>(theirs[0]) |
                                                    static_cast<unsigned char>(theirs[1]) << 8);
      EXPECT_EQ(result, UNIRC_OK) << name_of(c.table) << " byte " << std::hex << b;
      EXPECT_EQ(ours, expected) << name_of(c.table) << " byte " << std::hex << b;
    } else {
      EXPECT_EQ(result, UNIRC_CVT_SUBSTITUTED) << name_of(c.table) << " byte " << std::hex << b;
      EXPECT_EQ(ours, 0xFFFD);
    }
  }
  iconv_close(cd);
}

TEST_P(GlibcOracle, EveryBasicPlaneUnitFromUtf16) {
  const OracleCase& c = GetParam();
  iconv_t cd = iconv_open(c.glibc_name, "UTF-16LE");
  if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "glibc has no " << c.glibc_name;
  iconv_t back = iconv_open("UTF-16LE", c.glibc_name);
  Handle h;
  ASSERT_EQ(get_by_name(c.table, h), UNIRC_OK) << name_of(c.table);
  int mismatches = 0;
  for (uint32_t u = 1; u <= 0xFFFF && mismatches < 10; ++u) {
    if (u >= 0xD800 && u <= 0xDFFF) continue;
    char ours = 0;
    const int32_t result = uniconv_unicodeToC(h, &ours, u);
    if (u >= 0xFFFE) continue;  // not characters: refused before any table is read
    const unsigned char le[2] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8)};
    std::string theirs;
    const bool mapped = glibc_convert(cd, le, 2, theirs) && theirs.size() == 1;
    // A one-way mapping of glibc (its byte reads back as another unit) is a fallback that
    // the table need not have.
    std::string round_trip;
    const bool one_way = mapped && glibc_convert(back, theirs.data(), 1, round_trip) &&
                         round_trip != std::string(reinterpret_cast<const char*>(le), 2);
    const bool agrees = mapped && !one_way ? result == UNIRC_OK && ours == theirs[0]
                        : one_way ? result == UNIRC_CVT_SUBSTITUTED ||
                                        (result == UNIRC_OK && ours == theirs[0])
                                  : result == UNIRC_CVT_SUBSTITUTED;
    if (!agrees) {
      ++mismatches;
      ADD_FAILURE() << name_of(c.table) << " U+" << std::hex << u << ": ours " << result << "/"
                    << (static_cast<int>(ours) & 0xFF) << ", glibc "
                    << (mapped ? static_cast<int>(theirs[0]) & 0xFF : -1);
    }
  }
  iconv_close(back);
  iconv_close(cd);
}

INSTANTIATE_TEST_SUITE_P(Tables, GlibcOracle, ::testing::ValuesIn(oracle_cases),
                         [](const ::testing::TestParamInfo<OracleCase>& param) {
                           return name_of(param.param.table);
                         });

}  // namespace
#endif
