// Message handles: every handle on the same path and write-back flag shares one entry of the
// message cache, whose image holds the loaded file. The message-cache lock guards the cache
// and its reference counts; where a free closes a handle it takes the message-file lock inside
// it, so the order is always message-cache lock, then message-file lock.
#include "frame/memory.h"
#include "frame/semaphores.h"
#include "messages/message_cache.h"
#include "messages/message_image.h"
#include "tablefiles/table_file_path.h"

namespace tvu::messages {
namespace {

// At most the first 15 units of a name, NUL-padded; a null name leaves the field empty.
void copy_name(const uint16_t* name, uint16_t (&field)[image_name_units]) {
  uint32_t i = 0;
  for (; name != nullptr && i + 1 < image_name_units && name[i] != 0; ++i) field[i] = name[i];
  for (; i < image_name_units; ++i) field[i] = 0;
}

// A new entry with an empty image named after the request, in the cache.
int32_t make_entry(tablefiles::TableCache& cache, const uint16_t* path,
                   const i18nuni_Request& request, const uint16_t* outer, const uint16_t* inner,
                   tablefiles::CacheEntry** out) {
  auto* image = static_cast<MessageImage*>(frame::allocate(sizeof(MessageImage)));
  if (image == nullptr) return UNIRC_NO_MEMORY;
  *image = MessageImage{};
  tablefiles::CacheEntry* entry = nullptr;
  const int32_t result = tablefiles::make_entry(path, &request, &entry);
  if (result != UNIRC_OK) {
    frame::release(image);
    return result;
  }
  const uint16_t user[] = {'u', 's', 'e', 'r', 0};
  copy_name(request.location_kind == tablefiles::in_given_directory ? user : inner,
            image->inner_name);
  copy_name(outer, image->outer_name);
  entry->payload = image;
  tablefiles::insert_entry(cache, entry);
  *out = entry;
  return UNIRC_OK;
}

// Under the message-cache lock: the cached entry of the path, one reference more, or a new
// one.
int32_t attach_entry(i18nuni_Handle& handle, const uint16_t* path, const i18nuni_Request& request,
                     const uint16_t* outer, const uint16_t* inner) {
  tablefiles::TableCache& cache = message_cache();
  const frame::ScopedLock lock(cache.semaphore);
  if (!lock.taken()) return UNIRC_LOCK_FAILED;
  tablefiles::CacheEntry* entry = nullptr;
  if (tablefiles::find_entry(cache, path, &request, &entry) == UNIRC_OK) {
    ++entry->reference_count;
    tablefiles::touch_entry(cache, entry);
  } else {
    const int32_t result = make_entry(cache, path, request, outer, inner, &entry);
    if (result != UNIRC_OK) return result;
  }
  handle.entry = entry;
  return UNIRC_OK;
}

}  // namespace
}  // namespace tvu::messages

extern "C" TVU_API int32_t TVU_CALL i18nuni_HandleGet(const unichar* outer, const unichar* inner,
                                                      const unichar* file_name,
                                                      const i18nuni_Request* request,
                                                      i18nuni_Handle** handle_out) {
  using namespace tvu;
  if (handle_out == nullptr) return UNIRC_BAD_HANDLE;
  *handle_out = nullptr;
  if (request == nullptr) return UNIRC_BAD_REQUEST;
  uint16_t path[tablefiles::path_units];
  const int32_t found = tablefiles::table_file_search(
      path, tablefiles::path_units, static_cast<int32_t>(request->location_kind),
      tablefiles::message_file, file_name, inner, outer);
  if (found != UNIRC_OK) return found;

  auto* handle = static_cast<i18nuni_Handle*>(frame::allocate(sizeof(i18nuni_Handle)));
  if (handle == nullptr) return UNIRC_NO_MEMORY;
  *handle = i18nuni_Handle{};
  const int32_t result = messages::attach_entry(*handle, path, *request, outer, inner);
  if (result != UNIRC_OK) {
    frame::release(handle);
    return result;
  }
  *handle_out = handle;
  return UNIRC_OK;
}

// A handle still open is closed first (writing a changed file back), so that its open never
// stays counted in the entry; when the message-file lock cannot be taken for that, nothing
// changes and the handle stays.
extern "C" TVU_API int32_t TVU_CALL i18nuni_HandleFree(i18nuni_Handle* handle) {
  using namespace tvu;
  if (handle == nullptr || handle->entry == nullptr) return UNIRC_BAD_HANDLE;
  tablefiles::TableCache& cache = messages::message_cache();
  const frame::ScopedLock lock(cache.semaphore);
  if (!lock.taken()) return UNIRC_LOCK_FAILED;
  int32_t result = UNIRC_OK;
  if (handle->open != 0) {
    result = i18nuni_FileClose(handle);
    if (result == UNIRC_LOCK_FAILED) return result;
  }
  tablefiles::CacheEntry& entry = *handle->entry;
  if (entry.reference_count >= 1) --entry.reference_count;
  else if (result == UNIRC_OK) result = UNIRC_INCONSISTENT;
  frame::release(handle);
  return result;
}
