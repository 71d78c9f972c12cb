#pragma once
// The collations the tool offers: the library's collation ids, the sort table file an id
// takes its pages from, and what it does.
#include <cstdint>
#include <span>
#include <string>

#include "talvekuni.h"

namespace talvek_uni {

struct CollationRow {
  int32_t id;
  const char* table;  // the sort table's base name; "" for a built-in collation
  const char* description;
};

std::span<const CollationRow> collation_rows();

// A collation handle of the library that frees itself.
class CollationHandle {
 public:
  // A collation id, or the name of a sort table file of the installation tree; fails with the
  // library's code (and a usage fault for an id the library does not know).
  explicit CollationHandle(const std::string& id_or_table);
  ~CollationHandle() { unisort_HandleFree(handle_); }
  CollationHandle(const CollationHandle&) = delete;
  CollationHandle& operator=(const CollationHandle&) = delete;

  const unisort_Handle* get() const { return handle_; }

 private:
  unisort_Handle* handle_ = nullptr;
};

}  // namespace talvek_uni
