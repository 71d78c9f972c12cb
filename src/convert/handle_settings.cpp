// The caller's adjustments of a handle: substitution characters and options, and the two
// values a caller reads back. They change only the handle, never the shared table.
#include "convert/conversion_table.h"
#include "convert/converter.h"
#include "frame/semaphores.h"

namespace tvu::convert {
namespace {

// 1 when the handle holds a converter: a custom or built-in one, or a table entry.
int32_t check(const Converter* handle) {
  if (handle == nullptr) return UNIRC_CVT_BAD_HANDLE;
  if (handle->custom == 0 && handle->built_in == 0 && handle->table_entry == nullptr)
    return UNIRC_CVT_NO_CONVERTER;
  return UNIRC_OK;
}

// Marks the table entry of a table-based handle as adjusted. The flag is shared with other
// handles, so it is written under the conversion-cache lock (and skipped without it).
void mark_modified(const Converter& handle) {
  if (handle.custom != 0 || handle.built_in != 0) return;
  const frame::ScopedLock lock(conversion_cache().semaphore);
  if (lock.taken()) static_cast<tablefiles::CacheEntry*>(handle.table_entry)->modified = 1;
}

// Replaces the bits of `mask` in the substitution word.
int32_t set_bits(Converter* handle, uint32_t value, uint32_t shift, uint32_t mask) {
  const int32_t result = check(handle);
  if (result != UNIRC_OK) return result;
  handle->substitution = (handle->substitution & ~(mask << shift)) | (value & mask) << shift;
  mark_modified(*handle);
  return UNIRC_OK;
}

int32_t get_value(const Converter* handle, int32_t Converter::*field, int32_t* out) {
  const int32_t result = check(handle);
  if (result != UNIRC_OK) return result;
  if (out == nullptr) return UNIRC_NULL_POINTER;
  *out = handle->*field;
  return UNIRC_OK;
}

}  // namespace
}  // namespace tvu::convert

extern "C" TVU_API int32_t TVU_CALL uniconv_SetSubstituteChar(uniconv_Handle* handle,
                                                              uint32_t byte) {
  return tvu::convert::set_bits(handle, byte, 0, 0xFF);
}

extern "C" TVU_API int32_t TVU_CALL uniconv_SetDBCSSubstituteChar(uniconv_Handle* handle,
                                                                  uint32_t unit) {
  return tvu::convert::set_bits(handle, unit, 16, 0xFFFF);
}

extern "C" TVU_API int32_t TVU_CALL uniconv_SetProperties(uniconv_Handle* handle,
                                                          uint32_t options) {
  return tvu::convert::set_bits(handle, options, 8, 0xFF);
}

extern "C" TVU_API int32_t TVU_CALL uniconv_GetEncodingType(const uniconv_Handle* handle,
                                                            int32_t* type_out) {
  return tvu::convert::get_value(handle, &uniconv_Handle::encoding_type, type_out);
}

extern "C" TVU_API int32_t TVU_CALL uniconv_GetExpansionFactor(const uniconv_Handle* handle,
                                                               int32_t* factor_out) {
  return tvu::convert::get_value(handle, &uniconv_Handle::expansion_factor, factor_out);
}
