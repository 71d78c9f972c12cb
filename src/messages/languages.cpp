// The unilang exports: language ids and their ISO and legacy names, from one built-in table.
#include <cstring>

#include "talvekuni.h"

namespace {

struct Language {
  int32_t id;
  const char* iso_name;     // language and country, "en_US"
  const char* legacy_name;  // a lower-case word of at most eight letters
};

// Searched in this order; the last row, id 0 with empty names, ends every search.
constexpr Language languages[] = {
    {1, "en_US", "english"},   {14, "en_GB", "engluk"},   {2, "fr_FR", "french"},
    {3, "de_DE", "german"},    {4, "es_ES", "spanish"},   {5, "ja_JP", "japanese"},
    {6, "pt_PT", "portuges"},  {7, "it_IT", "italian"},   {8, "da_DA", "danish"},
    {9, "no_NO", "norweg"},    {10, "sv_SE", "swedish"},  {11, "de_CH", "swiss"},
    {12, "zh_CN", "simpchin"}, {13, "zh_TW", "tradchin"}, {15, "ko_KR", "korean"},
    {16, "el_GR", "greek"},    {17, "ru_RU", "russian"},  {18, "hu_HU", "magyar"},
    {19, "tr_TR", "turkish"},  {0, "", ""},
};

using NameColumn = const char* Language::*;

// The first row with the name, case kept; the end row's id 0 when none has it.
int32_t id_of(const char* name, NameColumn column) {
  if (name == nullptr) return 0;
  const Language* row = languages;
  while (row->id != 0 && std::strcmp(row->*column, name) != 0) ++row;
  return row->id;
}

// The first row with the id; the end row's empty name when none has it.
const char* name_of(int32_t id, NameColumn column) {
  const Language* row = languages;
  while (row->id != 0 && row->id != id) ++row;
  return row->*column;
}

}  // namespace

extern "C" TVU_API int32_t TVU_CALL unilang_GetLangIdFromISO(const char* iso_name) {
  return id_of(iso_name, &Language::iso_name);
}

extern "C" TVU_API int32_t TVU_CALL unilang_GetLangIdFromTalvek(const char* legacy_name) {
  return id_of(legacy_name, &Language::legacy_name);
}

extern "C" TVU_API const char* TVU_CALL unilang_GetISONameFromLangID(int32_t language_id) {
  return name_of(language_id, &Language::iso_name);
}

extern "C" TVU_API const char* TVU_CALL unilang_GetTalvekNameFromLangID(int32_t language_id) {
  return name_of(language_id, &Language::legacy_name);
}
