/*
 * Converts message headers, key entries and 16-bit units in place between file order and machine
 * order, field by field at the width of each type.
 */
#include "messages/file_order.h"

#include <bit>

#include "frame/byte_swap.h"

namespace tvu::messages {
namespace {

constexpr bool file_order_is_machine_order = std::endian::native == std::endian::big;

// Value must be 2 or 4 bytes wide: every size but 2 takes the 32-bit swap, which would overrun a
// single byte.
template <class Value>
void swap_value(Value& value) {
  if constexpr (!file_order_is_machine_order) {
    if constexpr (sizeof(Value) == 2) frame::swap16_array(&value, 1);
    else frame::swap32_array(&value, 1);
  }
}

}  // namespace

// A numeric field added to MessageHeader needs its own line here, or it keeps file order on a
// little-endian host.
void swap_header(MessageHeader& header) {
  swap_value(header.version);
  swap_value(header.byte_order_mark);
  swap_value(header.creation_time);
  swap_value(header.modification_time);
  swap_value(header.key_count);
  swap_value(header.block_count);
  swap_value(header.section_table_offset);
  swap_value(header.pool_offset);
  swap_value(header.pool_last_byte);
  swap_value(header.list_separator);
  swap_value(header.escape);
  swap_value(header.store_type);
  swap_value(header.first_entry);
  swap_value(header.module_id);
}

void swap_entries(KeyEntry* entries, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    swap_value(entries[i].key_offset);
    swap_value(entries[i].key_length);
    swap_value(entries[i].value_length);
    swap_value(entries[i].section);
  }
}

// The count must fit in int32_t: a cast that turned negative would swap nothing.
void swap_units(uint16_t* units, uint32_t count) {
  if constexpr (!file_order_is_machine_order)
    frame::swap16_array(units, static_cast<int32_t>(count));
}

}  // namespace tvu::messages
