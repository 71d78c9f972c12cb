// Collation handle requests: a collation id, or a sort table named by the caller, becomes a
// handle; a built-in collation is a copy of its row, any other shares the loaded table of the
// sort-table cache.
#include "collate/collation_handle_memory.h"
#include "collate/sort_table_cache.h"
#include "tablefiles/table_file_path.h"
#include "tablefiles/table_request.h"

namespace tvu::collate {
namespace {

// Room for the file name of a built-in row, terminator included.
constexpr uint32_t row_name_units = 16;

// The row's file name in UTF-16.
const uint16_t* widen(const char* name, uint16_t (&out)[row_name_units]) {
  uint32_t i = 0;
  for (; i + 1 < row_name_units && name[i] != 0; ++i) out[i] = static_cast<uint8_t>(name[i]);
  out[i] = 0;
  return out;
}

void* new_payload() { return new_loaded_sort_table(); }

constexpr tablefiles::TableKind sort_tables{new_payload, load_sort_table, UNIRC_LOCK_FAILED,
                                            UNIRC_NO_MEMORY};

// The part of a request that needs a table: the handle takes the pages of the shared or newly
// loaded table of `path`.
int32_t share_or_load(unisort_Handle& handle, const uint16_t* path,
                      const i18nuni_Request& request) {
  return tablefiles::share_or_load(
      sort_table_cache(), sort_tables, path, request, [&handle](tablefiles::CacheEntry& entry) {
        if (!take_pages_of(handle, *static_cast<const LoadedSortTable*>(entry.payload)))
          return false;
        handle.table_entry = &entry;
        handle.holds_reference = 1;
        return true;
      });
}

int32_t get_handle(int32_t id, const i18nuni_Request* request, const uint16_t* directory,
                   const uint16_t* name, unisort_Handle** handle_out) {
  if (handle_out == nullptr) return UNIRC_BAD_COLLATION_HANDLE;
  *handle_out = nullptr;
  if (id < 0 && id != file_template_id) return UNIRC_BAD_COLLATION;

  // A named table starts from the template row and carries the asked id.
  const CollationRow* row = find_collation_row(name != nullptr ? file_template_id : id);
  if (row == nullptr) return UNIRC_BAD_COLLATION;
  if (row->built_in != 0) {
    unisort_Handle* handle = new_handle(*row);
    if (handle == nullptr) return UNIRC_NO_MEMORY;
    *handle_out = handle;
    return UNIRC_OK;
  }
  uint16_t row_name[row_name_units];
  if (name == nullptr) {
    if (row->file_name == nullptr) return UNIRC_BAD_COLLATION;  // the template needs a name
    name = widen(row->file_name, row_name);
  }

  uint16_t path[tablefiles::path_units];
  const int32_t found =
      tablefiles::path_of_request(path, request, tablefiles::sort_table, name, directory);
  if (found != UNIRC_OK) return found;

  unisort_Handle* handle = new_handle(*row);
  if (handle == nullptr) return UNIRC_NO_MEMORY;
  if (row->id == file_template_id) handle->collation_id = id;
  const int32_t result = share_or_load(*handle, path, *request);
  if (result != UNIRC_OK) {
    free_handle(handle);
    return result;
  }
  *handle_out = handle;
  return UNIRC_OK;
}

}  // namespace
}  // namespace tvu::collate

extern "C" TVU_API int32_t TVU_CALL unisort_HandleGetById(int32_t id,
                                                          const i18nuni_Request* request,
                                                          const unichar* directory,
                                                          const unichar* name,
                                                          unisort_Handle** handle_out) {
  return tvu::collate::get_handle(id, request, directory, name, handle_out);
}
