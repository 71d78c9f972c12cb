#pragma once
#include <cstdint>

#include "tablefiles/table_cache.h"

// The part of a handle request that needs a table file, shared by the file kinds.
namespace tvu::tablefiles {

// How a file kind loads its tables, and the codes its handle requests give.
struct TableKind {
  void* (*new_payload)();              // an empty payload; null when out of memory
  int32_t (*load)(CacheEntry* entry);  // fills the new entry's payload from its file and counts
                                       // its first reader; a failure leaves no block
  int32_t lock_failed;  // when the cache's semaphore cannot be taken
  int32_t no_memory;    // when the entry, the payload or the handle's share cannot be allocated
};

// Under the cache's semaphore: shares the cached entry of `path` and `request` (one reference
// and one reader more, made the most recently used), or makes a new entry, loads its table
// and inserts it. `attach(entry)` first gives the handle the entry; when it cannot (false: out
// of memory) nothing is counted or kept. UNIRC_OK, or a code of the kind or of its loader.
template <class Attach>
int32_t share_or_load(TableCache& cache, const TableKind& kind, const uint16_t* path,
                      const i18nuni_Request& request, Attach attach) {
  const frame::ScopedLock lock(cache.semaphore);
  if (!lock.taken()) return kind.lock_failed;

  CacheEntry* entry = nullptr;
  if (find_entry(cache, path, &request, &entry) == UNIRC_OK) {
    if (!attach(*entry)) return kind.no_memory;
    share_entry(cache, entry);
    return UNIRC_OK;
  }
  if (make_entry(path, &request, &entry) != UNIRC_OK) return kind.no_memory;
  entry->payload = kind.new_payload();
  int32_t result = entry->payload == nullptr ? kind.no_memory : kind.load(entry);
  if (result == UNIRC_OK && !attach(*entry)) result = kind.no_memory;
  if (result != UNIRC_OK) {
    if (entry->payload != nullptr) cache.release(entry->payload);
    free_entry(entry);
    return result;
  }
  insert_entry(cache, entry);
  return UNIRC_OK;
}

}  // namespace tvu::tablefiles
