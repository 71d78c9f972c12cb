// glibc's iconv as an independent oracle for EUC-JP and GB 18030.
#include <gtest/gtest.h>
#if TVU_POSIX_ONLY_TESTS  // the oracle is the GNU C library's iconv
#include <iconv.h>

#include <algorithm>
#include <set>

#include "conversion.h"

namespace {

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // The whole input converted, or nothing when iconv refuses any of it.
  std::string convert(const std::string& input) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string in = input;
    char out[64];
    char* ip = in.data();
    size_t il = in.size();
    char* op = out;
    size_t ol = sizeof out;
    if (iconv(cd_, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0) return "";
    return std::string(out, sizeof out - ol);
  }

 private:
  iconv_t cd_;
};

std::string utf16le(char16_t unit) {
  return {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
}

char16_t unit_of_utf16le(const std::string& bytes) {
  if (bytes.size() != 2) return 0;
  return static_cast<char16_t>(static_cast<unsigned char>(bytes[0]) |
                               static_cast<unsigned char>(bytes[1]) << 8);
}

// JIS X 0208 through EUC-JP (id 7, over the Shift-JIS table). The table follows the vendor
// repertoire: four characters take their vendor forms (EM DASH for HORIZONTAL BAR, the
// full-width cent, pound and not signs), and row 13 and the rows from 0xF5 on carry vendor
// extensions that plain EUC-JP lacks. Everything else agrees in both directions.
TEST(IconvOracle, EucJpAgreesOnJisX0208) {
  Iconv decode("UTF-16LE", "EUC-JP");
  Iconv encode("EUC-JP", "UTF-16LE");
  if (!decode.ok() || !encode.ok()) GTEST_SKIP() << "no EUC-JP in iconv";
  const std::set<uint32_t> vendor_forms = {0xA1BD, 0xA1F1, 0xA1F2, 0xA2CC};
  Handle handle(7);
  ASSERT_EQ(handle.result(), UNIRC_OK);
  size_t agreed = 0;
  for (uint32_t b1 = 0xA1; b1 <= 0xFE; ++b1) {
    for (uint32_t b2 = 0xA1; b2 <= 0xFE; ++b2) {
      const std::string pair = {static_cast<char>(b1), static_cast<char>(b2)};
      const Converted ours = to_units(handle.get(), pair);
      const char16_t theirs = unit_of_utf16le(decode.convert(pair));
      if (vendor_forms.count(b1 << 8 | b2) != 0) continue;
      if (theirs == 0) {
        if (ours.result == UNIRC_OK) {
          EXPECT_TRUE(b1 == 0xAD || b1 >= 0xF5) << "only ours maps " << hex(pair);
        }
        continue;
      }
      ASSERT_EQ(ours.result, UNIRC_OK) << hex(pair);
      EXPECT_EQ(ours.units, std::u16string(1, theirs)) << hex(pair);
      EXPECT_EQ(to_bytes(handle.get(), ours.units).bytes, encode.convert(utf16le(theirs)))
          << hex(pair);
      ++agreed;
    }
  }
  EXPECT_GT(agreed, 6800u);
}

// The mappings that changed between the 2000 edition (our table) and the later ones.
bool changed_after_2000(char16_t unit) {
  static const std::set<char16_t> units = {
      0x1E3F, 0xE7C7, 0xE816, 0xE817, 0xE818, 0xE81E, 0xE826, 0xE82B, 0xE82C,
      0xE831, 0xE832, 0xE83B, 0xE843, 0xE854, 0xE855, 0xE864};
  return units.count(unit) != 0 || (unit >= 0x9FB4 && unit <= 0x9FBB) ||
         (unit >= 0xE78D && unit <= 0xE796) || (unit >= 0xFE10 && unit <= 0xFE19);
}

TEST(IconvOracle, Gb18030AgreesOnEveryBasicPlaneUnitTheEditionsShare) {
  Iconv encode("GB18030", "UTF-16LE");
  Iconv decode("UTF-16LE", "GB18030");
  if (!encode.ok() || !decode.ok()) GTEST_SKIP() << "no GB18030 in iconv";
  Handle handle(48);
  ASSERT_EQ(handle.result(), UNIRC_OK);
  size_t four_byte = 0;
  for (uint32_t u = 1; u < 0xFFFE; ++u) {
    const auto unit = static_cast<char16_t>(u);
    if ((u >= 0xD800 && u < 0xE000) || changed_after_2000(unit)) continue;
    const Converted ours = to_bytes(handle.get(), std::u16string(1, unit));
    const std::string theirs = encode.convert(utf16le(unit));
    ASSERT_EQ(ours.result, UNIRC_OK) << hex(std::u16string(1, unit));
    ASSERT_EQ(ours.bytes, theirs) << hex(std::u16string(1, unit));
    const char16_t back = unit_of_utf16le(decode.convert(theirs));
    EXPECT_EQ(to_units(handle.get(), ours.bytes).units, std::u16string(1, back)) << hex(theirs);
    four_byte += ours.bytes.size() == 4;
  }
  EXPECT_GT(four_byte, 39000u);
}

// The supplementary planes: glibc writes them by the same linear mapping. Every 61st code
// point and the ends of each plane, both ways.
TEST(IconvOracle, Gb18030AgreesOnTheSupplementaryPlanes) {
  Iconv encode("GB18030", "UTF-16LE");
  Iconv decode("UTF-16LE", "GB18030");
  if (!encode.ok() || !decode.ok()) GTEST_SKIP() << "no GB18030 in iconv";
  Handle handle(48);
  ASSERT_EQ(handle.result(), UNIRC_OK);
  size_t agreed = 0;
  for (uint32_t c = 0x10000; c <= 0x10FFFF; c += (c & 0xFFFF) == 0xFFFF ? 1 : 61) {
    const uint32_t offset = c - 0x10000;
    const std::u16string pair = {static_cast<char16_t>(0xD800 + (offset >> 10)),
                                 static_cast<char16_t>(0xDC00 + (offset & 0x3FF))};
    const std::string pair_le = utf16le(pair[0]) + utf16le(pair[1]);
    const Converted ours = to_bytes(handle.get(), pair);
    ASSERT_EQ(ours.result, UNIRC_OK) << hex(pair);
    const std::string theirs = encode.convert(pair_le);
    ASSERT_EQ(ours.bytes, theirs) << hex(pair);
    EXPECT_EQ(decode.convert(ours.bytes), pair_le) << hex(ours.bytes);
    EXPECT_EQ(to_units(handle.get(), theirs).units, pair) << hex(theirs);
    ++agreed;
  }
  EXPECT_GT(agreed, 17000u);
}

}  // namespace
#endif
