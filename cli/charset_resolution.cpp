/*
 * Turns a name from the command line into a Charset by trying a fixed series of lookups, where the
 * first hit wins. The first four end at a row of charset_rows(), which from_row converts. The last
 * one tries to open a table file and yields a Charset without a row, to be opened by name. A
 * lookup that finds nothing returns nullopt, which passes the name on to the next.
 */
#include "charset_resolution.h"

#include <cctype>

#include "conversion_handle.h"
#include "failure.h"
#include "talvekuni.h"

namespace talvek_uni {
namespace {

// Ignores case. The casts matter because tolower is undefined for negative char values other than
// EOF.
bool same_name(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The table name stays empty even when the row has one, which makes open_charset_handle open by
// id. The result points at the row, so the rows' storage must outlive it.
Charset from_row(const CharsetRow& row) {
  const std::vector<std::string> names = names_of(row);
  std::string display = !names.empty()      ? names[0]
                        : row.table[0] != 0 ? row.table
                                            : std::to_string(row.id);
  return Charset{row.form, row.id, "", display, &row};
}

// When several rows match, the earliest in the table wins.
template <class Matches>
std::optional<Charset> first_row(Matches matches) {
  for (const CharsetRow& row : charset_rows())
    if (matches(row)) return from_row(row);
  return std::nullopt;
}

// The form is checked as well because the UTF-16 and UTF-32 rows have no id of their own and hold
// 0.
std::optional<Charset> by_id(int32_t id) {
  return first_row(
      [id](const CharsetRow& row) { return row.form == Form::charset && row.id == id; });
}

std::optional<Charset> by_library_lookup(const std::string& name) {
  int32_t id = 0;
  int32_t encoding_class = 0;
  if (unicset_GetIdFromName(name.c_str(), &id, &encoding_class) != UNIRC_OK) return std::nullopt;
  // -1 (a Unicode form) and -3 (known without an id) are told apart by the rows' names.
  if (id < 0) return std::nullopt;
  // An id the library knows but no row has gives nullopt, so the later lookups still get the name.
  return by_id(id);
}

std::optional<Charset> by_table_name(const std::string& name) {
  // Rows with a built-in converter are passed over; otherwise an empty name would match their
  // empty table.
  return first_row(
      [&name](const CharsetRow& row) { return row.table[0] != 0 && same_name(name, row.table); });
}

std::optional<Charset> by_alias(const std::string& name) {
  return first_row([&name](const CharsetRow& row) {
    for (const std::string& alias : names_of(row))
      if (same_name(name, alias)) return true;
    return false;
  });
}

std::optional<Charset> by_number(const std::string& name) {
  // At most six characters keep the value within stoi's range, 999999 being the largest.
  if (name.empty() || name.size() > 6) return std::nullopt;
  // A minus sign is accepted before the digits, but not alone.
  size_t start = name[0] == '-' ? 1 : 0;
  if (start == name.size()) return std::nullopt;
  for (size_t i = start; i < name.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
  return by_id(std::stoi(name));
}

// A table file of the installation tree that no row names; the library reads such a table
// by name with its generic single-byte converter.
std::optional<Charset> by_table_file(const std::string& name) {
  // Only a bare base name passes: one with a directory, a drive or an extension, such as "x.uct",
  // is refused before the library is asked.
  if (name.empty() || name.size() > 31 || name.find_first_of("/\\.:") != std::string::npos)
    return std::nullopt;
  // Opened only to learn whether the table can be used; open_charset_handle opens it again by
  // name.
  ConversionHandle handle;
  if (handle.open_table(name) != UNIRC_OK) return std::nullopt;
  // The non-empty table name selects how the set is opened, so open_charset_handle does not use
  // the id here.
  return Charset{Form::charset, -2, name, name, nullptr};
}

}  // namespace

std::optional<Charset> resolve_charset(const std::string& name) {
  // The order is part of the behaviour: a name that is both one row's table and another row's
  // alias resolves to the table.
  for (auto step : {by_number, by_library_lookup, by_table_name, by_alias, by_table_file})
    if (std::optional<Charset> found = step(name)) return found;
  return std::nullopt;
}

Charset charset_named(const std::string& name) {
  std::optional<Charset> found = resolve_charset(name);
  if (!found)
    fail_usage("unknown character set '" + name +
               "' (see 'talvek-uni charsets' for the names it knows)");
  return *found;
}

}  // namespace talvek_uni
