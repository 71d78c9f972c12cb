// talvek-uni sort and compare: lines in the order of a collation, and two texts compared.
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "arguments.h"
#include "collation_table.h"
#include "commands.h"
#include "failure.h"
#include "file_io.h"
#include "unicode_text.h"

namespace talvek_uni {
namespace {

constexpr OptionRule sort_options[] = {
    {"collation", 'c', true}, {"keys", 0, false}, {"list", 0, false}};
constexpr OptionRule compare_options[] = {{"collation", 'c', true}};

void print_collations() {
  // The widths 5 and 9 stand again in the row format below and have to match it for the columns to
  // line up.
  std::printf("%-5s %-9s %s\n", "id", "table", "order");
  for (const CollationRow& row : collation_rows())
    std::printf("%-5d %-9s %s\n", static_cast<int>(row.id), row.table[0] != 0 ? row.table : "-",
                row.description);
}

// The sort key's weight words in hexadecimal.
std::string key_text(const CollationHandle& collation, const Units& line) {
  int32_t size = 0;
  int32_t result = unisort_SortkeySize(collation.get(), line.c_str(), &size);
  if (result != UNIRC_OK) fail_library("cannot size the sort key", result);
  // The size call comes first because it sets the room; the extra word leaves the vector with
  // storage even for a size of 0.
  std::vector<uint32_t> key(static_cast<size_t>(size) + 1);
  int32_t length = 0;
  result = unisort_SortkeyConstruct(collation.get(), line.c_str(), key.data(),
                                    static_cast<int32_t>(key.size()), &length);
  if (result != UNIRC_OK) fail_library("cannot make the sort key", result);
  std::string text;
  char word[12];
  // Runs to the length that was written, not to the room; words 0x1A and 0x2B come out as 0000001A
  // 0000002B.
  for (int32_t i = 0; i < length; ++i) {
    std::snprintf(word, sizeof word, i == 0 ? "%08X" : " %08X", key[static_cast<size_t>(i)]);
    text += word;
  }
  return text;
}

std::vector<std::string> lines_of(const std::vector<std::string>& paths) {
  std::vector<std::string> lines;
  std::vector<std::string> inputs = paths;
  if (inputs.empty()) inputs.push_back("-");
  for (const std::string& path : inputs) {
    InputFile input(path);
    std::istringstream text(input.read_all());
    // Each input has its own stream, so an unended last line does not run into the next file; a
    // final newline adds no empty line.
    for (std::string line; std::getline(text, line);) {
      // Drops one carriage return, so lines ending in CR LF compare and print like those ending in
      // LF.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
  }
  return lines;
}

int sort_lines(const std::vector<std::string>& arguments) {
  const ParsedArguments parsed = parse_arguments(arguments, sort_options);
  // Answered before a collation is opened, so a collation or FILEs given beside --list have no
  // effect.
  if (parsed.has("list")) {
    print_collations();
    return exit_success;
  }
  const CollationHandle collation(parsed.value("collation").value_or("0"));
  // The text is kept for printing; the units are made once per line rather than again in each
  // comparison.
  struct Line {
    std::string text;
    Units units;
  };
  std::vector<Line> lines;
  size_t number = 0;
  for (std::string& text : lines_of(parsed.operands())) {
    Units units = units_of_utf8(text, "line " + std::to_string(++number));
    lines.push_back({std::move(text), std::move(units)});
  }
  // A negative result alone means before; 0 and the positive results, 2 for a prefix among them,
  // count as not less.
  std::stable_sort(lines.begin(), lines.end(), [&collation](const Line& a, const Line& b) {
    return unisort_DataCompare(collation.get(), a.units.data(),
                               static_cast<int32_t>(a.units.size()), b.units.data(),
                               static_cast<int32_t>(b.units.size())) < 0;
  });
  const bool keys = parsed.has("keys");
  for (const Line& line : lines) {
    // Keys are made for display; the order above comes from comparing the units.
    if (keys) std::printf("%s\t", key_text(collation, line.units).c_str());
    std::printf("%s\n", line.text.c_str());
  }
  return exit_success;
}

int compare_texts(const std::vector<std::string>& arguments) {
  const ParsedArguments parsed = parse_arguments(arguments, compare_options);
  expect_operands(parsed, 2, 2, "two texts A and B");
  const CollationHandle collation(parsed.value("collation").value_or("0"));
  const Units a = units_of_utf8(parsed.operands()[0], "A");
  const Units b = units_of_utf8(parsed.operands()[1], "B");
  const int32_t order =
      unisort_DataCompare(collation.get(), a.data(), static_cast<int32_t>(a.size()), b.data(),
                          static_cast<int32_t>(b.size()));
  // A result of 2 falls under > like other positive ones, and the note is added below: for abc and
  // ab it gives 'abc > ab (B is a prefix of A)'.
  const char* const relation = order < 0 ? "<" : order == 0 ? "=" : ">";
  std::printf("%s %s %s%s\n", parsed.operands()[0].c_str(), relation, parsed.operands()[1].c_str(),
              order == 2 ? " (B is a prefix of A)" : "");
  // The exit code does not tell the order; a script has to read the printed sign.
  return exit_success;
}

}  // namespace

const Command sort_command{
    "sort", "sort lines under a collation",
    "usage: talvek-uni sort [-c ID|TABLE] [--keys] [FILE...]\n"
    "       talvek-uni sort --list\n"
    "\n"
    "Writes the lines of the FILEs (the standard input without one) in the order of the\n"
    "collation: a collation id of the library (0, the default weights, without -c) or the\n"
    "name of a sort table file of the installation tree (collate/unicode/TABLE.ust). Lines\n"
    "that the collation holds equal keep their order. --keys writes each line's sort key,\n"
    "its weight words in hexadecimal, and a tab before it. --list shows the collation ids.\n",
    sort_lines};

const Command compare_command{
    "compare", "compare two texts under a collation",
    "usage: talvek-uni compare [-c ID|TABLE] A B\n"
    "\n"
    "Writes 'A < B', 'A = B' or 'A > B' as the collation orders the two texts (UTF-8), and\n"
    "says when A sorts after B because B is a prefix of it. The collation is chosen as for\n"
    "sort ('talvek-uni sort --list').\n",
    compare_texts};

}  // namespace talvek_uni
