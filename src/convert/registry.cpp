/*
 * Maps a character set id to a constant converter descriptor, which holds the routine pair and the
 * properties a new handle starts from. The rows pair each id with a family's routines, and the
 * descriptors are computed from them at compile time, so lookups read constant data and need no
 * set-up or lock. find_descriptor replaces an alias first and then searches the descriptors. When
 * it finds nothing, get_handle falls back on the generic descriptor and a table file, so an id
 * without a row can still be convertible.
 */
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

// The routines of a converter family; each family's routines live in a file of their own
// under families/.
struct Routines {
  FromUnicodeRoutine from_unicode;
  ToUnicodeRoutine to_unicode;
};

// The routines of a family whose two cores run over tables of the handle, with the same
// options in both directions.
template <class Tables, auto from_unicode, auto to_unicode, auto... options>
constexpr Routines over_tables{from_unicode_over<Tables, from_unicode, options...>,
                               to_unicode_over<Tables, to_unicode, options...>};

namespace family {

// ASCII and Latin-1 share the routine towards UTF-16 and differ only in the one from UTF-16.
constexpr Routines ascii{ascii_from_unicode, widen_to_unicode};
constexpr Routines latin1{latin1_from_unicode, widen_to_unicode};
constexpr Routines utf8{utf8_from_unicode, utf8_to_unicode};
// Used by the generic row alone, so it serves tables named by the caller and ids such as 437,
// which have a table name but no row.
constexpr Routines single_byte_table{single_byte_table_from_unicode,
                                     single_byte_table_to_unicode};
// The double-byte cores tell the lead bytes in the conversion to UTF-16 only.
constexpr Routines double_byte_table{
    from_unicode_over<WidePages, double_byte_from_unicode>,
    to_unicode_over<WidePages, double_byte_to_unicode, LeadBytes::full_range>};
// Differs from double_byte_table only in the lead-byte argument towards UTF-16; id 6 is its one
// row.
constexpr Routines shift_jis_table{
    from_unicode_over<WidePages, double_byte_from_unicode>,
    to_unicode_over<WidePages, double_byte_to_unicode, LeadBytes::shift_jis>};
constexpr Routines cp932 = over_tables<WidePages, cp932_from_unicode, cp932_to_unicode>;
constexpr Routines euc_jp =
    over_tables<WidePages, euc_jp_from_unicode, euc_jp_to_unicode, SingleShift2::supported>;
// Id 8 takes this variant, while 7 and 49 take euc_jp. The option is a template argument, so the
// routine pointers alone carry the choice.
constexpr Routines euc_jp_without_single_shift_2 =
    over_tables<WidePages, euc_jp_from_unicode, euc_jp_to_unicode, SingleShift2::refused>;
constexpr Routines euc_tw = over_tables<WidePages, euc_tw_from_unicode, euc_tw_to_unicode>;
constexpr Routines gb18030 = over_tables<WidePages, gb18030_from_unicode, gb18030_to_unicode>;
// The rows with these routines are all built in: their table comes with the descriptor, and no
// table file is opened for them.
constexpr Routines ebcdic_single_byte =
    over_tables<SingleByteTable, ebcdic_single_byte_from_unicode, ebcdic_single_byte_to_unicode>;
// Ids 300 and 4396 share these routines; their rows differ only in the id and in
// user_defined_size, 4370 against 1880.
constexpr Routines ebcdic_double_byte =
    over_tables<WidePages, ebcdic_double_byte_from_unicode, ebcdic_double_byte_to_unicode,
                UserDefinedArea::by_rule>;
constexpr Routines ebcdic_double_byte_second_kind =
    over_tables<WidePages, ebcdic_double_byte_from_unicode, ebcdic_double_byte_to_unicode,
                UserDefinedArea::none>;
constexpr Routines ebcdic_mixed_japanese =
    over_tables<MixedTables, ebcdic_mixed_from_unicode, ebcdic_mixed_to_unicode,
                UserDefinedArea::by_rule>;
constexpr Routines ebcdic_mixed_second_kind =
    over_tables<MixedTables, ebcdic_mixed_from_unicode, ebcdic_mixed_to_unicode,
                UserDefinedArea::none>;

}  // namespace family

// One registry row. The built-in single-byte table of an EBCDIC row (word 8 of the
// descriptor; for a mixed set its single-byte part) belongs to the family's files and is
// found by the row's id.
struct Row {
  EncodingType encoding_type;
  int32_t charset_id;
  // With 1, get_handle copies the descriptor and is done. With 0 it also needs a table file, so
  // table_name_of must know the id or the request ends in UNIRC_CVT_BAD_CHARSET, unless the caller
  // names a table.
  int32_t built_in;
  Routines routines;
  // What uniconv_GetExpansionFactor reports, except for handles that take their header values from
  // a loaded table.
  int32_t expansion_factor;
  // Packed with the next field into one substitution word. The setters of a handle place the byte
  // in bits 0 to 7, the options in bits 8 to 15 and the double-byte character in bits 16 to 31, so
  // 0x1A with 0xFCFC and no options reads as 0xFCFC001A.
  uint32_t substitution_byte;
  uint32_t double_byte_substitution;
  int32_t user_defined_size;
};

