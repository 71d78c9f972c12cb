// talvek-uni charsets: every character set the tool can convert, and whether its table is
// installed.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "arguments.h"
#include "charset_table.h"
#include "commands.h"
#include "conversion_handle.h"
#include "failure.h"
#include "result_codes.h"

namespace talvek_uni {
namespace {

// "built-in", "installed", or why the handle cannot be had.
std::string status_of(const CharsetRow& row) {
  // Rows of another form have no converter handle to open, so they are reported without asking the
  // library.
  if (row.form != Form::charset) return "built-in";
  ConversionHandle handle;
  // Opening the converter is the test: the status reflects what the library answers, not whether a
  // file is there. On success an empty table field tells a built-in converter from an installed
  // table.
  const int32_t result = handle.open(row.id);
  if (result == UNIRC_OK) return row.table[0] == 0 ? "built-in" : "installed";
  // A result without an entry in the code table is shown as its number.
  const ResultCode* code = find_result_code(result);
  return std::string("missing: ") + (code != nullptr ? code->name : std::to_string(result));
}

// The library's own name of an id, when it has one that the row does not list.
std::string library_name(const CharsetRow& row, const std::vector<std::string>& names) {
  if (row.form != Form::charset) return "";
  char name[64];
  if (unicset_GetNameFromId(row.id, name, sizeof name) != UNIRC_OK) return "";
  // The lengths are compared first because std::equal reads as many characters of name as known
  // has. Case is ignored, so a spelling that differs only in case is not listed as a further
  // alias.
  for (const std::string& known : names)
    if (known.size() == std::char_traits<char>::length(name) &&
        std::equal(known.begin(), known.end(), name,
                   [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
      return "";
  return name;
}

// Table files of the installation tree that no row names: they convert by their name.
std::vector<std::string> other_tables() {
  std::vector<std::string> found;
  // TALVEKTEST wins over TALVEK, and a variable set to nothing counts as unset. With neither there
  // is no tree to search and the list is empty.
  const char* tree = std::getenv("TALVEKTEST");
  if (tree == nullptr || *tree == 0) tree = std::getenv("TALVEK");
  if (tree == nullptr || *tree == 0) return found;
  std::set<std::string> named;
  // Rows without a table add an empty string, which is harmless: a file called just ".uct" has no
  // extension and is skipped below.
  for (const CharsetRow& row : charset_rows()) named.insert(row.table);
  // With the error code, a folder that is absent or cannot be opened gives an empty iteration
  // instead of an exception.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(tree) / "charsets" / "unicode", error)) {
    if (entry.path().extension() != ".uct") continue;
    const std::string name = entry.path().stem().string();
    if (named.count(name) == 0) found.push_back(name);
  }
  // Directory order is unspecified; sorting gives the same listing on each run.
  std::sort(found.begin(), found.end());
  return found;
}

int run(const std::vector<std::string>& arguments) {
  const ParsedArguments parsed = parse_arguments(arguments, {});
  expect_operands(parsed, 0, 0, "no operands");
  std::printf("%-6s %-18s %-19s %-9s %-10s %s\n", "id", "name", "family", "table", "status",
              "aliases");
  for (const CharsetRow& row : charset_rows()) {
    // The first name is the preferred one and gets its own column; the others are joined with
    // spaces as aliases.
    std::vector<std::string> names = names_of(row);
    const std::string id = row.form == Form::charset ? std::to_string(row.id) : "-";
    const std::string name = names.empty() ? "" : names[0];
    std::string aliases;
    for (size_t i = 1; i < names.size(); ++i) aliases += (i > 1 ? " " : "") + names[i];
    // Kept out of names because it comes from the library at run time, so it goes last and needs a
    // separator only after other aliases.
    if (const std::string extra = library_name(row, names); !extra.empty())
      aliases += (aliases.empty() ? "" : " ") + extra;
    std::printf("%-6s %-18s %-19s %-9s %-10s %s\n", id.c_str(), name.c_str(),
                family_name(row.family), row.table[0] != 0 ? row.table : "-",
                status_of(row).c_str(), aliases.c_str());
    // The empty field of six plus a space puts the description under the name column.
    std::printf("%6s %s\n", "", row.description);
  }
  const std::vector<std::string> others = other_tables();
  if (!others.empty()) {
    std::printf("\ntables of the installation tree that convert by their name (single-byte):\n");
    for (const std::string& table : others) std::printf("  %s\n", table.c_str());
  }
  return exit_success;
}

}  // namespace

const Command charsets_command{
    "charsets", "list the character sets, their names and tables",
    "usage: talvek-uni charsets\n"
    "\n"
    "Lists every character set that convert takes: the library's id, the preferred name,\n"
    "the family, the conversion table (none for a converter built into the library),\n"
    "whether the table is installed in the tree that TALVEK names (or why the library\n"
    "cannot use it), the other names and aliases it is known by, and a line that says what\n"
    "it is. Table files of the tree that no name selects are listed after them.\n",
    run};

}  // namespace talvek_uni
