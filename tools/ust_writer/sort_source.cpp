/*
 * Reads sort table sources and prints them back. parse_sort_source splits each line into fields
 * and hands them to a SourceParser, which keeps one page open at a time: a page item closes the
 * previous page and opens a new one, weight items fill it, and closing copies it into the
 * SortSource. The last page has no successor, so close_page must also be called after the last
 * line. Printing uses explicit page ranges only, so its output does not depend on the default
 * weights.
 */
#include "sort_source.h"

#include <set>
#include <sstream>

#include "source_text.h"
#include "table_files.h"

namespace tvu::ust_writer {
namespace {

using writer_common::parse_hex_digits;
using writer_common::parse_prefixed_hex;
using writer_common::to_hex;

// A line that is blank or only a comment gives no fields. The caller must skip it, because
// SourceParser::item reads fields[0].
std::vector<std::string> fields_of(const std::string& line) {
  std::istringstream stream(line.substr(0, line.find('#')));
  std::vector<std::string> fields;
  for (std::string field; stream >> field;) fields.push_back(field);
  return fields;
}

// The page being filled: its weights and the characters the source has given it.
struct OpenPage {
  uint32_t high = 0;
  bool from_default = false;
  int line = 0;
  SortPage page;
  // On an opened page this is false only while no weight has been given and the default weights
  // had no usable page for the high byte.
  bool has_slots = false;
  // Kept apart from the weights because default weights fill slots too: the source may override
  // each of those once, but not twice.
  std::set<uint32_t> given;
};

OpenPage default_page(uint32_t high, DefaultPages defaults) {
  OpenPage open;
  open.high = high;
  open.from_default = true;
  const uint32_t* words = defaults[high];
  if (words != nullptr && words[0] <= words[1] && words[1] <= 0xFF) {
    open.page.first = words[0];
    open.page.last = words[1];
    // After the two bounds come last - first + 1 weights; a page 0x20 to 0x7E copies 95 words
    // starting at words[2].
    open.page.weights.assign(words + 2, words + 2 + (words[1] - words[0] + 1));
    open.has_slots = true;
  }
  return open;
}

// Sets the weight of low byte `low`; a page from the default weights grows to hold it.
bool set_weight(OpenPage& open, uint32_t low, uint32_t weight) {
  SortPage& page = open.page;
  // The first weight fixes the range at a single low byte. Only a page from the defaults gets
  // here, so later weights can widen it below.
  if (!open.has_slots) {
    page = SortPage{low, low, {weight}};
    open.has_slots = true;
    return true;
  }
  if (low < page.first || low > page.last) {
    if (!open.from_default) return false;
    // Growing fills the gap with 0, meaning no weight. On a page 0x20 to 0x7E, low byte 0x10
    // inserts 16 slots in front, while 0x80 resizes the page to 97 slots and leaves 0x7F at 0.
    if (low < page.first) {
      page.weights.insert(page.weights.begin(), page.first - low, 0);
      page.first = low;
    } else {
      page.weights.resize(low - page.first + 1, 0);
      page.last = low;
    }
  }
  page.weights[low - page.first] = weight;
  return true;
}

// The items of a source, one line at a time, into `source`; each item returns false with
// the reason in `error`.
class SourceParser {
 public:
  SourceParser(DefaultPages defaults, SortSource& source, std::string& error)
      : defaults_(defaults), source_(source), error_(error) {}

  bool item(const std::vector<std::string>& fields, int line) {
    line_ = line;
    uint32_t character = 0;
    if (fields[0] == "table") return table(fields);
    if (fields[0] == "page") return page(fields);
    if (parse_prefixed_hex(fields[0], "U+", 4, 4, character)) return weight(fields, character);
    return fail("unknown item '" + fields[0] + "'");
  }

  // Ends the page being filled.
  bool close_page() {
    // Having no open page counts as success, so the first page item can call this too.
    if (!in_page_) return true;
    if (!open_.has_slots) {
      // The fault lies with the page item, not with the line being read now, so the message takes
      // the page's line.
      line_ = open_.line;
      return fail("page " + to_hex(open_.high, 2) + " has no default page and no weight");
    }
    source_.pages[open_.high] = open_.page;
    in_page_ = false;
    return true;
  }

 private:
  bool fail(const std::string& reason) {
    error_ = "line " + std::to_string(line_) + ": " + reason;
    return false;
  }

  bool table(const std::vector<std::string>& fields) {
    if (fields.size() != 2 || !is_table_name(fields[1]))
      return fail("expected 'table NAME' (letters, digits, '_', '-'; at most " +
                  std::to_string(longest_table_name) + ")");
    if (named_) return fail("a second 'table' line");
    if (!page_lines_.empty()) return fail("'table' must come before the first page");
    source_.name = fields[1];
    named_ = true;
    return true;
  }

