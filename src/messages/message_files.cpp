// Opening, creating and closing message files. The message-file lock is held across every
// change of an entry's reader and writer counts, open mode, modified flag and a handle's open
// flag, and across the file reading and writing: readers share one image that does not
// change, a writer has it alone.
#include "frame/semaphores.h"
#include "messages/message_file_io.h"
#include "messages/message_image.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "tablefiles/table_file_path.h"

namespace tvu::messages {
namespace {

// Creates the file empty, or cuts an existing one to nothing (by replacing it with an empty
// file, so that it holds its old contents or none, never a part).
bool make_empty_file(const char* name) {
  platform::Replacement replacement;
  return platform::begin_replacement(name, replacement) &&
         platform::finish_replacement(replacement) != platform::ReplaceOutcome::kept_old;
}

int32_t probe(const char* name) {
  platform::File* file = platform::open_file(name);
  if (file == nullptr) return UNIRC_CANNOT_READ_FILE;
  platform::close_file(file);
  return UNIRC_FILE_EXISTS;
}

// Loads the file into the entry's image for an open in `mode`; the image then equals the file.
int32_t load(tablefiles::CacheEntry& entry, int32_t mode, const char* name) {
  const int32_t result = load_message_file(name, *image_of(&entry));
  if (result != UNIRC_OK) return result;
  entry.modified = 0;
  entry.open_mode = mode;
  return UNIRC_OK;
}

// Readers load the file when none reads it yet and share the image otherwise; no writer may
// be open. The entry's open mode and modified flag change only while no handle is open, since
// the functions on open handles read them without the lock.
int32_t open_for_reading(tablefiles::CacheEntry& entry, const char* name) {
  if (entry.writer_count > 0) return UNIRC_NOT_OPEN;
  if (entry.reader_count == 0) {
    const int32_t result = load(entry, read_mode, name);
    if (result != UNIRC_OK) return result;
  }
  ++entry.reader_count;
  return UNIRC_OK;
}

// A writer needs the file to itself; update loads it, create makes it empty and reads nothing.
int32_t open_for_writing(tablefiles::CacheEntry& entry, int32_t mode, const char* name) {
  if (entry.writer_count > 0 || entry.reader_count > 0) return UNIRC_NOT_OPEN;
  if (mode == update_mode) {
    const int32_t result = load(entry, mode, name);
    if (result != UNIRC_OK) return result;
  } else {
    if (!make_empty_file(name)) return UNIRC_CANNOT_CREATE;
    entry.modified = 1;
    entry.open_mode = mode;
  }
  ++entry.writer_count;
  return UNIRC_OK;
}

int32_t open_locked(i18nuni_Handle& handle, int32_t mode, const char* name) {
  if (mode == probe_mode) return probe(name);
  int32_t result = UNIRC_BAD_MODE;
  if (mode == read_mode) result = open_for_reading(*handle.entry, name);
  else if (mode == update_mode || mode == create_mode)
    result = open_for_writing(*handle.entry, mode, name);
  if (result != UNIRC_OK) return result;
  handle.open = 1;
  clear_cursor(handle);
  return UNIRC_OK;
}

bool opened_for_writing(const tablefiles::CacheEntry& entry) {
  return entry.open_mode == update_mode || entry.open_mode == create_mode;
}

// A writer's close writes a changed image back unless the request forbade it; the handle is
// closed whatever the write-back gave, and a failed write-back leaves the old file.
int32_t close_locked(i18nuni_Handle& handle) {
  tablefiles::CacheEntry& entry = *handle.entry;
  int32_t result = UNIRC_OK;
  if (opened_for_writing(entry)) {
    if (entry.request[0] != 0 && entry.modified != 0) {
      result = write_message_file(entry.path, *image_of(&entry));
      if (result == UNIRC_OK) entry.modified = 0;
    }
    if (entry.writer_count > 0) --entry.writer_count;
  } else if (entry.reader_count > 0) {
    --entry.reader_count;
  }
  handle.open = 0;
  clear_cursor(handle);
  return result;
}

bool has_image(const i18nuni_Handle* handle) {
  return handle != nullptr && handle->entry != nullptr && handle->entry->payload != nullptr;
}

bool something_at(const uint16_t* path) {
  char name[tablefiles::path_bytes];
  return tablefiles::host_form_of_path(path, name) &&
         platform::path_kind(name) != platform::PathKind::missing;
}

// Owner names keep at most 15 bytes, NUL-padded to 16.
void copy_owner(const char* owner, char (&field)[16]) {
  uint32_t i = 0;
  for (; owner != nullptr && i < 15 && owner[i] != '\0'; ++i) field[i] = owner[i];
  for (; i < 16; ++i) field[i] = '\0';
}

MessageHeader header_template() {
  MessageHeader header{};
  const char magic[4] = {'L', 'O', 'C', 'F'};
  for (uint32_t i = 0; i < 4; ++i) header.magic[i] = magic[i];
  header.version = 1;
  header.byte_order_mark = 0xFEFF;
  const char notice[] = "TALVEK Unicode message file";
  static_assert(sizeof notice <= sizeof header.notice);
  for (uint32_t i = 0; i < sizeof notice; ++i) header.notice[i] = notice[i];
  copy_owner("TALVEK", header.owner);
  header.list_separator = u',';
  header.escape = u'\\';
  return header;
}

// A fresh image for a created file: no keys, sections or pool, the template's header with the
// owner and the inner name, and the store type set, which marks the image changed.
void start_new_file(i18nuni_Handle* handle, const char* owner) {
  MessageImage& image = *image_of(handle->entry);
  release_image_contents(image);
  image.header = header_template();
  copy_owner(owner, image.header.owner);
  copy_owner(owner, image.header.owner_again);
  char inner[16] = {};
  if (uniconv_ToASCII(inner, sizeof inner, image.inner_name) != UNIRC_OK) inner[0] = '\0';
  copy_owner(inner, image.header.inner_name);
  i18nuni_SetStoreType(handle, 0);
  image.header.creation_time = platform::seconds_since_1970();
}

}  // namespace
}  // namespace tvu::messages

