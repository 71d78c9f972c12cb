#pragma once
// A character set named on the command line: by the library's name lookup, then by the name
// of a conversion table of the tool's rows, then by the rows' aliases, then by a table file
// in the installation tree that no row names (read as a single-byte table by name). A
// decimal number names a row's id.
#include <cstdint>
#include <optional>
#include <string>

#include "charset_table.h"

namespace talvek_uni {

struct Charset {
  Form form;
  int32_t id;              // for Form::charset
  std::string table_name;  // a table file no row names, opened by name; else empty
  std::string display_name;
  const CharsetRow* row;  // null for a table by name
};

std::optional<Charset> resolve_charset(const std::string& name);

// resolve_charset, or a usage fault that names the unknown set.
Charset charset_named(const std::string& name);

}  // namespace talvek_uni
