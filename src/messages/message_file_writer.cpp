// Writing a message image back to its file: header, key blocks, section table and the used
// part of the pool, in file order, through a replacement of the whole file.
#include "frame/byte_swap.h"
#include "messages/file_order.h"
#include "messages/message_file_io.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "tablefiles/table_file_path.h"

namespace tvu::messages {
namespace {

// Gathers the file's bytes into chunks and writes each chunk whole; after the first short
// write it writes nothing more.
class FileOrderWriter {
 public:
  explicit FileOrderWriter(platform::Replacement& replacement) : replacement_(replacement) {}

  void bytes(const void* data, uint32_t size) {
    const auto* next = static_cast<const unsigned char*>(data);
    while (size > 0) {
      const uint32_t part = size < room() ? size : room();
      for (uint32_t i = 0; i < part; ++i) buffer_[used_ + i] = next[i];
      used_ += part;
      next += part;
      size -= part;
      if (room() == 0) flush();
    }
  }

  // Units in file order.
  void units(const uint16_t* units, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
      if (room() < 2) flush();
      frame::store_be16(buffer_ + used_, units[i]);
      used_ += 2;
    }
  }

  void unit(uint16_t value) { units(&value, 1); }

  // Writes what is gathered; true when every byte so far reached the file.
  bool finish() {
    flush();
    return !failed_;
  }

 private:
  static constexpr uint32_t chunk_bytes = 8192;

  uint32_t room() const { return chunk_bytes - used_; }

  void flush() {
    if (!failed_ && used_ > 0 &&
        platform::write_replacement(replacement_, buffer_, used_) != used_)
      failed_ = true;
    used_ = 0;
  }

  platform::Replacement& replacement_;
  unsigned char buffer_[chunk_bytes];
  uint32_t used_ = 0;
  bool failed_ = false;
};

// What the write relies on: as many pages as blocks, the sections summing to the table size,
// a pool holding its used part, and every key in use inside that part. An image that fails
// any of them would give a file that reads differently, or would be read outside its blocks.
bool is_consistent(const MessageImage& image) {
  const MessageHeader& header = image.header;
  if (header.section_table_offset != key_block_bytes * uint32_t{header.block_count}) return false;
  const uint32_t pool_used = pool_bytes(header);
  if (pool_used % 2 != 0 ||
      (pool_used > 0 && (image.pool == nullptr || pool_used > image.pool_allocated)))
    return false;

  uint32_t pages = 0;
  uint32_t in_use = 0;
  for (const KeyPage* page = image.pages; page != nullptr; page = page->next, ++pages) {
    for (const KeyEntry& entry : page->entries) {
      if (entry.in_use == 0) continue;
      ++in_use;
      const uint64_t end =
          uint64_t{entry.key_offset} + 2 * (uint64_t{entry.key_length} + entry.value_length + 2);
      if (end > pool_used) return false;
    }
  }
  if (pages != header.block_count || in_use != header.key_count) return false;

  uint64_t section_bytes = 0;
  for (const Section* section = image.sections; section != nullptr; section = section->next)
    section_bytes += section_record_bytes(section->name_length);
  return section_bytes == image.section_table_size;
}

void write_image(FileOrderWriter& writer, const MessageImage& image) {
  MessageHeader header = image.header;
  swap_header(header);
  writer.bytes(&header, header_bytes);
  for (const KeyPage* page = image.pages; page != nullptr; page = page->next) {
    KeyEntry entries[entries_per_page];
    for (uint32_t slot = 0; slot < entries_per_page; ++slot) entries[slot] = page->entries[slot];
    swap_entries(entries, entries_per_page);
    writer.bytes(entries, key_block_bytes);
  }
  for (const Section* section = image.sections; section != nullptr; section = section->next) {
    writer.unit(section->number);
    writer.unit(section->name_length);
    writer.units(section->name, uint32_t{section->name_length} + 1);
  }
  writer.units(image.pool, pool_bytes(image.header) / 2);
}

}  // namespace

int32_t write_message_file(const uint16_t* path, MessageImage& image) {
  char name[tablefiles::path_bytes];
  if (!tablefiles::host_form_of_path(path, name)) return UNIRC_BAD_FILE_NAME;
  if (!is_consistent(image)) return UNIRC_INCONSISTENT;
  platform::Replacement replacement;
  if (!platform::begin_replacement(name, replacement)) return UNIRC_CANNOT_WRITE_FILE;

  // Sections added or removed since the load moved the pool.
  MessageHeader& header = image.header;
  const uint32_t table_end = header.section_table_offset + image.section_table_size;
  if (table_end != header.pool_offset) {
    header.pool_last_byte = header.pool_last_byte - header.pool_offset + table_end;
    header.pool_offset = table_end;
  }
  header.modification_time = platform::seconds_since_1970();

  FileOrderWriter writer(replacement);
  write_image(writer, image);
  if (!writer.finish()) {
    platform::abandon_replacement(replacement);
    return UNIRC_WRITE_FAILED;
  }
  return platform::finish_replacement(replacement) == platform::ReplaceOutcome::replaced
             ? UNIRC_OK
             : UNIRC_WRITE_FAILED;
}

}  // namespace tvu::messages
