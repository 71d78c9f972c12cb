// Releasing a conversion handle and making custom handles.
#include "convert/conversion_table.h"
#include "convert/handle_memory.h"

namespace tvu::convert {
namespace {

// Drops the handle's reference on its table entry (a conversion table is only ever open for
// reading). The loaded table stays cached until an insertion evicts it or the cache is
// cleared.
int32_t drop_reference(const Converter& handle) {
  auto* entry = static_cast<tablefiles::CacheEntry*>(handle.table_entry);
  const int32_t result =
      tablefiles::drop_reference(conversion_cache(), entry, handle.holds_reference != 0);
  return result == UNIRC_LOCK_FAILED ? UNIRC_CVT_LOCK_FAILED : result;
}

}  // namespace
}  // namespace tvu::convert

extern "C" TVU_API int32_t TVU_CALL uniconv_HandleFree(uniconv_Handle* handle) {
  using namespace tvu::convert;
  if (handle == nullptr) return UNIRC_CVT_BAD_HANDLE;
  if (handle->custom == 0 && handle->table_entry != nullptr) {
    const int32_t result = drop_reference(*handle);
    if (result != UNIRC_OK) return result;
  }
  free_handle(handle);
  return UNIRC_OK;
}

extern "C" TVU_API int32_t TVU_CALL uniconv_HandleGetCustom(int32_t charset_id,
                                                            uniconv_FromUnicodeFn from_routine,
                                                            uniconv_ToUnicodeFn to_routine,
                                                            void* context,
                                                            int32_t expansion_factor,
                                                            uniconv_Handle** handle_out) {
  using namespace tvu::convert;
  if (handle_out == nullptr) return UNIRC_CVT_BAD_HANDLE;
  *handle_out = nullptr;
  Converter custom{};
  custom.encoding_type = encoding_from_table;
  custom.charset_id = charset_id;
  custom.custom = 1;
  custom.custom_from_unicode = from_routine;
  custom.custom_to_unicode = to_routine;
  custom.table_entry = context;
  custom.expansion_factor = expansion_factor;
  custom.substitution = pack_substitution(0x1A, 0, 0xFCFC);
  Converter* handle = new_handle(custom);
  if (handle == nullptr) return UNIRC_CVT_NO_MEMORY;
  *handle_out = handle;
  return UNIRC_OK;
}
