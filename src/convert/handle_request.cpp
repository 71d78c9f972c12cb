// Conversion handle requests: a character set id, or a table named by the caller, becomes a
// private copy of a converter descriptor, sharing the loaded table of the conversion cache
// when the converter needs one.
#include "convert/conversion_table.h"
#include "convert/handle_memory.h"
#include "convert/registry.h"
#include "convert/table_names.h"
#include "frame/byte_swap.h"
#include "tablefiles/table_file_path.h"
#include "tablefiles/table_request.h"

namespace tvu::convert {
namespace {

// Table names given by the caller are cut to this many units.
constexpr uint32_t longest_table_name = 31;

// What the request resolved to before any file is touched.
struct Choice {
  const Converter* descriptor;
  unichar table_name[longest_table_name + 1];
  bool take_header_values;  // the table's header gives type, expansion and substitution
  bool take_asked_id;       // the handle carries the asked id instead of the descriptor's
};

bool choose_table_of_id(int32_t charset_id, Choice& choice) {
  char name[table_name_bytes];
  if (!table_name_of(charset_id, name)) return false;
  uint32_t i = 0;
  for (; name[i] != 0; ++i) choice.table_name[i] = static_cast<unichar>(name[i]);
  choice.table_name[i] = 0;
  return true;
}

// The header values of a table chosen by name or by an id without a row of its own.
void copy_header_values(Converter& handle, const tablefiles::CacheEntry& entry) {
  const auto& header = static_cast<const LoadedConversionTable*>(entry.payload)->header;
  handle.encoding_type = header.encoding_type;
  handle.expansion_factor = static_cast<int32_t>(header.expansion_factor);
  handle.substitution = pack_substitution(header.substitution[0], handle.options(),
                                          frame::load_be16(header.substitution));
}

void* new_payload() { return new_loaded_table(); }

constexpr tablefiles::TableKind conversion_tables{new_payload, load_conversion_table,
                                                  UNIRC_CVT_LOCK_FAILED, UNIRC_CVT_NO_MEMORY};

// The part of a request that needs a table: the handle shares the cached table of `path` or
// one newly loaded.
int32_t share_or_load(Converter& handle, const uint16_t* path, const i18nuni_Request& request,
                      const Choice& choice) {
  return tablefiles::share_or_load(
      conversion_cache(), conversion_tables, path, request,
      [&handle, &choice](tablefiles::CacheEntry& entry) {
        handle.table_entry = &entry;
        handle.holds_reference = 1;
        if (choice.take_header_values) copy_header_values(handle, entry);
        return true;
      });
}

int32_t get_handle(int32_t charset_id, const i18nuni_Request* request, const unichar* directory,
                   const unichar* table_name, Converter** handle_out) {
  if (handle_out == nullptr) return UNIRC_CVT_BAD_HANDLE;
  *handle_out = nullptr;
  if (charset_id < 0 && charset_id != generic_table_id && charset_id != utf8_id)
    return UNIRC_CVT_BAD_CHARSET;

  Choice choice{};
  if (table_name != nullptr) {
    uint32_t i = 0;
    for (; i < longest_table_name && table_name[i] != 0; ++i) choice.table_name[i] = table_name[i];
    choice.table_name[i] = 0;
    choice.descriptor = &generic_table_descriptor();
    choice.take_header_values = true;
    choice.take_asked_id = charset_id != generic_table_id;
  } else if (find_descriptor(charset_id, &choice.descriptor) == UNIRC_OK) {
    if (choice.descriptor->built_in != 0) {
      // Built-in converters need no request, no file and no cache entry.
      Converter* handle = new_handle(*choice.descriptor);
      if (handle == nullptr) return UNIRC_CVT_NO_MEMORY;
      *handle_out = handle;
      return UNIRC_OK;
    }
    if (!choose_table_of_id(charset_id, choice)) return UNIRC_CVT_BAD_CHARSET;
  } else {
    if (!choose_table_of_id(charset_id, choice)) return UNIRC_CVT_BAD_CHARSET;
    choice.descriptor = &generic_table_descriptor();
    choice.take_header_values = true;
    choice.take_asked_id = true;
  }

  uint16_t path[tablefiles::path_units];
  const int32_t found = tablefiles::path_of_request(path, request, tablefiles::conversion_table,
                                                    choice.table_name, directory);
  if (found != UNIRC_OK) return found;

  Converter* handle = new_handle(*choice.descriptor);
  if (handle == nullptr) return UNIRC_CVT_NO_MEMORY;
  if (choice.take_asked_id) handle->charset_id = charset_id;
  const int32_t result = share_or_load(*handle, path, *request, choice);
  if (result != UNIRC_OK) {
    free_handle(handle);
    return result;
  }
  *handle_out = handle;
  return UNIRC_OK;
}

}  // namespace
}  // namespace tvu::convert

extern "C" TVU_API int32_t TVU_CALL uniconv_HandleGetU(int32_t charset_id,
                                                       const i18nuni_Request* request,
                                                       const unichar* directory,
                                                       const unichar* table_name,
                                                       uniconv_Handle** handle_out) {
  return tvu::convert::get_handle(charset_id, request, directory, table_name, handle_out);
}

extern "C" TVU_API int32_t TVU_CALL uniconv_HandleGetR(int32_t charset_id,
                                                       const i18nuni_Request* request,
                                                       uniconv_Handle** handle_out) {
  return tvu::convert::get_handle(charset_id, request, nullptr, nullptr, handle_out);
}

extern "C" TVU_API int32_t TVU_CALL uniconv_HandleGet(int32_t charset_id,
                                                      uniconv_Handle** handle_out) {
  i18nuni_Request request;
  i18nuni_RequestSetDefaults(&request);
  return tvu::convert::get_handle(charset_id, &request, nullptr, nullptr, handle_out);
}
