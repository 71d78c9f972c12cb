#pragma once
#include <cstdint>

namespace tvu::convert {

// A built-in single-byte EBCDIC table. Bytes map to units through a 256-unit array (the
// controls 0x00..0x3F included, 0 = unmapped); units map to bytes through a page number per
// high byte into a pool of 256-byte pages (page 0 maps nothing, a zero byte is unmapped), so
// both directions are direct array steps.
struct SingleByteTable {
  const uint16_t* to_unicode;
  const uint8_t* page_of_high_byte;
  const uint8_t* pages;
};

inline uint16_t unit_of_byte(const SingleByteTable& table, uint8_t byte) {
  return table.to_unicode[byte];
}

// The byte of a UTF-16 unit, 0 when the table has none.
inline uint8_t byte_of_unit(const SingleByteTable& table, uint32_t unit) {
  return table.pages[(uint32_t{table.page_of_high_byte[(unit >> 8) & 0xFF]} << 8) | (unit & 0xFF)];
}

// The EBCDIC code pages with built-in tables; 290_3000 and 1027_3001 are the variants with
// the reverse solidus in place of the yen sign, 937_037 the single-byte part of 937.
extern const SingleByteTable ebcdic_table_290;
extern const SingleByteTable ebcdic_table_290_3000;
extern const SingleByteTable ebcdic_table_420;
extern const SingleByteTable ebcdic_table_833;
extern const SingleByteTable ebcdic_table_836;
extern const SingleByteTable ebcdic_table_870;
extern const SingleByteTable ebcdic_table_875;
extern const SingleByteTable ebcdic_table_1027;
extern const SingleByteTable ebcdic_table_1027_3001;
extern const SingleByteTable ebcdic_table_1047;
extern const SingleByteTable ebcdic_table_937_037;

// The built-in single-byte table of an EBCDIC id: the set itself, or the single-byte part of
// a mixed set; null for any other id.
constexpr const SingleByteTable* ebcdic_single_byte_part(int32_t charset_id) {
  switch (charset_id) {
    case 290: case 930: case 5026: return &ebcdic_table_290;
    case 3000: case 3002: return &ebcdic_table_290_3000;
    case 1027: case 939: case 5035: return &ebcdic_table_1027;
    case 3001: case 3003: return &ebcdic_table_1027_3001;
    case 420: return &ebcdic_table_420;
    case 833: case 933: return &ebcdic_table_833;
    case 836: case 935: return &ebcdic_table_836;
    case 870: return &ebcdic_table_870;
    case 875: return &ebcdic_table_875;
    case 1047: return &ebcdic_table_1047;
    case 937: return &ebcdic_table_937_037;
    default: return nullptr;
  }
}

}  // namespace tvu::convert
