// The unilang functions: every row of the language table both ways, and names and ids that
// are in no row.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "talvekuni.h"

namespace {

// Every id from 1 to 19 has one row, with 14 standing second, so 0 and 20 are the nearest ids
// outside the table. No id or name occurs twice; a repeated one could not pass the lookups in both
// directions.
const struct {
  int32_t id;
  const char* iso_name;
  const char* legacy_name;
} rows[] = {
    {1, "en_US", "english"},   {14, "en_GB", "engluk"},   {2, "fr_FR", "french"},
    {3, "de_DE", "german"},    {4, "es_ES", "spanish"},   {5, "ja_JP", "japanese"},
    {6, "pt_PT", "portuges"},  {7, "it_IT", "italian"},   {8, "da_DA", "danish"},
    {9, "no_NO", "norweg"},    {10, "sv_SE", "swedish"},  {11, "de_CH", "swiss"},
    {12, "zh_CN", "simpchin"}, {13, "zh_TW", "tradchin"}, {15, "ko_KR", "korean"},
    {16, "el_GR", "greek"},    {17, "ru_RU", "russian"},  {18, "hu_HU", "magyar"},
    {19, "tr_TR", "turkish"},
};

TEST(Languages, EveryRowBothWays) {
  for (const auto& row : rows) {
    // EXPECT lets the loop go on after a mismatch, and the streamed name or id tells which row
    // failed.
    EXPECT_EQ(unilang_GetLangIdFromISO(row.iso_name), row.id) << row.iso_name;
    EXPECT_EQ(unilang_GetLangIdFromTalvek(row.legacy_name), row.id) << row.legacy_name;
    EXPECT_STREQ(unilang_GetISONameFromLangID(row.id), row.iso_name) << row.id;
    EXPECT_STREQ(unilang_GetTalvekNameFromLangID(row.id), row.legacy_name) << row.id;
  }
}

// Names are compared byte for byte, case included, and each kind of name finds only its own
// column.
TEST(Languages, NamesInNoRowGiveZero) {
  // Near misses: wrong case, a trailing space, a bare prefix, a hyphen for the underscore, a
  // well-formed name without a row, and names from the other column.
  const char* names[] = {"EN_US", "en_us", "En_US", "en_US ", "en_", "english", "",
                         "en-US", "de_AT", "ENGLISH", "engl", "magyarx"};
  for (const char* name : names) EXPECT_EQ(unilang_GetLangIdFromISO(name), 0) << name;
  const char* legacy_names[] = {"English", "en_US", "", "engluk2", "swis", "GERMAN"};
  for (const char* name : legacy_names) EXPECT_EQ(unilang_GetLangIdFromTalvek(name), 0) << name;
  // Null gives the same 0 as an unknown name.
  EXPECT_EQ(unilang_GetLangIdFromISO(nullptr), 0);
  EXPECT_EQ(unilang_GetLangIdFromTalvek(nullptr), 0);
}

TEST(Languages, IdsInNoRowGiveAnEmptyText) {
  for (const int32_t id : {0, 20, -1, 100, INT_MIN, INT_MAX}) {
    for (const char* name : {unilang_GetISONameFromLangID(id), unilang_GetTalvekNameFromLangID(id)}) {
      // The result for an unknown id must be a real empty string, so null is ruled out before the
      // text is compared.
      ASSERT_NE(name, nullptr) << id;
      EXPECT_STREQ(name, "") << id;
    }
  }
}

}  // namespace
