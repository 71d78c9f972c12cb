// The key index: open addressing with linear probing over the indexed entries, at most half
// full, removal by shifting the following run back so that no tombstones build up.
#include "messages/key_index.h"

#include <atomic>

#include "frame/memory.h"
#include "messages/scan_order.h"

namespace tvu::messages {

namespace {

struct IndexSlot {
  KeyPage* page;  // null: empty
  uint32_t hash;
  uint32_t slot;
  KeyEntry& entry() const { return page->entries[slot]; }
  uint32_t number() const { return page->page_number * entries_per_page + slot; }
};

constexpr uint32_t smallest_capacity = 16;

// Searches an image answers by the walk before it builds its index: building costs about as
// much as a dozen walks, so an image searched only a few times (a one-call lookup loads the
// file for a single search) never pays for it.
constexpr uint32_t walks_before_index = 8;

}  // namespace

// The slots follow the header in the same block, so the header keeps their alignment.
struct alignas(IndexSlot) KeyIndex {
  uint32_t mask;       // capacity - 1; the capacity is a power of two
  uint32_t count;      // slots in use
  uint32_t free_from;  // every entry numbered below is in use
  IndexSlot* slots() { return reinterpret_cast<IndexSlot*>(this + 1); }
  const IndexSlot* slots() const { return reinterpret_cast<const IndexSlot*>(this + 1); }
};

namespace {

uint32_t hash_of(const uint16_t* units, uint32_t length) {
  uint32_t hash = 2166136261u;  // FNV-1a over the units, then a final mix of the bits
  for (uint32_t i = 0; i < length; ++i) hash = (hash ^ units[i]) * 16777619u;
  hash ^= hash >> 16;
  hash *= 0x7FEB352Du;
  return hash ^ (hash >> 15);
}

uint32_t hash_of(const MessageImage& image, const KeyEntry& entry) {
  return hash_of(key_text(image, entry), key_string_length(image, entry));
}

// Room for `count` keys at most half full.
uint32_t capacity_for(uint32_t count) {
  uint32_t capacity = smallest_capacity;
  while (capacity / 2 < count + 1) capacity *= 2;
  return capacity;
}

// At most 65535 keys are indexed, so a capacity is at most 131072 slots (2 MB).
KeyIndex* new_index(uint32_t capacity) {
  const auto bytes = static_cast<uint32_t>(sizeof(KeyIndex) + capacity * sizeof(IndexSlot));
  auto* index = static_cast<KeyIndex*>(frame::allocate(bytes));
  if (index == nullptr) return nullptr;
  index->mask = capacity - 1;
  index->count = 0;
  index->free_from = 0;
  IndexSlot* slots = index->slots();
  for (uint32_t i = 0; i < capacity; ++i) slots[i] = IndexSlot{nullptr, 0, 0};
  return index;
}

void put(KeyIndex& index, const IndexSlot& slot) {
  IndexSlot* slots = index.slots();
  uint32_t at = slot.hash & index.mask;
  while (slots[at].page != nullptr) at = (at + 1) & index.mask;
  slots[at] = slot;
  ++index.count;
}

// The index of every entry the walk sees; null without memory.
KeyIndex* build(const MessageImage& image) {
  const uint32_t first = image.header.first_entry;
  uint32_t indexed = 0;
  uint32_t free_from = UINT32_MAX;
  for (const KeyPage* page = image.pages; page != nullptr; page = page->next) {
    for (const KeyEntry& entry : page->entries) {
      const uint32_t number = entry_number(*page, entry);
      if (entry.in_use == 0 && free_from == UINT32_MAX) free_from = number;
      if (entry.in_use != 0 && number >= first) ++indexed;
    }
  }
  KeyIndex* index = new_index(capacity_for(indexed));
  if (index == nullptr) return nullptr;
  uint32_t pages = 0;
  for (KeyPage* page = image.pages; page != nullptr; page = page->next, ++pages) {
    for (uint32_t slot = 0; slot < entries_per_page; ++slot) {
      const KeyEntry& entry = page->entries[slot];
      if (entry.in_use != 0 && entry_number(*page, entry) >= first)
        put(*index, IndexSlot{page, hash_of(image, entry), slot});
    }
  }
  index->free_from = free_from != UINT32_MAX ? free_from : pages * entries_per_page;
  return index;
}

std::atomic_ref<KeyIndex*> published(MessageImage& image) {
  return std::atomic_ref<KeyIndex*>(image.key_index);
}

// The index the image holds; null when none is built.
KeyIndex* held_index(MessageImage& image) {
  return published(image).load(std::memory_order_acquire);
}

// Room for one more slot: the index doubled when it would be more than half full. False
// without memory.
bool make_room(MessageImage& image, KeyIndex*& index) {
  const uint32_t capacity = index->mask + 1;
  if ((index->count + 1) * 2 <= capacity) return true;
  KeyIndex* larger = new_index(capacity * 2);
  if (larger == nullptr) return false;
  const IndexSlot* slots = index->slots();
  for (uint32_t i = 0; i < capacity; ++i)
    if (slots[i].page != nullptr) put(*larger, slots[i]);
  larger->free_from = index->free_from;
  frame::release(index);
  index = larger;
  published(image).store(larger, std::memory_order_release);
  return true;
}

}  // namespace

const KeyIndex* key_index(MessageImage& image) {
  if (KeyIndex* index = held_index(image); index != nullptr) return index;
  std::atomic_ref<uint32_t> walked(image.searches_walked);
  if (walked.fetch_add(1, std::memory_order_relaxed) < walks_before_index) return nullptr;
  return build_key_index(image);
}

const KeyIndex* build_key_index(MessageImage& image) {
  KeyIndex* index = build(image);
  if (index == nullptr) return held_index(image);
  KeyIndex* earlier = nullptr;
  if (!published(image).compare_exchange_strong(earlier, index, std::memory_order_acq_rel,
                                                std::memory_order_acquire)) {
    frame::release(index);
    return earlier;
  }
  return index;
}

EntryPlace indexed_key(const KeyIndex& index, const MessageImage& image, SoughtText key,
                       uint32_t section) {
  if (key.length > 0xFFFF) return no_entry;
  const uint32_t hash = hash_of(key.units, key.length);
  const IndexSlot* slots = index.slots();
  const IndexSlot* first = nullptr;
  // Equal keys of several sections share a probe run; the lowest entry number comes first.
  for (uint32_t at = hash & index.mask; slots[at].page != nullptr; at = (at + 1) & index.mask) {
    const IndexSlot& slot = slots[at];
    if (slot.hash != hash || !in_section(slot.entry(), section) ||
        !key_equals(image, slot.entry(), key))
      continue;
    if (first == nullptr || slot.number() < first->number()) first = &slot;
  }
  if (first == nullptr) return no_entry;
  return {first->page, &first->entry()};
}

void index_stored_key(MessageImage& image, EntryPlace stored) {
  KeyIndex* index = held_index(image);
  if (index == nullptr) return;
  // The store took the first free entry, so every entry up to it is in use now.
  const uint32_t number = entry_number(*stored.page, *stored.entry);
  index->free_from = number + 1;
  if (number < image.header.first_entry) return;
  if (!make_room(image, index)) {
    release_key_index(image);
    return;
  }
  put(*index, IndexSlot{stored.page, hash_of(image, *stored.entry),
                        slot_of(*stored.page, *stored.entry)});
}

void unindex_key(MessageImage& image, EntryPlace freed) {
  KeyIndex* index = held_index(image);
  if (index == nullptr) return;
  const uint32_t number = entry_number(*freed.page, *freed.entry);
  if (number < index->free_from) index->free_from = number;
  IndexSlot* slots = index->slots();
  const uint32_t mask = index->mask;
  uint32_t hole = hash_of(image, *freed.entry) & mask;
  for (;; hole = (hole + 1) & mask) {
    if (slots[hole].page == nullptr) return;  // not indexed: before the first entry number
    if (&slots[hole].entry() == freed.entry) break;
  }
  // Move back every later slot of the run whose home lies at or before the hole, so that
  // each slot stays reachable from its home without a gap.
  for (uint32_t at = (hole + 1) & mask; slots[at].page != nullptr; at = (at + 1) & mask) {
    const uint32_t home = slots[at].hash & mask;
    if (((at - home) & mask) >= ((at - hole) & mask)) {
      slots[hole] = slots[at];
      hole = at;
    }
  }
  slots[hole] = IndexSlot{nullptr, 0, 0};
  --index->count;
}

uint32_t free_entries_from(MessageImage& image) {
  const KeyIndex* index = held_index(image);
  return index != nullptr ? index->free_from : 0;
}

void release_key_index(MessageImage& image) {
  frame::release(published(image).exchange(nullptr, std::memory_order_acq_rel));
  std::atomic_ref<uint32_t>(image.searches_walked).store(0, std::memory_order_relaxed);
}

}  // namespace tvu::messages
