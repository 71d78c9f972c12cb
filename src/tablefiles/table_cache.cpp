/*
 * Keeps loaded tables in a singly linked list, keyed by path and write-back flag. A new entry
 * starts with one reference, gets its payload from the loader and is then linked in; later handles
 * share it and give their references back. An entry without references stays listed for reuse
 * until an insertion evicts it or a clear releases it. Use changes only the ages, not the list
 * order. drop_reference and clear_cache_export take the semaphore themselves, while the other list
 * operations rely on the caller holding it.
 */
#include "tablefiles/table_cache.h"

#include "frame/memory.h"
#include "text/utf16.h"

namespace tvu::tablefiles {
namespace {

// Stops at the first difference or at the end of a, so the last comparison is true only when both
// strings end together: "ab" against "abc" compares 0 with 'c'.
bool same_path(const uint16_t* a, const uint16_t* b) {
  while (*a != 0 && *a == *b) ++a, ++b;
  return *a == *b;
}

void release_entry(const TableCache& cache, CacheEntry* entry) {
  if (cache.release != nullptr && entry->payload != nullptr) cache.release(entry->payload);
  free_entry(entry);
}

// The entry gets age 1, every other entry grows one older (saturating, so that a long-lived
// process cannot overflow the count).
void apply_age_rule(TableCache& cache, const CacheEntry* entry) {
  for (CacheEntry* other = cache.head; other != nullptr; other = other->next) {
    if (other == entry) other->age = 1;
    else if (other->age < INT32_MAX) ++other->age;
  }
}

}  // namespace

int32_t make_entry(const uint16_t* path, const i18nuni_Request* request, CacheEntry** out) {
  const auto length = static_cast<uint32_t>(text::length(path));
  auto* entry = static_cast<CacheEntry*>(frame::allocate(sizeof(CacheEntry)));
  uint16_t* copy = frame::allocate_array<uint16_t>(length + 1);
  if (entry == nullptr || copy == nullptr) {
    frame::release(entry);
    frame::release(copy);
    return UNIRC_NO_MEMORY;
  }
  // The bound includes the terminator.
  for (uint32_t i = 0; i <= length; ++i) copy[i] = path[i];
  *entry = CacheEntry{};
  entry->path = copy;
  entry->request[0] = request->write_back;
  entry->request[1] = request->reserved;
  entry->request[2] = request->location_kind;
  entry->open_mode = -1;
  // This reference belongs to the handle being opened, so a new entry must not also go through
  // share_entry.
  entry->reference_count = 1;
  *out = entry;
  return UNIRC_OK;
}

void free_entry(CacheEntry* entry) {
  if (entry == nullptr) return;
  frame::release(entry->path);
  frame::release(entry);
}

int32_t find_entry(const TableCache& cache, const uint16_t* path,
                   const i18nuni_Request* request, CacheEntry** out) {
  for (CacheEntry* entry = cache.head; entry != nullptr; entry = entry->next) {
    // The other request words are not compared: the same path asked for with another location kind
    // finds the same entry.
    if (entry->request[0] == request->write_back && same_path(entry->path, path)) {
      *out = entry;
      return UNIRC_OK;
    }
  }
  return UNIRC_NOT_CACHED;
}

void touch_entry(TableCache& cache, CacheEntry* entry) { apply_age_rule(cache, entry); }

void share_entry(TableCache& cache, CacheEntry* entry) {
  ++entry->reference_count;
  ++entry->reader_count;
  touch_entry(cache, entry);
}

int32_t drop_reference(TableCache& cache, CacheEntry* entry, bool holds_reader) {
  const frame::ScopedLock lock(cache.semaphore);
  if (!lock.taken()) return UNIRC_LOCK_FAILED;
  // The count is unsigned, so taking one from 0 would wrap to a huge value.
  if (holds_reader && entry->reader_count > 0) --entry->reader_count;
  if (entry->reference_count > 0) --entry->reference_count;
  return UNIRC_OK;
}

int32_t insert_entry(TableCache& cache, CacheEntry* entry) {
  CacheEntry** oldest_link = nullptr;
  // Walking the links rather than the entries lets the head be unlinked like any other. For unused
  // entries aged 5, 9 and 9 the first 9 goes; when all are referenced, none goes and the list
  // grows.
  for (CacheEntry** link = &cache.head; *link != nullptr; link = &(*link)->next) {
    if ((*link)->reference_count == 0 &&
        (oldest_link == nullptr || (*link)->age > (*oldest_link)->age))
      oldest_link = link;
  }
  if (oldest_link != nullptr) {
    CacheEntry* evicted = *oldest_link;
    *oldest_link = evicted->next;
    release_entry(cache, evicted);
  }
  entry->next = cache.head;
  cache.head = entry;
  // Must follow the linking, because the age rule reaches only listed entries.
  apply_age_rule(cache, entry);
  return UNIRC_OK;
}

int32_t clear_cache_locked(TableCache& cache) {
  int32_t result = UNIRC_OK;
  CacheEntry** link = &cache.head;
  while (*link != nullptr) {
    CacheEntry* entry = *link;
    if (entry->reference_count > 0) {
      result = UNIRC_IN_USE;
      // Only a kept entry moves the link on; after a removal it already leads to the next one.
      link = &entry->next;
      continue;
    }
    *link = entry->next;
    release_entry(cache, entry);
  }
  return result;
}

int32_t clear_cache_export(TableCache& cache, int32_t in_use_code) {
  if (frame::lock(cache.semaphore) != 1) return UNIRC_LOCK_FAILED;
  const int32_t result = clear_cache_locked(cache);
  frame::unlock(cache.semaphore);
  return result == UNIRC_IN_USE ? in_use_code : result;
}

int32_t cache_state(unidebug_CacheState* state) {
  if (state == nullptr) return UNIRC_NULL_POINTER;
  for (uint32_t& word : state->word) word = 0;
  state->word[5] = 1;
  return UNIRC_OK;
}

}  // namespace tvu::tablefiles
