#pragma once
#include <cstdint>

#include "frame/semaphores.h"
#include "talvekuni.h"

// The shared cache of loaded table files. Each file kind has one cache, declared by the layer
// that loads that kind with cache_instance, guarded by its semaphore: the callers take it
// around every operation below except clear_cache_locked.
namespace tvu::tablefiles {

// Frees a payload and all it owns.
using PayloadRelease = void (*)(void* payload);

struct CacheEntry {
  CacheEntry* next;
  void* payload;          // the loaded table; attached by the owner before insertion
  uint16_t* path;         // own copy of the full path; first part of the key
  uint32_t request[3];    // copy of the request record; request[0] is the second key part
  uint32_t modified;
  int32_t open_mode;
  uint32_t reader_count;
  uint32_t writer_count;
  int32_t reference_count;  // handles that use the entry
  int32_t age;              // 1 = most recently used
};

struct TableCache {
  CacheEntry* head;  // most recently inserted first
  PayloadRelease release;
  frame::Semaphore semaphore;
};

// The one cache of a file kind: its payloads freed by `release`, the cache guarded by
// `semaphore`. A payload that is one block of the frame's allocator is freed by
// frame::release.
template <PayloadRelease release, frame::Semaphore semaphore>
TableCache& cache_instance() {
  constinit static TableCache cache{nullptr, release, semaphore};
  return cache;
}

// A new entry (reference count 1, age 0, open mode -1, the rest 0, no payload), not yet in
// any list. UNIRC_NO_MEMORY with nothing left allocated.
int32_t make_entry(const uint16_t* path, const i18nuni_Request* request, CacheEntry** out);
// Frees an entry that never made it into a cache (its path copy and itself, not the payload).
void free_entry(CacheEntry* entry);

// The first entry with this path (exact, unit by unit) and write-back flag; UNIRC_NOT_CACHED.
int32_t find_entry(const TableCache& cache, const uint16_t* path,
                   const i18nuni_Request* request, CacheEntry** out);
// Makes the entry the most recently used; the caller counts the new reference itself.
void touch_entry(TableCache& cache, CacheEntry* entry);
// A new handle shares a cached entry: one reference and one reader more, and the entry
// becomes the most recently used.
void share_entry(TableCache& cache, CacheEntry* entry);
// A handle gives back its reference under the cache's semaphore: one reference less, and
// one reader less when the handle holds one. UNIRC_LOCK_FAILED (nothing changed) when the
// semaphore cannot be taken.
int32_t drop_reference(TableCache& cache, CacheEntry* entry, bool holds_reader);
// Evicts at most one unused entry (the oldest, the first met on a tie), then puts the entry
// at the head. Result 1.
int32_t insert_entry(TableCache& cache, CacheEntry* entry);
// Releases every entry no handle uses; UNIRC_IN_USE when some stayed. The caller holds the
// semaphore (the loaders use this under memory pressure).
int32_t clear_cache_locked(TableCache& cache);
// The clear export: takes the semaphore (UNIRC_LOCK_FAILED), clears, gives it back; a kept
// entry gives `in_use_code`.
int32_t clear_cache_export(TableCache& cache, int32_t in_use_code);
// Fills the cache-state record with the fixed values 0, 0, 0, 0, 0, 1, 0.
int32_t cache_state(unidebug_CacheState* state);

}  // namespace tvu::tablefiles
