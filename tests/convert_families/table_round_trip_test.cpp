// Every two-way mapping of the shipped tables converts from its code to its unit and back,
// in the byte form of the family that reads the table.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "conversion.h"

namespace {

struct Mapping {
  // Code as the table writes it: one byte up to 0xFF, otherwise lead byte in bits 8 to 15 and
  // trail byte in the low eight. The form functions below turn it into the bytes of a family.
  uint32_t code;
  char16_t unit;
};

// The two-way lines of data/charsets/NAME.map.
std::vector<Mapping> two_way_mappings(const std::string& table) {
  // A file that cannot be opened gives no lines and so an empty list. The test's minimum of 100
  // mappings is what turns that into a failure.
  std::ifstream in(std::string(TVU_SOURCE_DIR) + "/data/charsets/" + table + ".map");
  std::vector<Mapping> mappings;
  std::string line;
  while (std::getline(in, line)) {
    // A '|' anywhere marks a line as not two-way. Such a mapping would fail the way back, so it is
    // dropped here.
    if (line.empty() || line[0] == '#' || line.find('|') != std::string::npos) continue;
    std::istringstream fields(line);
    std::string code, unit;
    fields >> code >> unit;
    // Both fields are hexadecimal, and any later field on the line is ignored. A line with fewer
    // than two fields makes stoul throw.
    mappings.push_back({static_cast<uint32_t>(std::stoul(code, nullptr, 16)),
                        static_cast<char16_t>(std::stoul(unit, nullptr, 16))});
  }
  return mappings;
}

std::string code_bytes(uint32_t code) {
  std::string bytes;
  if (code > 0xFF) bytes += static_cast<char>(code >> 8);
  bytes += static_cast<char>(code & 0xFF);
  return bytes;
}

// The EUC-JP form of a Shift-JIS code, empty when EUC-JP has none.
std::string euc_jp_bytes(uint32_t code, bool katakana) {
  // 0x7F and the other single bytes outside the katakana range fall through to the lead check,
  // where their lead of 0 gives the empty result.
  if (code < 0x7F) return code_bytes(code);
  if (code >= 0xA1 && code <= 0xDF) return katakana ? "\x8E" + code_bytes(code) : "";
  const uint32_t lead = code >> 8, trail = code & 0xFF;
  if (lead < 0x81 || lead > 0xEF || (lead > 0x9F && lead < 0xE0)) return "";
  // Each lead byte covers two rows, and the second base closes the gap between leads 0x9F and
  // 0xE0: 0x9F gives 0x5E and 0xE0 gives 0x60. The last lead, 0xEF, gives 0x7E, the highest row.
  uint32_t row = (lead - (lead >= 0xE0 ? 0xB0 : 0x70)) * 2;  // JIS row pair, 0x21-based
  uint32_t cell;
  if (trail >= 0x9F) {
    cell = trail - 0x7E;
  } else {
    // Trails below 0x9F belong to the first row of the pair. The two offsets skip trail 0x7F, so
    // 0x7E gives cell 0x5F and 0x80 gives 0x60. For 0x8140 the row is 0x22 - 1 = 0x21 and the cell
    // 0x21, which makes the bytes A1 A1.
    --row;
    cell = trail - (trail > 0x7F ? 0x20 : 0x1F);
  }
  return code_bytes((row + 0x80) << 8 | (cell + 0x80));
}

// The EUC-TW form of a table code (plane 1 as is, plane 2 with its second byte lowered).
std::string euc_tw_bytes(uint32_t code) {
  if (code < 0x80) return code_bytes(code);
  const uint32_t high = code >> 8, low = code & 0xFF;
  if (high >= 0xA1 && low >= 0xA1) return code_bytes(code);
  // Adding 0x60 moves trails 0x41 to 0x9E onto 0xA1 to 0xFE, so 0xA141 becomes 8E A2 A1 A1. Trails
  // 0x9F and 0xA0 have no form.
  if (high >= 0xA1 && low >= 0x41 && low <= 0x9E)
    return "\x8E\xA2" + code_bytes(high << 8 | (low + 0x60));
  return "";
}

struct TableCase {
  int32_t charset_id;
  const char* table;
  // One table can serve several sets: sjis is read as it stands by 6 and in EUC form by 7 and 8,
  // where 8 leaves out the katakana.
  enum Form { plain, euc_jp, euc_jp_without_katakana, euc_tw } form;
};

class TableRoundTripTest : public testing::TestWithParam<TableCase> {};

TEST_P(TableRoundTripTest, EveryCodeToItsUnitAndBack) {
  const TableCase& t = GetParam();
  const std::vector<Mapping> mappings = two_way_mappings(t.table);
  ASSERT_GT(mappings.size(), 100u) << t.table;
  Handle handle(t.charset_id);
  ASSERT_EQ(handle.result(), UNIRC_OK);
  size_t checked = 0;
  for (const Mapping& m : mappings) {
    std::string bytes;
    switch (t.form) {
      case TableCase::plain: bytes = code_bytes(m.code); break;
      case TableCase::euc_jp: bytes = euc_jp_bytes(m.code, true); break;
      case TableCase::euc_jp_without_katakana: bytes = euc_jp_bytes(m.code, false); break;
      case TableCase::euc_tw: bytes = euc_tw_bytes(m.code); break;
    }
    // An empty string means that the family cannot write this code. The EUC-TW function does
    // return a byte for 0x7F, so that code needs its own condition here.
    if (bytes.empty() || m.code == 0 || (m.code == 0x7F && t.form != TableCase::plain)) continue;
    ++checked;
    const Converted units = to_units(handle.get(), bytes);
    const Converted back = to_bytes(handle.get(), std::u16string(1, m.unit));
    // A mismatch is reported without ending the loop, so one run lists each mapping that fails.
    if (units.result != UNIRC_OK || units.units != std::u16string(1, m.unit) ||
        back.result != UNIRC_OK || back.bytes != bytes) {
      ADD_FAILURE() << t.table << ": " << hex(bytes) << "-> " << hex(units.units) << "("
                    << units.result << "), U+" << hex(std::u16string(1, m.unit)) << "-> "
                    << hex(back.bytes) << "(" << back.result << ")";
    }
  }
  // Guards against a form function that returns empty for nearly everything, which would otherwise
  // pass with hardly a mapping tested.
  EXPECT_GT(checked, mappings.size() / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, TableRoundTripTest,
    testing::Values(TableCase{6, "sjis", TableCase::plain}, TableCase{7, "sjis", TableCase::euc_jp},
                    TableCase{8, "sjis", TableCase::euc_jp_without_katakana},
                    TableCase{9, "euccns", TableCase::euc_tw},
                    TableCase{10, "eucgb", TableCase::plain},
                    TableCase{11, "cp932ms", TableCase::plain},
                    TableCase{49, "cp932ms2", TableCase::euc_jp},
                    TableCase{50, "cp932ms2", TableCase::plain},
                    TableCase{932, "cp932", TableCase::plain},
                    TableCase{936, "cp936", TableCase::plain},
                    TableCase{48, "gb18030", TableCase::plain},
                    TableCase{949, "cp949", TableCase::plain},
                    TableCase{36, "eucksc", TableCase::plain},
                    TableCase{950, "cp950", TableCase::plain},
                    TableCase{47, "big5hk", TableCase::plain},
                    TableCase{300, "cp300", TableCase::plain},
                    TableCase{834, "cp834", TableCase::plain},
                    TableCase{835, "cp835", TableCase::plain},
                    TableCase{837, "cp837", TableCase::plain}),
    [](const testing::TestParamInfo<TableCase>& param_info) {
      return "id" + std::to_string(param_info.param.charset_id);
    });

}  // namespace
