#pragma once
// Between the file's byte order (most significant byte first) and machine order. Each swap is
// its own inverse, so one routine serves the reader and the writer; on a big-endian host it
// leaves everything as it is.
#include <cstdint>

#include "messages/message_image.h"

namespace tvu::messages {

// The numeric fields of a header (offsets 4 to 15 and 96 to 123); the texts and the reserved
// word stay as they are.
void swap_header(MessageHeader& header);
// The four numeric fields of each entry; the slot and in-use bytes stay as they are.
void swap_entries(KeyEntry* entries, uint32_t count);
// UTF-16 units and the 16-bit words of the section table.
void swap_units(uint16_t* units, uint32_t count);

}  // namespace tvu::messages
