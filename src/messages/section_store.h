#pragma once
// Making and linking sections: the steps i18nuni_AddSection shares with the add of a key in
// a section that does not exist yet.
#include <cstdint>

#include "messages/message_image.h"

namespace tvu::messages {

// A node for a new section of this name with the next section number, not yet in the list.
// UNIRC_BAD_SECTION for a name longer than 512 units, UNIRC_NO_ROOM when the 16-bit section
// numbers are used up or the file would pass 4 GB, UNIRC_NO_MEMORY; nothing has changed then.
int32_t make_section(const MessageImage& image, const uint16_t* name, Section** section);

// Puts a node made by make_section into the list and counts it: its number becomes the
// highest given, the section table grows by its record.
void link_section(i18nuni_Handle& handle, MessageImage& image, Section* section);

}  // namespace tvu::messages