// Each id may appear once: the search stops at the first match, so a second row with the same id
// would never be reached. The order is free except that the generic row must be last. Its type,
// expansion and substitution are only starting values, which get_handle replaces from the header
// of the loaded table.
constexpr Row rows[] = {
    {encoding_single_byte, 0, 1, family::ascii, 1, 0x1A, 0, 0},
    {encoding_single_byte, 1, 1, family::latin1, 1, 0x1A, 0, 0},
    {encoding_double_byte, 6, 0, family::shift_jis_table, 2, 0x1A, 0xFCFC, 1880},
    {encoding_multibyte, 7, 0, family::euc_jp, 2, 0x1A, 0xFCFC, 0},
    {encoding_double_byte, 8, 0, family::euc_jp_without_single_shift_2, 2, 0x1A, 0xFCFC, 0},
    {encoding_multibyte, 9, 0, family::euc_tw, 4, 0x1A, 0xFCFC, 1880},
    {encoding_double_byte, 10, 0, family::double_byte_table, 2, 0x1A, 0xFCFC, 1880},
    {encoding_double_byte, 11, 0, family::cp932, 2, 0x1A, 0xFCFC, 1880},
    {encoding_double_byte, 50, 0, family::cp932, 2, 0x1A, 0xFCFC, 1880},
    {encoding_multibyte, 49, 0, family::euc_jp, 2, 0x1A, 0xFCFC, 0},
    {encoding_double_byte, 936, 0, family::double_byte_table, 2, 0x1A, 0xFCFC, 1880},
    {encoding_multibyte, 48, 0, family::gb18030, 2, 0x1A, 0xFCFC, 0},
    {encoding_double_byte, 949, 0, family::double_byte_table, 2, 0x1A, 0xAFFE, 1880},
    {encoding_double_byte, 36, 0, family::double_byte_table, 2, 0x1A, 0xAFFE, 0},
    {encoding_double_byte, 950, 0, family::double_byte_table, 2, 0x1A, 0xFCFC, 1880},
    {encoding_double_byte, 47, 0, family::double_byte_table, 2, 0x1A, 0xFCFC, 1880},
    {encoding_single_byte, 290, 1, family::ebcdic_single_byte, 1, 0x3F, 0, 0},
    {encoding_double_byte, 300, 0, family::ebcdic_double_byte, 2, 0, 0xFEFE, 4370},
    {encoding_double_byte, 4396, 0, family::ebcdic_double_byte, 2, 0, 0xFEFE, 1880},
    {encoding_double_byte, 932, 0, family::cp932, 2, 0x1A, 0xFCFC, 1880},
    {encoding_single_byte, 875, 1, family::ebcdic_single_byte, 1, 0x3F, 0, 0},
    {encoding_single_byte, 870, 1, family::ebcdic_single_byte, 1, 0x3F, 0, 0},
    {encoding_single_byte, 420, 1, family::ebcdic_single_byte, 1, 0x3F, 0, 0},
    {encoding_utf8, utf8_id, 1, family::utf8, 3, 0x1A, 0, 0},
    {encoding_ebcdic_stateful, 930, 0, family::ebcdic_mixed_japanese, 4, 0x3F, 0xFEFE, 4370},
    {encoding_ebcdic_stateful, 5026, 0, family::ebcdic_mixed_japanese, 4, 0x3F, 0xFEFE, 1880},
    {encoding_ebcdic_stateful, 939, 0, family::ebcdic_mixed_japanese, 4, 0x3F, 0xFEFE, 4370},
    {encoding_ebcdic_stateful, 5035, 0, family::ebcdic_mixed_japanese, 4, 0x3F, 0xFEFE, 1880},
    {encoding_ebcdic_stateful, 3000, 0, family::ebcdic_mixed_japanese, 4, 0x3F, 0xFEFE, 4370},
    {encoding_ebcdic_stateful, 3001, 0, family::ebcdic_mixed_japanese, 4, 0x3F, 0xFEFE, 4370},
    {encoding_ebcdic_stateful, 3002, 0, family::ebcdic_mixed_japanese, 4, 0x3F, 0xFEFE, 1880},
    {encoding_ebcdic_stateful, 3003, 0, family::ebcdic_mixed_japanese, 4, 0x3F, 0xFEFE, 1880},
    {encoding_double_byte, 835, 0, family::ebcdic_double_byte_second_kind, 2, 0, 0xFEFE, 6204},
    {encoding_ebcdic_stateful, 937, 0, family::ebcdic_mixed_second_kind, 4, 0x3F, 0xFEFE, 6204},
    {encoding_single_byte, 833, 1, family::ebcdic_single_byte, 1, 0x3F, 0, 0},
    {encoding_double_byte, 834, 0, family::ebcdic_double_byte_second_kind, 2, 0, 0xFEFE, 1880},
    {encoding_ebcdic_stateful, 933, 0, family::ebcdic_mixed_second_kind, 4, 0x3F, 0xFEFE, 1880},
    {encoding_single_byte, 836, 1, family::ebcdic_single_byte, 1, 0x3F, 0, 0},
    {encoding_double_byte, 837, 0, family::ebcdic_double_byte_second_kind, 2, 0, 0xFEFE, 1880},
    {encoding_ebcdic_stateful, 935, 0, family::ebcdic_mixed_second_kind, 4, 0x3F, 0xFEFE, 1880},
    {encoding_single_byte, 1027, 1, family::ebcdic_single_byte, 1, 0x3F, 0, 0},
    {encoding_single_byte, 1047, 1, family::ebcdic_single_byte, 1, 0x3F, 0, 0},
    {encoding_from_table, generic_table_id, 0, family::single_byte_table, 1, 0x1A, 0, 0},
};
constexpr uint32_t row_count = sizeof rows / sizeof rows[0];
// Adding or removing a row stops the build until this number is changed as well.
static_assert(row_count == 43);

