#pragma once
// The conversion table file that serves a character set id when the caller names none.
#include <cstdint>

namespace tvu::convert {

// Longest table name of an id, with its NUL ("cp932ms2", "cp1258").
constexpr uint32_t table_name_bytes = 9;

// Writes the table name of `charset_id` with its NUL into `name`; false when the id has no
// table name.
bool table_name_of(int32_t charset_id, char (&name)[table_name_bytes]);

}  // namespace tvu::convert
