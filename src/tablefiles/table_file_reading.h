#pragma once
#include <cstdint>

#include "platform/files.h"
#include "tablefiles/table_cache.h"

// Reading a table file into a cache entry: the steps every loader shares.
namespace tvu::tablefiles {

// Opens the table file of a path for binary reading. UNIRC_BAD_FILE_NAME when the path has
// no exact host form, UNIRC_CANNOT_READ_FILE when the file cannot be opened.
int32_t open_table_file(const uint16_t* path, platform::File** out);

// Reads the next `size` bytes of a table file into a new block of the frame's allocator.
// When memory runs short, the cache being loaded into (whose semaphore the caller holds)
// gives back the tables no handle uses and the allocation is tried once more.
// UNIRC_NO_MEMORY or UNIRC_FILE_TOO_SHORT with nothing allocated.
int32_t read_table_block(TableCache& cache, platform::File* file, uint32_t size, void** out);

}  // namespace tvu::tablefiles
