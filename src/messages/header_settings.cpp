// The header settings callers keep in a message file: version (read only), store type, list
// separator, escape character and module id. The library stores and returns them and gives
// them no meaning of its own.
#include "messages/message_image.h"

namespace tvu::messages {
namespace {

// A null place for the value is refused like the other null outputs of the message files.
template <class Value, Value MessageHeader::*field>
int32_t get_setting(const i18nuni_Handle* handle, Value* value) {
  MessageImage* image = nullptr;
  const int32_t result = open_image(handle, &image);
  if (result != UNIRC_OK) return result;
  if (value == nullptr) return UNIRC_BAD_VALUE;
  *value = image->header.*field;
  return UNIRC_OK;
}

// Refused while the file is open for reading, whose readers share an image that must not
// change.
template <class Value, Value MessageHeader::*field>
int32_t set_setting(i18nuni_Handle* handle, Value value) {
  MessageImage* image = nullptr;
  const int32_t result = open_image(handle, &image);
  if (result != UNIRC_OK) return result;
  if (!allows_changes(*handle)) return UNIRC_CANNOT_WRITE_FILE;
  image->header.*field = value;
  mark_modified(*handle);
  return UNIRC_OK;
}

}  // namespace
}  // namespace tvu::messages

using tvu::messages::get_setting;
using tvu::messages::MessageHeader;
using tvu::messages::set_setting;

extern "C" TVU_API int32_t TVU_CALL i18nuni_GetVersion(const i18nuni_Handle* handle,
                                                       uint16_t* version) {
  return get_setting<uint16_t, &MessageHeader::version>(handle, version);
}

extern "C" TVU_API int32_t TVU_CALL i18nuni_GetStoreType(const i18nuni_Handle* handle,
                                                         uint16_t* store_type) {
  return get_setting<uint16_t, &MessageHeader::store_type>(handle, store_type);
}

extern "C" TVU_API int32_t TVU_CALL i18nuni_SetStoreType(i18nuni_Handle* handle,
                                                         uint16_t store_type) {
  return set_setting<uint16_t, &MessageHeader::store_type>(handle, store_type);
}

extern "C" TVU_API int32_t TVU_CALL i18nuni_GetListSeparator(const i18nuni_Handle* handle,
                                                             unichar* separator) {
  return get_setting<uint16_t, &MessageHeader::list_separator>(handle, separator);
}

extern "C" TVU_API int32_t TVU_CALL i18nuni_SetListSeparator(i18nuni_Handle* handle,
                                                             unichar separator) {
  return set_setting<uint16_t, &MessageHeader::list_separator>(handle, separator);
}

extern "C" TVU_API int32_t TVU_CALL i18nuni_GetEscape(const i18nuni_Handle* handle,
                                                      unichar* escape) {
  return get_setting<uint16_t, &MessageHeader::escape>(handle, escape);
}

extern "C" TVU_API int32_t TVU_CALL i18nuni_SetEscape(i18nuni_Handle* handle, unichar escape) {
  return set_setting<uint16_t, &MessageHeader::escape>(handle, escape);
}

extern "C" TVU_API int32_t TVU_CALL i18nuni_GetModuleId(const i18nuni_Handle* handle,
                                                        uint32_t* module_id) {
  return get_setting<uint32_t, &MessageHeader::module_id>(handle, module_id);
}

extern "C" TVU_API int32_t TVU_CALL i18nuni_SetModuleId(i18nuni_Handle* handle,
                                                        uint32_t module_id) {
  return set_setting<uint32_t, &MessageHeader::module_id>(handle, module_id);
}
