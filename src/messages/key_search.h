#pragma once
// Finding a key by its text, in one section or in any, and a section by its name.
#include <cstdint>

#include "messages/key_texts.h"
#include "messages/message_image.h"
#include "messages/scan_order.h"

namespace tvu::messages {

// The first entry in use in scan order with this key text, in this section (any_section:
// in every section, 0 included); none when there is none. Answered by the key index when
// the image has one, else by the walk.
EntryPlace find_key(MessageImage& image, SoughtText key, uint32_t section);
// The same answer, always by the walk: what the index must agree with.
EntryPlace find_key_by_walk(const MessageImage& image, SoughtText key, uint32_t section);

// The first section of the list, from its head, with this name; null when none.
Section* find_section(const MessageImage& image, const uint16_t* name);

}  // namespace tvu::messages
