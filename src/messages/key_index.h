#pragma once
// A hash index over the keys of an image that answers a key search exactly as the walk in
// scan order does, in constant time instead of time proportional to the key count; and the
// point before which every entry is in use, so that a store need not walk the full pages
// for the first free entry.
//
// The walk takes the entries in use from the first entry number on, at most key count of
// them. The entries in use number exactly the key count (the loader refuses a file where
// they do not, and every edit counts what it takes and frees), and the pages are numbered 0,
// 1, 2, ... in list order (as the loader and the edits number them). So the walk never stops
// short: it sees precisely the entries in use whose entry number is not below the first
// entry number, in entry number order. The index holds those entries; among the ones that
// match a search, the one with the lowest entry number is the one the walk meets first.
//
// The first few searches on an image walk; the next one builds the index. Readers share an
// image without a lock, so the index built first is published with a compare-exchange and a
// reader that lost the race frees its own. Only the one writer of an image changes it, and
// the index with it. Without memory for the index a search walks, which gives the same
// answer.
#include <cstdint>

#include "messages/key_texts.h"
#include "messages/message_image.h"
#include "messages/scan_order.h"

namespace tvu::messages {

struct KeyIndex;

// The image's index, built now when it has none and has been searched enough; null while
// the search should walk (too few searches yet, or memory short).
const KeyIndex* key_index(MessageImage& image);
// The image's index, built now if it has none; null when memory is short.
const KeyIndex* build_key_index(MessageImage& image);

// The indexed entry with this key and section (or any_section) that comes first in scan
// order; none when there is none.
EntryPlace indexed_key(const KeyIndex& index, const MessageImage& image, SoughtText key,
                       uint32_t section);

// Keeps the index in step with an edit: the entry a store has just taken into use (the first
// free one), and an entry about to be freed. Without memory to grow, the index is dropped
// and built again by a later search.
void index_stored_key(MessageImage& image, EntryPlace stored);
void unindex_key(MessageImage& image, EntryPlace freed);

// Where a store may start looking for the first free entry: every entry numbered below is
// in use. 0 while the image has no index.
uint32_t free_entries_from(MessageImage& image);

// Frees the index; searches walk again, and build it anew from what the image holds then.
void release_key_index(MessageImage& image);

}  // namespace tvu::messages
