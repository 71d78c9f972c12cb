#pragma once
// A message source (data/locales/<outer>/<inner>/NAME.msg) in memory, read from its UTF-8
// text and printed back. The text format is described in docs/msg_format.md:
//
//   @owner TALVEK                   header settings, before the first section or key
//   [section name]                  the keys below belong to this section ([] for none)
//   key = value                     one key, its value with the escapes \n \r \t \l \uXXXX
//
// one item a line; a line whose first character is '#' or ';' is a comment.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tvu::msg_compiler {

// The header settings a source may give; those it leaves out keep what a new file holds.
struct MessageSettings {
  std::string owner;  // ASCII, at most 15 characters; empty: none
  std::optional<uint16_t> list_separator;
  std::optional<uint16_t> escape;
  std::optional<uint16_t> store_type;
  std::optional<uint32_t> module_id;
  std::optional<uint32_t> created;   // seconds since 1970; else the time of writing
  std::optional<uint32_t> modified;
};

// One line that makes something: a section header (the keys after it go into the section,
// which is made at its first header) or a key.
struct SourceItem {
  enum class Kind { section, key } kind;
  size_t line;             // 0 for items not read from a text
  bool no_section;         // a section header "[]": the keys after it belong to no section
  std::u16string section;  // section headers: the name
  std::u16string key;      // keys
  std::u16string value;
};

struct MessageSource {
  MessageSettings settings;
  std::vector<std::string> notes;  // printed as comments at the top; not parsed back
  std::vector<SourceItem> items;
};

// The list separator and escape character of a new file, which \l stands for by default.
constexpr uint16_t default_list_separator = u',';
constexpr uint16_t default_escape = u'\\';
constexpr size_t longest_owner = 15;

// UTF-8 as UTF-16, through the library's decoder; false when it is not well-formed.
bool decode_utf8(const std::string& utf8, std::u16string& out);

// Parses the text of a message source. On failure returns false and says why in `error`,
// starting "line N: " where a line is at fault.
bool parse_message_source(const std::string& text, MessageSource& source, std::string& error);

// The source text of the settings, notes and items; parsing it gives them back.
std::string format_message_source(const MessageSource& source);

}  // namespace tvu::msg_compiler
