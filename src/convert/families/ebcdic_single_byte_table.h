#pragma once
#include <cstdint>

namespace tvu::convert {

// A built-in single-byte EBCDIC table. Bytes map to units through a 256-unit array (the
// controls 0x00..0x3F included, 0 = unmapped), which a table whose units all lie below
// U+0100, both ways, has as bytes too, for the lookups a vector at a time; units map to bytes
// through a page number per high byte into a pool of 256-byte pages (page 0 maps nothing, a
// zero byte is unmapped), so both directions are direct array steps.
struct SingleByteTable {
  const uint16_t* to_unicode;
  const uint8_t* to_unicode_bytes;  // null when the table maps a unit from U+0100 up
  const uint8_t* page_of_high_byte;
  const uint8_t* pages;
};

inline uint16_t unit_of_byte(const SingleByteTable& table, uint8_t byte) {
  return table.to_unicode[byte];
}

// The bytes of the units U+0000..U+00FF (0 = none).
inline const uint8_t* bytes_of_low_units(const SingleByteTable& table) {
  return table.pages + (uint32_t{table.page_of_high_byte[0]} << 8);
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

// The built-in single-byte table of each EBCDIC id: the set itself, or the single-byte part
// of a mixed set.
struct EbcdicSingleBytePart {
  int32_t charset_id;
  const SingleByteTable* table;
};
inline constexpr EbcdicSingleBytePart ebcdic_single_byte_parts[] = {
    {290, &ebcdic_table_290},        {930, &ebcdic_table_290},
    {5026, &ebcdic_table_290},       {3000, &ebcdic_table_290_3000},
    {3002, &ebcdic_table_290_3000},  {1027, &ebcdic_table_1027},
    {939, &ebcdic_table_1027},       {5035, &ebcdic_table_1027},
    {3001, &ebcdic_table_1027_3001}, {3003, &ebcdic_table_1027_3001},
    {420, &ebcdic_table_420},        {833, &ebcdic_table_833},
    {933, &ebcdic_table_833},        {836, &ebcdic_table_836},
    {935, &ebcdic_table_836},        {870, &ebcdic_table_870},
    {875, &ebcdic_table_875},        {1047, &ebcdic_table_1047},
    {937, &ebcdic_table_937_037},
};

// Null for an id without a built-in single-byte table.
constexpr const SingleByteTable* ebcdic_single_byte_part(int32_t charset_id) {
  for (const EbcdicSingleBytePart& part : ebcdic_single_byte_parts)
    if (part.charset_id == charset_id) return part.table;
  return nullptr;
}

}  // namespace tvu::convert