using namespace tvu::messages;

extern "C" TVU_API int32_t TVU_CALL i18nuni_FileOpen(i18nuni_Handle* handle, int32_t mode) {
  if (!has_image(handle)) return UNIRC_BAD_HANDLE;
  if (handle->open != 0) return UNIRC_ALREADY_OPEN;
  char name[tvu::tablefiles::path_bytes];
  if (!tvu::tablefiles::host_form_of_path(handle->entry->path, name)) return UNIRC_BAD_FILE_NAME;
  const tvu::frame::ScopedLock lock(tvu::frame::Semaphore::message_file);
  if (!lock.taken()) return UNIRC_LOCK_FAILED;
  return open_locked(*handle, mode, name);
}

extern "C" TVU_API int32_t TVU_CALL i18nuni_FileClose(i18nuni_Handle* handle) {
  if (!has_image(handle)) return UNIRC_BAD_HANDLE;
  if (handle->open == 0) return UNIRC_OK;
  const tvu::frame::ScopedLock lock(tvu::frame::Semaphore::message_file);
  if (!lock.taken()) return UNIRC_LOCK_FAILED;
  return close_locked(*handle);
}

extern "C" TVU_API int32_t TVU_CALL i18nuni_FileCreate(i18nuni_Handle* handle, int32_t overwrite,
                                                       const char* owner) {
  if (!has_image(handle)) return UNIRC_BAD_HANDLE;
  if (handle->open != 0) {
    const tvu::frame::ScopedLock lock(tvu::frame::Semaphore::message_file);
    if (!lock.taken()) return UNIRC_LOCK_FAILED;
    return overwrite != 0 && opened_for_writing(*handle->entry) ? UNIRC_OK : UNIRC_FILE_EXISTS;
  }
  int32_t probed = i18nuni_FileOpen(handle, probe_mode);
  // Something that cannot be read but is there (a file without read permission, a directory)
  // would be lost just the same: only overwrite may replace it.
  if (probed == UNIRC_CANNOT_READ_FILE && something_at(handle->entry->path))
    probed = UNIRC_FILE_EXISTS;
  if (probed == UNIRC_FILE_EXISTS) {
    if (overwrite == 0) return UNIRC_FILE_EXISTS;
  } else if (probed != UNIRC_CANNOT_READ_FILE) {
    return UNIRC_CANNOT_CREATE;
  }
  const MessageImage& image = *image_of(handle->entry);
  if (handle->entry->request[2] == tvu::tablefiles::in_tree) {
    const int32_t made =
        tvu::tablefiles::make_message_directories(image.outer_name, image.inner_name);
    if (made != UNIRC_OK) return made;
  }
  const int32_t opened = i18nuni_FileOpen(handle, create_mode);
  if (opened != UNIRC_OK) return opened;
  start_new_file(handle, owner);
  return UNIRC_OK;
}