  bool page(const std::vector<std::string>& fields) {
    uint32_t high = 0, first = 0, last = 0;
    const bool from_default = fields.size() == 4 && fields[2] == "from" && fields[3] == "default" &&
                              parse_hex_digits(fields[1], 2, 2, high);
    const bool explicit_range = fields.size() == 6 && fields[2] == "first" && fields[4] == "last" &&
                                parse_hex_digits(fields[1], 2, 2, high) &&
                                parse_hex_digits(fields[3], 2, 2, first) &&
                                parse_hex_digits(fields[5], 2, 2, last);
    if (!from_default && !explicit_range)
      return fail("expected 'page HH from default' or 'page HH first LL last LL'");
    if (explicit_range && first > last)
      return fail("page " + to_hex(high, 2) + ": first above last");
    const int line = line_;
    // The open page must be stored before open_ is overwritten below. A fault in it is reported
    // ahead of a duplicate of the new page.
    if (!close_page()) return false;
    line_ = line;
    if (const auto seen = page_lines_.find(high); seen != page_lines_.end())
      return fail("page " + to_hex(high, 2) + " given twice (first at line " +
                  std::to_string(seen->second) + ")");
    page_lines_[high] = line_;
    if (from_default) {
      open_ = default_page(high, defaults_);
    } else {
      open_ = OpenPage{};
      open_.high = high;
      open_.page = SortPage{first, last, std::vector<uint32_t>(last - first + 1, 0)};
      open_.has_slots = true;
    }
    open_.line = line_;
    in_page_ = true;
    return true;
  }

  bool weight(const std::vector<std::string>& fields, uint32_t character) {
    uint32_t word = 0;
    if (fields.size() != 2 || !parse_prefixed_hex(fields[1], "0x", 8, 8, word))
      return fail("expected 'U+XXXX 0xWWWWWWWW'");
    if (!in_page_) return fail("a weight before the first page");
    const std::string name = "U+" + to_hex(character, 4);
    // The upper byte selects the page: U+2019 belongs to page 20, as low byte 0x19.
    if (character >> 8 != open_.high)
      return fail(name + " is not on page " + to_hex(open_.high, 2));
    // A weight of 0 is accepted and counts as given, which lets a source clear a default weight.
    if (!open_.given.insert(character).second) return fail(name + " given twice");
    if (!set_weight(open_, character & 0xFF, word))
      return fail(name + " lies outside the page's range");
    return true;
  }

  // The default pages, the source and the error string are referred to, not copied, so they must
  // outlive the parser.
  DefaultPages defaults_;
  SortSource& source_;
  std::string& error_;
  int line_ = 0;
  bool named_ = false;
  bool in_page_ = false;
  OpenPage open_;
  std::map<uint32_t, int> page_lines_;  // high byte -> line of its page item
};

}  // namespace

bool is_table_name(const std::string& name) {
  if (name.empty() || name.size() > longest_table_name) return false;
  // Explicit ASCII ranges keep the result independent of the locale and refuse accented letters.
  for (const char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
          c == '-'))
      return false;
  return true;
}

bool parse_sort_source(const std::string& text, const std::string& default_name,
                       DefaultPages defaults, SortSource& source, std::string& error) {
  source = SortSource{};
  source.name = default_name;
  SourceParser parser(defaults, source, error);
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    const std::vector<std::string> fields = fields_of(line);
    if (!fields.empty() && !parser.item(fields, number)) return false;
  }
  if (!parser.close_page()) return false;
  if (source.pages.empty()) return error = "no page: a sort table holds at least one", false;
  // Checked last, since a default name that breaks the rules, such as "my table", does no harm
  // once a table line replaces it.
  if (!is_table_name(source.name))
    return error = "no valid table name: give one with 'table NAME'", false;
  return true;
}

bool read_sort_source(const std::string& path, DefaultPages defaults, SortSource& source,
                      std::string& error) {
  std::string text;
  if (!writer_common::read_file(path, text, error)) return false;
  if (!parse_sort_source(text, writer_common::base_name(path), defaults, source, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

std::string format_sort_source(const SortSource& source) {
  std::string text = "# Sort table " + source.name +
                     ", printed from its file: every page with the characters that have a "
                     "weight.\ntable " +
                     source.name + "\n";
  for (const auto& [high, page] : source.pages) {
    text += "page " + to_hex(high, 2) + " first " + to_hex(page.first, 2) + " last " +
            to_hex(page.last, 2) + "\n";
    // Zero weights are not printed, yet the printed range keeps their slots, because parsing an
    // explicit page fills first to last with 0 before weights are set. Each page must hold last -
    // first + 1 weights.
    for (uint32_t low = page.first; low <= page.last; ++low) {
      const uint32_t weight = page.weights[low - page.first];
      if (weight != 0) text += "U+" + to_hex(high << 8 | low, 4) + " 0x" + to_hex(weight, 8) + "\n";
    }
  }
  return text;
}

}  // namespace tvu::ust_writer
