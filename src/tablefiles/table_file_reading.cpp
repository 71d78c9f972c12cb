/*
 * Opens a table file by its 8-bit host path and reads it in blocks, handing over a block only once
 * it is completely filled.
 */
#include "tablefiles/table_file_reading.h"

#include "frame/memory.h"
#include "tablefiles/table_file_path.h"

namespace tvu::tablefiles {

int32_t open_table_file(const uint16_t* path, platform::File** out) {
  char name[path_bytes];
  if (!host_form_of_path(path, name)) return UNIRC_BAD_FILE_NAME;
  *out = platform::open_file(name);
  return *out != nullptr ? UNIRC_OK : UNIRC_CANNOT_READ_FILE;
}

int32_t read_table_block(TableCache& cache, platform::File* file, uint32_t size, void** out) {
  void* block = frame::allocate(size);
  if (block == nullptr) {
    // The result is ignored, since even UNIRC_IN_USE can mean that some tables were freed.
    clear_cache_locked(cache);
    block = frame::allocate(size);
  }
  if (block == nullptr) return UNIRC_NO_MEMORY;
  if (platform::read_file(file, block, size) != size) {
    frame::release(block);
    return UNIRC_FILE_TOO_SHORT;
  }
  *out = block;
  return UNIRC_OK;
}

}  // namespace tvu::tablefiles
