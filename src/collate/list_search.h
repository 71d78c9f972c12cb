#pragma once
// Finding the entry of a character in the lists of collation data.
#include <algorithm>
#include <cstdint>

#include "collate/collation_data.h"

namespace tvu::collate {

// The first entry of a list ended by list_end whose `key` is the character, or null (also for a
// null list).
template <class Entry>
const Entry* first_entry(const Entry* list, uint16_t Entry::*key, uint16_t character) {
  if (list == nullptr) return nullptr;
  for (; list->*key != list_end; ++list)
    if (list->*key == character) return list;
  return nullptr;
}

// The first of `count` entries sorted by `key` whose key is the character, or null: what a
// scan in order finds, by binary search.
template <class Entry>
const Entry* first_sorted_entry(const Entry* entries, uint32_t count, uint16_t Entry::*key,
                                uint16_t character) {
  const Entry* last = entries + count;
  const Entry* found = std::lower_bound(
      entries, last, character,
      [key](const Entry& entry, uint16_t c) { return entry.*key < c; });
  return found != last && (*found).*key == character ? found : nullptr;
}

}  // namespace tvu::collate
