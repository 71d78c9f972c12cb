/*
 * Lists the collations on offer and opens a library handle for one of them, given as text. Text
 * made of digits is taken as a collation id and other text as the name of a sort table file. The
 * list is only descriptive: the constructor passes an id straight to the library without looking
 * it up there.
 */
#include "collation_table.h"

#include <cctype>
#include <vector>

#include "failure.h"

namespace talvek_uni {
namespace {

// Rows may share a table and differ by id, as 58 and 59 do with "rusdict". An id without a row,
// such as 53, can still be asked for, so leaving a row out does not disable a collation.
constexpr CollationRow rows[] = {
    {0, "", "the default weights (UCA 3.0.1), Thai and Lao prevowels reordered"},
    {65, "", "the default weights"},
    {257, "", "the default weights, Thai and Lao reordered, ae expanded to a e"},
    {39, "", "ae expanded, o with stroke after z; accent- and case-insensitive"},
    {45, "", "ae expanded, o with stroke after z"},
    {46, "", "ae expanded, o with stroke after z; case-insensitive"},
    {47, "",
     "Nordic: ae, o with stroke, a with ring, a and o with diaeresis after z; upper case first"},
    {48, "", "Nordic; case-insensitive"},
    {51, "", "ae expanded, eth after z, o with stroke as o with an accent; upper case first"},
    {52, "", "as 51, case-insensitive (53 is the same)"},
    {54, "", "as 51, accent- and case-insensitive"},
    {55, "", "traditional Spanish: ch and ll are letters; upper case first"},
    {56, "", "traditional Spanish; case-insensitive"},
    {57, "", "traditional Spanish; accent- and case-insensitive"},
    {69, "", "Hungarian: cs, dzs, gy, ly, ny, sz, ty, zs are letters"},
    {70, "", "Hungarian; accent- and case-insensitive"},
    {71, "", "Hungarian; case-insensitive"},
    {258, "", "French: the last accent difference decides"},
    {50, "", "code-unit order"},
    {260, "", "code-point order"},
    {58, "rusdict", "Russian dictionary order"},
    {59, "rusdict", "Russian dictionary order; case-insensitive"},
    {63, "cyrdict", "Cyrillic dictionary order"},
    {64, "cyrdict", "Cyrillic dictionary order; case-insensitive"},
    {72, "turdict", "Turkish dictionary order; upper case first"},
    {73, "turdict", "Turkish; accent- and case-insensitive"},
    {74, "turdict", "Turkish; case-insensitive"},
    {259, "sjisbin", "the byte order of Shift-JIS; primary weights only"},
    {261, "eucjisbn", "the byte order of EUC-JP; primary weights only"},
    {262, "gb2312bn", "the byte order of GB 2312; primary weights only"},
    {263, "cp932bin", "the byte order of Windows-31J; primary weights only"},
    {264, "big5bin", "the byte order of Big5; primary weights only"},
    {265, "euckscbn", "the byte order of EUC-KR; primary weights only"},
};

// Accepts digits only, so "-2" counts as a table name and cannot reach the library as an id. The
// limit of six digits keeps stoi from overflowing; "1234567" is treated as a name too.
bool is_number(const std::string& text) {
  if (text.empty() || text.size() > 6) return false;
  for (const char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

// The rows have static storage, so the span and pointers into it stay valid for the whole run.
std::span<const CollationRow> collation_rows() { return rows; }

CollationHandle::CollationHandle(const std::string& id_or_table) {
  i18nuni_Request request;
  // Has to come before either call below, as both pass this request.
  i18nuni_RequestSetDefaults(&request);
  int32_t result;
  if (is_number(id_or_table)) {
    result = unisort_HandleGetById(std::stoi(id_or_table), &request, nullptr, nullptr, &handle_);
    // Only an unknown number is the user's mistake in usage. Other codes, and every failure to
    // open a table by name, go to the library failure at the end.
    if (result == UNIRC_BAD_COLLATION)
      fail_usage("unknown collation " + id_or_table + " (see 'talvek-uni sort --help')");
  } else {
    // Each char becomes one unit without decoding, which suits ASCII table names such as
    // "turdict".
    std::vector<unichar> name(id_or_table.begin(), id_or_table.end());
    // The call receives a pointer and no length, so the name has to end in zero.
    name.push_back(0);
    // Passes -2 in the id's place together with the name; the branch above passes a null name.
    result = unisort_HandleGetById(-2, &request, nullptr, name.data(), &handle_);
  }
  if (result != UNIRC_OK) fail_library("cannot use the collation " + id_or_table, result);
}

}  // namespace talvek_uni
