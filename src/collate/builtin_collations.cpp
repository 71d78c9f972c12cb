// The built-in collation table and the page tables and lists its rows point at.
#include "collate/builtin_collations.h"

#include <iterator>

#include "collate/generated/collation_tables.h"

namespace tvu::collate {
namespace {

namespace generated = tvu::collate::generated;

// The position in each of these arrays is the high byte of the code point, so a single entry
// serves U+0000..U+00FF.
constexpr Page variant_a_pages[] = {generated::variant_a_page_0};
constexpr Page variant_b_pages[] = {generated::variant_b_page_0};
constexpr Page nordic_pages[] = {generated::nordic_page_0};
constexpr Page spanish_pages[] = {generated::spanish_page_0};
// The second entry serves U+0100..U+01FF; the order of the two must not change.
constexpr Page hungarian_pages[] = {generated::hungarian_page_0, generated::hungarian_page_1};

// The weights of A and E in reading order, with primaries 0x0861 and 0x08B1. The low half 0x0408
// is type 0, secondary 32, tertiary 8; the lower-case pair has 0x0402, tertiary 2, so the two
// differ at the tertiary level only.
constexpr Weight ae_upper[] = {0x08610408, 0x08B10408};
constexpr Weight ae_lower[] = {0x08610402, 0x08B10402};

// Contraction suffixes: the length, then the units.
constexpr uint16_t suffix_h[] = {1, 'h'};
constexpr uint16_t suffix_upper_h[] = {1, 'H'};
constexpr uint16_t suffix_l[] = {1, 'l'};
constexpr uint16_t suffix_upper_l[] = {1, 'L'};
constexpr uint16_t suffix_s[] = {1, 's'};
constexpr uint16_t suffix_upper_s[] = {1, 'S'};
constexpr uint16_t suffix_y[] = {1, 'y'};
constexpr uint16_t suffix_upper_y[] = {1, 'Y'};
constexpr uint16_t suffix_z[] = {1, 'z'};
constexpr uint16_t suffix_upper_z[] = {1, 'Z'};
// The length counts only the units after the first character, so dzs, which starts at the d, has a
// suffix of 2.
constexpr uint16_t suffix_zs[] = {2, 'z', 's'};
constexpr uint16_t suffix_upper_zs[] = {2, 'Z', 'S'};

// Both alternatives carry the same weight, so Ch and CH are not told apart. The tertiary 8 follows
// the case of the first letter, not of the suffix.
constexpr ContractionAlternative spanish_upper_ch[] = {{0x088A0408, suffix_h},
                                                       {0x088A0408, suffix_upper_h}};
constexpr ContractionAlternative spanish_upper_ll[] = {{0x09500408, suffix_l},
                                                       {0x09500408, suffix_upper_l}};
// The lower-case first letter takes the upper-case suffix too, so cH is a contraction here, unlike
// in the Hungarian lists below.
constexpr ContractionAlternative spanish_ch[] = {{0x088A0402, suffix_h},
                                                 {0x088A0402, suffix_upper_h}};
constexpr ContractionAlternative spanish_ll[] = {{0x09500402, suffix_l},
                                                 {0x09500402, suffix_upper_l}};

// An upper-case first letter takes the lower-case and the upper-case suffix, a lower-case
// one the lower-case suffix only.
constexpr ContractionAlternative hungarian_upper_cs[] = {{0x088A0408, suffix_s},
                                                         {0x088A0408, suffix_upper_s}};
// The suffix is either all lower-case or all upper-case: Dzs and DZS have an alternative, DzS has
// none. There is also none for D and z without the s.
constexpr ContractionAlternative hungarian_upper_dzs[] = {{0x08960408, suffix_zs},
                                                          {0x08960408, suffix_upper_zs}};
// The primaries of the eight contractions rise from cs (0x088A) through dzs, gy, ly, ny, sz and ty
// to zs (0x0A60), which sets their order among themselves. Each lower-case list below must repeat
// the primary of its upper-case partner, or the two would differ by more than case.
constexpr ContractionAlternative hungarian_upper_gy[] = {{0x08E60408, suffix_y},
                                                         {0x08E60408, suffix_upper_y}};
constexpr ContractionAlternative hungarian_upper_ly[] = {{0x09500408, suffix_y},
                                                         {0x09500408, suffix_upper_y}};
constexpr ContractionAlternative hungarian_upper_ny[] = {{0x09800408, suffix_y},
                                                         {0x09800408, suffix_upper_y}};
constexpr ContractionAlternative hungarian_upper_sz[] = {{0x09F40408, suffix_z},
                                                         {0x09F40408, suffix_upper_z}};
constexpr ContractionAlternative hungarian_upper_ty[] = {{0x0A0C0408, suffix_y},
                                                         {0x0A0C0408, suffix_upper_y}};
constexpr ContractionAlternative hungarian_upper_zs[] = {{0x0A600408, suffix_s},
                                                         {0x0A600408, suffix_upper_s}};
// One alternative each, which must agree with the count of 1 in hungarian_contractions.
constexpr ContractionAlternative hungarian_cs[] = {{0x088A0402, suffix_s}};
constexpr ContractionAlternative hungarian_dzs[] = {{0x08960402, suffix_zs}};
constexpr ContractionAlternative hungarian_gy[] = {{0x08E60402, suffix_y}};
constexpr ContractionAlternative hungarian_ly[] = {{0x09500402, suffix_y}};
constexpr ContractionAlternative hungarian_ny[] = {{0x09800402, suffix_y}};
constexpr ContractionAlternative hungarian_sz[] = {{0x09F40402, suffix_z}};
constexpr ContractionAlternative hungarian_ty[] = {{0x0A0C0402, suffix_y}};
constexpr ContractionAlternative hungarian_zs[] = {{0x0A600402, suffix_s}};

// The consonants a Thai or Lao prevowel sorts after, ended by 0.
constexpr uint16_t thai_followers[] = {
    0x0E01, 0x0E02, 0x0E03, 0x0E04, 0x0E05, 0x0E06, 0x0E07, 0x0E08, 0x0E09, 0x0E0A, 0x0E0B,
    0x0E0C, 0x0E0D, 0x0E0E, 0x0E0F, 0x0E10, 0x0E11, 0x0E12, 0x0E13, 0x0E14, 0x0E15, 0x0E16,
    0x0E17, 0x0E18, 0x0E19, 0x0E1A, 0x0E1B, 0x0E1C, 0x0E1D, 0x0E1E, 0x0E1F, 0x0E20, 0x0E21,
    0x0E22, 0x0E23, 0x0E25, 0x0E27, 0x0E28, 0x0E29, 0x0E2A, 0x0E2B, 0x0E2C, 0x0E2D, 0x0E2E,
    0};
// The code points have gaps, 0x0E83 for one, so the consonants are listed one by one and not given
// as a range.
constexpr uint16_t lao_followers[] = {
    0x0E81, 0x0E82, 0x0E84, 0x0E87, 0x0E88, 0x0E8A, 0x0E8D, 0x0E94, 0x0E95, 0x0E96,
    0x0E97, 0x0E99, 0x0E9A, 0x0E9B, 0x0E9C, 0x0E9D, 0x0E9E, 0x0E9F, 0x0EA1, 0x0EA2,
    0x0EA3, 0x0EA5, 0x0EA7, 0x0EAA, 0x0EAB, 0x0EAD, 0x0EAE, 0};
// The + 1 is the closing 0. This catches a consonant lost or added by accident, but not a wrong
// value or a list whose last element is not 0.
static_assert(std::size(thai_followers) == 44 + 1 && std::size(lao_followers) == 27 + 1);

}  // namespace

// With highest_page -1 every high byte lies above it, so the null page array is never needed and
// each unit falls back to the default pages. These constexpr objects have external linkage only
// because the header declares them extern first; without that include they would be local to this
// source.
constexpr PageTable default_page_table{-1, nullptr, &generated::default_flat_pages};
// highest_page is the last valid index of the page array, 0 for one page. It has to grow with the
// array: too small hides a page, too large reads past the end.
constexpr PageTable variant_a_page_table{0, variant_a_pages, &generated::variant_a_flat_pages};
constexpr PageTable variant_b_page_table{0, variant_b_pages, &generated::variant_b_flat_pages};
constexpr PageTable nordic_page_table{0, nordic_pages, &generated::nordic_flat_pages};
constexpr PageTable spanish_page_table{0, spanish_pages, &generated::spanish_flat_pages};
constexpr PageTable hungarian_page_table{1, hungarian_pages, &generated::hungarian_flat_pages};

// Each count must equal the length of its weight array, as the pointer carries no length.
constexpr ExpansionEntry ae_expansions[3] = {
    {0x00C6, 2, ae_upper}, {0x00E6, 2, ae_lower}, {list_end, 0, nullptr}};

// The counts must match the alternative lists. The closing list_end, 0xFFFF, is larger than the
// first characters, so the list stays in ascending order to its very end.
constexpr ContractionEntry spanish_contractions[5] = {
    {'C', 2, spanish_upper_ch}, {'L', 2, spanish_upper_ll}, {'c', 2, spanish_ch},
    {'l', 2, spanish_ll},       {list_end, 0, nullptr}};

// Eight upper-case entries, eight lower-case ones and the end entry make 17. A new contraction has
// to go in at its sorted place, and the size here and in the header has to change with it.
constexpr ContractionEntry hungarian_contractions[17] = {
    {'C', 2, hungarian_upper_cs}, {'D', 2, hungarian_upper_dzs}, {'G', 2, hungarian_upper_gy},
    {'L', 2, hungarian_upper_ly}, {'N', 2, hungarian_upper_ny},  {'S', 2, hungarian_upper_sz},
    {'T', 2, hungarian_upper_ty}, {'Z', 2, hungarian_upper_zs},  {'c', 1, hungarian_cs},
    {'d', 1, hungarian_dzs},      {'g', 1, hungarian_gy},        {'l', 1, hungarian_ly},
    {'n', 1, hungarian_ny},       {'s', 1, hungarian_sz},        {'t', 1, hungarian_ty},
    {'z', 1, hungarian_zs},       {list_end, 0, nullptr}};

// Five prevowels for each script plus the end entry. Prevowels of one script share a follower
// list, so a change to that list affects all five.
constexpr ReorderEntry thai_lao_reorders[11] = {
    {0x0E40, 0, thai_followers}, {0x0E41, 0, thai_followers}, {0x0E42, 0, thai_followers},
    {0x0E43, 0, thai_followers}, {0x0E44, 0, thai_followers}, {0x0EC0, 0, lao_followers},
    {0x0EC1, 0, lao_followers},  {0x0EC2, 0, lao_followers},  {0x0EC3, 0, lao_followers},
    {0x0EC4, 0, lao_followers},  {list_end, 0, nullptr}};

// Value v is bit 31 - v % 32 of word v / 32. Word 1, 0x2408, has bits 13, 10 and 3 set, giving 32
// + 18 = 50, 32 + 21 = 53 and 32 + 28 = 60; word 2, 0x01000400, has bits 24 and 10, giving 64 + 7
// = 71 and 64 + 21 = 85.
constexpr AccentSet french_accents{{0x00000000, 0x00002408, 0x01000400, 0, 0, 0, 0, 0}};

namespace {

// The masks go together with the low option bits in the rows below: all levels with neither 0x01
// nor 0x02, no_tertiary with 0x01, primary with 0x03. Keep the pairs in step when adding a row.
// The options and the mask are neighbours of the same type, so swapping them would still compile.
constexpr uint32_t all = mask_all_levels;
constexpr uint32_t no_tertiary = mask_no_tertiary;
constexpr uint32_t primary = mask_primary_only;
constexpr const PageTable* default_pages = &default_page_table;
constexpr const PageTable* variant_a = &variant_a_page_table;
constexpr const PageTable* variant_b = &variant_b_page_table;
constexpr const PageTable* nordic = &nordic_page_table;
constexpr const PageTable* spanish = &spanish_page_table;
constexpr const PageTable* hungarian = &hungarian_page_table;
// The array decays to a pointer to its first entry; the size is lost, and a reader has to stop at
// the list_end entry.
constexpr const ExpansionEntry* ae = ae_expansions;
constexpr const ReorderEntry* thai_lao = thai_lao_reorders;

// id, last id, built-in, pages, expansions, contractions, reorders, accents, group, options,
// mask, file. A file-based row's lists are those of every loaded file (see the handle
// request); its pages come from the file.
constexpr CollationRow collation_rows[] = {
    {0, 0, 1, default_pages, nullptr, nullptr, thai_lao, nullptr, 0, 0x00, all, nullptr},
    {39, 39, 1, variant_b, ae, nullptr, nullptr, nullptr, 0, 0x03, primary, nullptr},
    {45, 45, 1, variant_b, ae, nullptr, nullptr, nullptr, 0, 0x00, all, nullptr},
    {46, 46, 1, variant_b, ae, nullptr, nullptr, nullptr, 0, 0x01, no_tertiary, nullptr},
    {47, 47, 1, nordic, nullptr, nullptr, nullptr, nullptr, 0, 0x40, all, nullptr},
    {48, 48, 1, nordic, nullptr, nullptr, nullptr, nullptr, 0, 0x41, no_tertiary, nullptr},
    {50, 50, 1, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0x00, 0, nullptr},
    {51, 51, 1, variant_a, ae, nullptr, nullptr, nullptr, 0, 0x40, all, nullptr},
    {52, 53, 1, variant_a, ae, nullptr, nullptr, nullptr, 0, 0x41, no_tertiary, nullptr},
    {54, 54, 1, variant_a, ae, nullptr, nullptr, nullptr, 0, 0x43, primary, nullptr},
    {55, 55, 1, spanish, ae, spanish_contractions, nullptr, nullptr, 4, 0x40, all, nullptr},
    {56, 56, 1, spanish, ae, spanish_contractions, nullptr, nullptr, 4, 0x41, no_tertiary,
     nullptr},
    {57, 57, 1, spanish, ae, spanish_contractions, nullptr, nullptr, 4, 0x43, primary, nullptr},
    {58, 58, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 17, 0x00, all, "rusdict"},
    {59, 59, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 17, 0x01, no_tertiary, "rusdict"},
    {63, 63, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0x00, all, "cyrdict"},
    {64, 64, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0x01, no_tertiary, "cyrdict"},
    {65, 65, 1, default_pages, nullptr, nullptr, nullptr, nullptr, 16, 0x00, all, nullptr},
    {69, 69, 1, hungarian, nullptr, hungarian_contractions, nullptr, nullptr, 18, 0x00, all,
     nullptr},
    {70, 70, 1, hungarian, nullptr, hungarian_contractions, nullptr, nullptr, 18, 0x03, primary,
     nullptr},
    {71, 71, 1, hungarian, nullptr, hungarian_contractions, nullptr, nullptr, 18, 0x01,
     no_tertiary, nullptr},
    {72, 72, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 19, 0x40, all, "turdict"},
    {73, 73, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 19, 0x43, primary, "turdict"},
    {74, 74, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 19, 0x41, no_tertiary, "turdict"},
    {257, 257, 1, default_pages, ae, nullptr, thai_lao, nullptr, 0, 0x00, all, nullptr},
    {258, 258, 1, variant_a, ae, nullptr, nullptr, &french_accents, 0, 0x88, all, nullptr},
    {259, 259, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 5, 0x03, primary, "sjisbin"},
    {260, 260, 1, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0x00, 0, nullptr},
    {261, 261, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 5, 0x03, primary, "eucjisbn"},
    {262, 262, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 12, 0x03, primary, "gb2312bn"},
    {263, 263, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 5, 0x03, primary, "cp932bin"},
    {264, 264, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 13, 0x03, primary, "big5bin"},
    {265, 265, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 15, 0x03, primary, "euckscbn"},
    {file_template_id, file_template_id, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0x00,
     all, nullptr},
};

}  // namespace

// A linear scan that takes the first row whose range holds the id. The ranges must not overlap, or
// the earlier row would hide the later one. For id 53 the row 52..53 matches, so a handle made
// from it carries 52. The pointer refers to constant static data: it stays valid for the whole run
// and is not to be freed.
const CollationRow* find_collation_row(int32_t id) {
  for (const CollationRow& row : collation_rows)
    if (row.id <= id && id <= row.last_id) return &row;
  // Reached when the id falls in no row's range, so callers have to test for null before using the
  // row.
  return nullptr;
}

}  // namespace tvu::collate
