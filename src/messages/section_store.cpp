// New sections.
#include "messages/section_store.h"

#include "messages/key_store.h"
#include "messages/key_texts.h"

namespace tvu::messages {

int32_t make_section(const MessageImage& image, const uint16_t* name, Section** section) {
  const uint32_t length = measured_length(name, longest_section_name);
  if (length > longest_section_name) return UNIRC_BAD_SECTION;
  // Numbers are never given twice while the image is loaded, and 0 means no section.
  if (image.highest_section == 0xFFFF) return UNIRC_NO_ROOM;
  // Checked before the node is allocated; a 3-unit name takes 6 + 2 * 3 = 12 bytes in the file.
  if (!room_in_file(image, section_record_bytes(length))) return UNIRC_NO_ROOM;
  *section = new_section(static_cast<uint16_t>(image.highest_section + 1), name,
                         static_cast<uint16_t>(length));
  return *section != nullptr ? UNIRC_OK : UNIRC_NO_MEMORY;
}

// Has no failing step, so it can follow all the checks. The highest number moves only here: a node
// made but never linked uses up no number, and two made before a link would share one.
void link_section(i18nuni_Handle& handle, MessageImage& image, Section* section) {
  image.highest_section = section->number;
  insert_section(image, section);
  image.section_table_size += section_record_bytes(section->name_length);
  mark_modified(handle);
}

}  // namespace tvu::messages
