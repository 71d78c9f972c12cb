#include "convert/registry.h"

#include <array>

#include "convert/families/ascii_latin1.h"
#include "convert/families/cp932.h"
#include "convert/families/double_byte.h"
#include "convert/families/ebcdic_double_byte.h"
#include "convert/families/ebcdic_mixed.h"
#include "convert/families/ebcdic_single_byte.h"
#include "convert/families/euc_jp.h"
#include "convert/families/euc_tw.h"
#include "convert/families/family_handle.h"
#include "convert/families/gb18030.h"
#include "convert/families/single_byte_table.h"
#include "convert/families/utf8_converter.h"

namespace tvu::convert {
namespace {

// The converter families. A family's routines live in a file of their own under families/;
// a family whose routines are not part of the library yet leaves both routine words empty,
// and the entry points refuse such a handle.
enum class Family : uint8_t {
  ascii,
  latin1,
  utf8,
  single_byte_table,
  double_byte_table,
  shift_jis_table,
  cp932,
  euc_jp,
  euc_jp_without_single_shift_2,
  euc_tw,
  gb18030,
  ebcdic_single_byte,
  ebcdic_double_byte,
  ebcdic_double_byte_second_kind,
  ebcdic_mixed_japanese,
  ebcdic_mixed_second_kind,
};

struct Routines {
  FromUnicodeRoutine from_unicode;
  ToUnicodeRoutine to_unicode;
};

constexpr Routines routines_of(Family family) {
  switch (family) {
    case Family::ascii: return {ascii_from_unicode, widen_to_unicode};
    case Family::latin1: return {latin1_from_unicode, widen_to_unicode};
    case Family::utf8: return {utf8_from_unicode, utf8_to_unicode};
    case Family::single_byte_table:
      return {single_byte_table_from_unicode, single_byte_table_to_unicode};
    case Family::double_byte_table:
      return {from_unicode_over_pages<double_byte_from_unicode>,
              to_unicode_over_pages<double_byte_to_unicode, LeadBytes::full_range>};
    case Family::shift_jis_table:
      return {from_unicode_over_pages<double_byte_from_unicode>,
              to_unicode_over_pages<double_byte_to_unicode, LeadBytes::shift_jis>};
    case Family::cp932:
      return {from_unicode_over_pages<cp932_from_unicode>, to_unicode_over_pages<cp932_to_unicode>};
    case Family::euc_jp:
      return {from_unicode_over_pages<euc_jp_from_unicode, SingleShift2::supported>,
              to_unicode_over_pages<euc_jp_to_unicode, SingleShift2::supported>};
    case Family::euc_jp_without_single_shift_2:
      return {from_unicode_over_pages<euc_jp_from_unicode, SingleShift2::refused>,
              to_unicode_over_pages<euc_jp_to_unicode, SingleShift2::refused>};
    case Family::euc_tw:
      return {from_unicode_over_pages<euc_tw_from_unicode>, to_unicode_over_pages<euc_tw_to_unicode>};
    case Family::gb18030:
      return {from_unicode_over_pages<gb18030_from_unicode>,
              to_unicode_over_pages<gb18030_to_unicode>};
    case Family::ebcdic_single_byte:
      return {ebcdic_single_byte_from_unicode, ebcdic_single_byte_to_unicode};
    case Family::ebcdic_double_byte:
      return {from_unicode_over_pages<ebcdic_double_byte_from_unicode, UserDefinedArea::by_rule>,
              to_unicode_over_pages<ebcdic_double_byte_to_unicode, UserDefinedArea::by_rule>};
    case Family::ebcdic_double_byte_second_kind:
      return {from_unicode_over_pages<ebcdic_double_byte_from_unicode, UserDefinedArea::none>,
              to_unicode_over_pages<ebcdic_double_byte_to_unicode, UserDefinedArea::none>};
    case Family::ebcdic_mixed_japanese:
      return {ebcdic_mixed_japanese_from_unicode, ebcdic_mixed_japanese_to_unicode};
    case Family::ebcdic_mixed_second_kind:
      return {ebcdic_mixed_second_kind_from_unicode, ebcdic_mixed_second_kind_to_unicode};
    default: break;
  }
  return {nullptr, nullptr};
}

// One registry row. The built-in tables of the EBCDIC single-byte rows (words 8 and 9 of
// the descriptor) belong to their family's file and are filled in with its routines.
struct Row {
  int32_t encoding_type;
  int32_t charset_id;
  int32_t built_in;
  Family family;
  int32_t expansion_factor;
  uint32_t substitution_byte;
  uint32_t double_byte_substitution;
  int32_t user_defined_size;
};

using F = Family;
constexpr Row rows[] = {
    {1, 0, 1, F::ascii, 1, 0x1A, 0, 0},
    {1, 1, 1, F::latin1, 1, 0x1A, 0, 0},
    {2, 6, 0, F::shift_jis_table, 2, 0x1A, 0xFCFC, 1880},
    {3, 7, 0, F::euc_jp, 2, 0x1A, 0xFCFC, 0},
    {2, 8, 0, F::euc_jp_without_single_shift_2, 2, 0x1A, 0xFCFC, 0},
    {3, 9, 0, F::euc_tw, 4, 0x1A, 0xFCFC, 1880},
    {2, 10, 0, F::double_byte_table, 2, 0x1A, 0xFCFC, 1880},
    {2, 11, 0, F::cp932, 2, 0x1A, 0xFCFC, 1880},
    {2, 50, 0, F::cp932, 2, 0x1A, 0xFCFC, 1880},
    {3, 49, 0, F::euc_jp, 2, 0x1A, 0xFCFC, 0},
    {2, 936, 0, F::double_byte_table, 2, 0x1A, 0xFCFC, 1880},
    {3, 48, 0, F::gb18030, 2, 0x1A, 0xFCFC, 0},
    {2, 949, 0, F::double_byte_table, 2, 0x1A, 0xAFFE, 1880},
    {2, 36, 0, F::double_byte_table, 2, 0x1A, 0xAFFE, 0},
    {2, 950, 0, F::double_byte_table, 2, 0x1A, 0xFCFC, 1880},
    {2, 47, 0, F::double_byte_table, 2, 0x1A, 0xFCFC, 1880},
    {1, 290, 1, F::ebcdic_single_byte, 1, 0x3F, 0, 0},
    {2, 300, 0, F::ebcdic_double_byte, 2, 0, 0xFEFE, 4370},
    {2, 4396, 0, F::ebcdic_double_byte, 2, 0, 0xFEFE, 1880},
    {2, 932, 0, F::cp932, 2, 0x1A, 0xFCFC, 1880},
    {1, 875, 1, F::ebcdic_single_byte, 1, 0x3F, 0, 0},
    {1, 870, 1, F::ebcdic_single_byte, 1, 0x3F, 0, 0},
    {1, 420, 1, F::ebcdic_single_byte, 1, 0x3F, 0, 0},
    {4, utf8_id, 1, F::utf8, 3, 0x1A, 0, 0},
    {5, 930, 0, F::ebcdic_mixed_japanese, 4, 0x3F, 0xFEFE, 4370},
    {5, 5026, 0, F::ebcdic_mixed_japanese, 4, 0x3F, 0xFEFE, 1880},
    {5, 939, 0, F::ebcdic_mixed_japanese, 4, 0x3F, 0xFEFE, 4370},
    {5, 5035, 0, F::ebcdic_mixed_japanese, 4, 0x3F, 0xFEFE, 1880},
    {5, 3000, 0, F::ebcdic_mixed_japanese, 4, 0x3F, 0xFEFE, 4370},
    {5, 3001, 0, F::ebcdic_mixed_japanese, 4, 0x3F, 0xFEFE, 4370},
    {5, 3002, 0, F::ebcdic_mixed_japanese, 4, 0x3F, 0xFEFE, 1880},
    {5, 3003, 0, F::ebcdic_mixed_japanese, 4, 0x3F, 0xFEFE, 1880},
    {2, 835, 0, F::ebcdic_double_byte_second_kind, 2, 0, 0xFEFE, 6204},
    {5, 937, 0, F::ebcdic_mixed_second_kind, 4, 0x3F, 0xFEFE, 6204},
    {1, 833, 1, F::ebcdic_single_byte, 1, 0x3F, 0, 0},
    {2, 834, 0, F::ebcdic_double_byte_second_kind, 2, 0, 0xFEFE, 1880},
    {5, 933, 0, F::ebcdic_mixed_second_kind, 4, 0x3F, 0xFEFE, 1880},
    {1, 836, 1, F::ebcdic_single_byte, 1, 0x3F, 0, 0},
    {2, 837, 0, F::ebcdic_double_byte_second_kind, 2, 0, 0xFEFE, 1880},
    {5, 935, 0, F::ebcdic_mixed_second_kind, 4, 0x3F, 0xFEFE, 1880},
    {1, 1027, 1, F::ebcdic_single_byte, 1, 0x3F, 0, 0},
    {1, 1047, 1, F::ebcdic_single_byte, 1, 0x3F, 0, 0},
    {encoding_from_table, generic_table_id, 0, F::single_byte_table, 1, 0x1A, 0, 0},
};
constexpr uint32_t row_count = sizeof rows / sizeof rows[0];
static_assert(row_count == 43);

constexpr Converter descriptor_of(const Row& row) {
  const Routines routines = routines_of(row.family);
  return Converter{row.encoding_type,
                   row.charset_id,
                   row.built_in,
                   0,
                   {routines.from_unicode},
                   {routines.to_unicode},
                   nullptr,
                   ebcdic_single_byte_part(row.charset_id),
                   nullptr,
                   0,
                   row.expansion_factor,
                   pack_substitution(row.substitution_byte, 0, row.double_byte_substitution),
                   row.user_defined_size};
}

constexpr std::array<Converter, row_count> make_descriptors() {
  std::array<Converter, row_count> result{};
  for (uint32_t i = 0; i < row_count; ++i) result[i] = descriptor_of(rows[i]);
  return result;
}

constexpr std::array<Converter, row_count> descriptors = make_descriptors();

// Ids that select another row; the handle keeps the row's own id.
struct Alias {
  int32_t alias;
  int32_t charset_id;
};
constexpr Alias aliases[] = {{819, 1}, {954, 7}, {34, 950}};

const Converter* row_with_id(int32_t charset_id) {
  for (const Converter& descriptor : descriptors)
    if (descriptor.charset_id == charset_id) return &descriptor;
  return nullptr;
}

}  // namespace

int32_t find_descriptor(int32_t charset_id, const Converter** descriptor) {
  for (const Alias& a : aliases)
    if (a.alias == charset_id) charset_id = a.charset_id;
  const Converter* found = row_with_id(charset_id);
  if (found == nullptr) return UNIRC_CVT_NO_BUILTIN;
  *descriptor = found;
  return UNIRC_OK;
}

const Converter& generic_table_descriptor() { return descriptors[row_count - 1]; }

const Converter* registry_rows(uint32_t* count) {
  *count = row_count;
  return descriptors.data();
}

}  // namespace tvu::convert
