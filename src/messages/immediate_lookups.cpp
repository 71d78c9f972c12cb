// The one-call lookups: a handle on the named file with the default request, opened for
// reading, one lookup, closed and freed.
#include "talvekuni.h"

namespace {

template <class Lookup>
int32_t look_up_once(const unichar* outer, const unichar* inner, const unichar* file,
                     Lookup lookup) {
  i18nuni_Request request;
  i18nuni_RequestSetDefaults(&request);
  i18nuni_Handle* handle = nullptr;
  int32_t result = i18nuni_HandleGet(outer, inner, file, &request, &handle);
  if (result != UNIRC_OK) return result;
  result = i18nuni_FileOpen(handle, I18NUNI_MODE_READ);
  if (result == UNIRC_OK) {
    result = lookup(handle);
    // A file opened for reading is never written back, so closing cannot fail in a way the
    // caller needs to hear of.
    i18nuni_FileClose(handle);
  }
  i18nuni_HandleFree(handle);
  return result;
}

}  // namespace

extern "C" TVU_API int32_t TVU_CALL i18nuni_LookupByKeyImmed(const unichar* outer,
                                                             const unichar* inner,
                                                             const unichar* file,
                                                             const unichar* key,
                                                             unichar* buffer, int32_t size) {
  return look_up_once(outer, inner, file, [&](const i18nuni_Handle* handle) {
    return i18nuni_LookupByKey(handle, key, buffer, size);
  });
}

extern "C" TVU_API int32_t TVU_CALL i18nuni_LookupByKeyNumImmed(const unichar* outer,
                                                                const unichar* inner,
                                                                const unichar* file,
                                                                uint32_t number,
                                                                unichar* buffer, int32_t size) {
  return look_up_once(outer, inner, file, [&](const i18nuni_Handle* handle) {
    return i18nuni_LookupByKeyNum(handle, number, buffer, size);
  });
}

extern "C" TVU_API int32_t TVU_CALL i18nuni_LookupBySectionImmed(
    const unichar* outer, const unichar* inner, const unichar* file, const unichar* section,
    const unichar* key, unichar* buffer, int32_t size) {
  return look_up_once(outer, inner, file, [&](const i18nuni_Handle* handle) {
    return i18nuni_LookupBySection(handle, section, key, buffer, size);
  });
}
