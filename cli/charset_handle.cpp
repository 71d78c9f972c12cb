/*
 * Opens a conversion handle for a resolved character set, by table name if it carries one and
 * otherwise by id, and reports a failed open with the library's code.
 */
#include "charset_handle.h"

#include "failure.h"

namespace talvek_uni {

std::shared_ptr<ConversionHandle> open_charset_handle(const Charset& charset) {
  auto handle = std::make_shared<ConversionHandle>();
  const int32_t result = charset.table_name.empty() ? handle->open(charset.id)
                                                    : handle->open_table(charset.table_name);
  if (result != UNIRC_OK) {
    std::string what = "cannot use " + charset.display_name;
    // An empty table name means a built-in converter, so the message then names no file.
    const char* table = charset.row != nullptr ? charset.row->table : charset.table_name.c_str();
    if (table[0] != 0) what += std::string(" (table charsets/unicode/") + table + ".uct)";
    fail_library(what, result);
  }
  return handle;
}

// Gives 0, which is none of the listed types, when the library cannot tell.
int32_t encoding_type_of(const ConversionHandle& handle) {
  int32_t type = 0;
  return uniconv_GetEncodingType(handle.get(), &type) == UNIRC_OK ? type : 0;
}

}  // namespace talvek_uni