// The initialisers are positional and must follow the member order of Converter; swapping
// neighbours of one type, such as charset_id and built_in, would still compile. The fourth value,
// 0, leaves the handle non-custom, and options start at 0. Everything called here must be usable
// in a constant expression, because the descriptors are constexpr.
constexpr Converter descriptor_of(const Row& row) {
  return Converter{row.encoding_type,
                   row.charset_id,
                   row.built_in,
                   0,
                   {row.routines.from_unicode},
                   {row.routines.to_unicode},
                   nullptr,
                   ebcdic_single_byte_part(row.charset_id),
                   nullptr,
                   0,
                   row.expansion_factor,
                   pack_substitution(row.substitution_byte, 0, row.double_byte_substitution),
                   row.user_defined_size};
}

// Keeps the row order, so descriptor i belongs to rows[i]. The empty braces give each element a
// value before the loop overwrites it, which constexpr functions required before C++20.
constexpr std::array<Converter, row_count> make_descriptors() {
  std::array<Converter, row_count> result{};
  for (uint32_t i = 0; i < row_count; ++i) result[i] = descriptor_of(rows[i]);
  return result;
}

// Static storage, so the pointers handed out by the lookups stay valid for the life of the
// library. Callers adjust their own copy in a handle, never these elements.
constexpr std::array<Converter, row_count> descriptors = make_descriptors();

// Ids that select another row; the handle keeps the row's own id.
struct Alias {
  int32_t alias;
  int32_t charset_id;
};
// Only the descriptor is redirected. get_handle still asks table_name_of with the original id, so
// 34 and 954 need table names of their own there; 819 needs none because row 1 is built in.
constexpr Alias aliases[] = {{819, 1}, {954, 7}, {34, 950}};

// Knows nothing of aliases: 819 gives null here, and find_descriptor must translate it to 1 first.
const Converter* row_with_id(int32_t charset_id) {
  for (const Converter& descriptor : descriptors)
    if (descriptor.charset_id == charset_id) return &descriptor;
  return nullptr;
}

}  // namespace

int32_t find_descriptor(int32_t charset_id, const Converter** descriptor) {
  // The loop goes on with the replaced id, which is harmless while no target is itself an alias:
  // 954 becomes 7, and 7 matches no later entry. A chained alias would be followed only if its
  // second step stood later in the list.
  for (const Alias& a : aliases)
    if (a.alias == charset_id) charset_id = a.charset_id;
  const Converter* found = row_with_id(charset_id);
  // *descriptor is left as it was. For get_handle this is not yet a failure: id 437 ends here,
  // then gets the generic descriptor with table "cp437" and keeps 437 as the handle's id.
  if (found == nullptr) return UNIRC_CVT_NO_BUILTIN;
  *descriptor = found;
  return UNIRC_OK;
}

// Takes the last element without a search, which holds only while the generic row ends the list.
const Converter& generic_table_descriptor() { return descriptors[row_count - 1]; }

// count must not be null. The result points at the first of *count consecutive descriptors, which
// the caller must not free.
const Converter* registry_rows(uint32_t* count) {
  *count = row_count;
  return descriptors.data();
}

}  // namespace tvu::convert
