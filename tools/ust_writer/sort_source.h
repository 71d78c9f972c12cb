#pragma once
// A sort table's source (data/collate/NAME.src) in memory, read from its text and printed
// back. The text format is described in docs/ust_format.md:
//
//   table NAME                      the name written into the file (default: the file's name)
//   page HH from default            page HH starts as the default weights' page HH
//   page HH first LL last LL        page HH holds the low bytes LL..LL, all without weight
//   U+XXXX 0xWWWWWWWW               the weight word of a character of the current page
//
// one item a line, '#' to the end of a line is a comment.
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace tvu::ust_writer {

// One page of a sort table: the weight words of the low bytes first..last of its high
// byte (weights[i] belongs to low byte first + i; 0 = no weight).
struct SortPage {
  uint32_t first = 0;
  uint32_t last = 0;
  std::vector<uint32_t> weights;
};

struct SortSource {
  std::string name;
  std::map<uint32_t, SortPage> pages;  // by high byte
};

// The default weights a "from default" page starts from: for each high byte, null or a
// page of words first low byte, last low byte, one weight per low byte.
using DefaultPages = std::span<const uint32_t* const, 256>;

// A table name: 1 to 63 letters, digits, '_' and '-' (the header holds it NUL-padded).
constexpr size_t longest_table_name = 63;
bool is_table_name(const std::string& name);

// Parses the text of a sort table source. On failure returns false and says why in
// `error`, with the line number where a line is at fault.
bool parse_sort_source(const std::string& text, const std::string& default_name,
                       DefaultPages defaults, SortSource& source, std::string& error);

// Reads and parses a source file; the default name is the file's base name.
bool read_sort_source(const std::string& path, DefaultPages defaults, SortSource& source,
                      std::string& error);

// The source text of a sort table: its name and every page as an explicit page with the
// characters that have a weight. Parsing it gives `source` again.
std::string format_sort_source(const SortSource& source);

}  // namespace tvu::ust_writer
