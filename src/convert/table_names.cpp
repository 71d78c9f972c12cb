/*
 * Turns a character set id into the name of its conversion table. Ids with irregular or shared
 * names are looked up in one list of ranges; the rest are checked against a second list and their
 * name is built from the number. get_handle uses the result to form the table's path, and a false
 * result makes it refuse the id.
 */
#include "convert/table_names.h"

namespace tvu::convert {
namespace {

// Ids first..last share one named table.
struct NamedRange {
  int32_t first;
  int32_t last;
  const char* name;
};

// Several ids may share a table although their routines differ: 6, 7 and 8 all use "sjis". The
// longest names have 8 characters, 9 bytes with the terminator; a longer one must still fit
// table_name_bytes, as the copy does not check. No id here is in numbered_tables too.
constexpr NamedRange named_tables[] = {
    {2, 2, "cp850"},       {850, 850, "cp850"},     {3, 3, "cp437"},
    {437, 437, "cp437"},   {4, 4, "roman8"},        {5, 5, "mac"},
    {6, 8, "sjis"},        {954, 954, "sjis"},      {9, 9, "euccns"},
    {10, 10, "eucgb"},     {11, 11, "cp932ms"},     {12, 12, "iso88592"},
    {13, 13, "iso88595"},  {14, 14, "iso88596"},    {15, 15, "iso88597"},
    {16, 16, "iso88598"},  {17, 17, "iso88599"},    {18, 18, "iso10"},
    {19, 19, "iso88593"},  {20, 20, "iso88594"},    {21, 21, "iso15"},
    {923, 923, "iso15"},   {26, 26, "mac_cyr"},     {27, 27, "mac_ee"},
    {28, 28, "mac_grk"},   {29, 29, "macturk"},     {30, 30, "greek8"},
    {31, 31, "turkish8"},  {32, 32, "koi8"},        {33, 33, "tis620"},
    {34, 34, "cp950"},     {950, 950, "cp950"},     {36, 36, "eucksc"},
    {41, 41, "macthai"},   {42, 42, "iso13"},       {921, 921, "iso13"},
    {43, 43, "iso14"},     {44, 44, "roman9"},      {45, 45, "mac_euro"},
    {46, 46, "cp874ibm"},  {47, 47, "big5hk"},      {48, 48, "gb18030"},
    {49, 50, "cp932ms2"},  {300, 300, "cp300"},     {930, 930, "cp300"},
    {939, 939, "cp300"},   {3000, 3003, "cp300"},   {4396, 4396, "cp300"},
    {5026, 5026, "cp300"}, {5035, 5035, "cp300"},   {834, 834, "cp834"},
    {933, 933, "cp834"},   {835, 835, "cp835"},     {937, 937, "cp835"},
    {837, 837, "cp837"},   {935, 935, "cp837"},
};

// Ids whose table is "cp" and the id in at least three digits.
constexpr NamedRange numbered_tables[] = {
    {37, 37, nullptr},     {273, 273, nullptr},   {277, 278, nullptr},   {280, 280, nullptr},
    {284, 285, nullptr},   {297, 297, nullptr},   {424, 424, nullptr},   {500, 500, nullptr},
    {737, 737, nullptr},   {775, 775, nullptr},   {852, 852, nullptr},   {855, 858, nullptr},
    {860, 866, nullptr},   {869, 869, nullptr},   {871, 871, nullptr},   {874, 874, nullptr},
    {932, 932, nullptr},   {936, 936, nullptr},   {949, 949, nullptr},   {1006, 1006, nullptr},
    {1026, 1026, nullptr}, {1140, 1149, nullptr}, {1250, 1258, nullptr},
};

// Both ends are inclusive, so {3000, 3003} covers four ids. Null means no range holds the id.
template <uint32_t N>
const NamedRange* range_with(const NamedRange (&ranges)[N], int32_t charset_id) {
  for (const NamedRange& r : ranges)
    if (charset_id >= r.first && charset_id <= r.last) return &r;
  return nullptr;
}

}  // namespace

// name is written only when the result is true.
bool table_name_of(int32_t charset_id, char (&name)[table_name_bytes]) {
  if (const NamedRange* named = range_with(named_tables, charset_id)) {
    uint32_t i = 0;
    for (; named->name[i] != 0; ++i) name[i] = named->name[i];
    name[i] = 0;
    return true;
  }
  // The entry's name is null here, so only the match counts.
  if (range_with(numbered_tables, charset_id) == nullptr) return false;
  // Every numbered id lies in 37..9999: "cp" and three or four digits.
  char digits[4];
  uint32_t count = 0;
  // Digits come out lowest first, and the count test pads to three: 37 gives 7, 3, 0 and so
  // "cp037", while 1252 gives four digits and "cp1252". An id above 9999 would overrun digits.
  for (auto n = static_cast<uint32_t>(charset_id); n != 0 || count < 3; n /= 10)
    digits[count++] = static_cast<char>('0' + n % 10);
  name[0] = 'c';
  name[1] = 'p';
  for (uint32_t i = 0; i < count; ++i) name[2 + i] = digits[count - 1 - i];
  name[2 + count] = 0;
  return true;
}

}  // namespace tvu::convert
