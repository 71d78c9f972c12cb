/*
 * Gives the table tests a scoped owner of one loaded conversion table: the constructor fills a
 * cache entry's payload through the loader, look_up reads single mappings from its pages, and the
 * destructor releases the payload before the entry that holds it. Check result() first, since
 * table() and look_up() dereference the entry without testing it.
 */
#pragma once
// Loads a conversion table file the way a handle request does (a cache entry with an empty
// loaded-table record) and frees everything afterwards.
#include <string>

#include "convert/conversion_table.h"
#include "talvekuni.h"

class LoadedTable {
 public:
  explicit LoadedTable(const std::string& path)
      : LoadedTable(std::u16string(path.begin(), path.end())) {}
  explicit LoadedTable(const std::u16string& wide) {
    const i18nuni_Request request{1, 0, 0};
    if (tvu::tablefiles::make_entry(reinterpret_cast<const uint16_t*>(wide.c_str()), &request,
                               &entry_) != UNIRC_OK)
      return;
    entry_->payload = tvu::convert::new_loaded_table();
    if (entry_->payload != nullptr) result_ = tvu::convert::load_conversion_table(entry_);
  }
  ~LoadedTable() {
    if (entry_ == nullptr) return;
    tvu::convert::release_loaded_table(entry_->payload);
    tvu::tablefiles::free_entry(entry_);
  }
  LoadedTable(const LoadedTable&) = delete;
  LoadedTable& operator=(const LoadedTable&) = delete;

  int32_t result() const { return result_; }
  tvu::tablefiles::CacheEntry* entry() const { return entry_; }
  const tvu::convert::LoadedConversionTable& table() const {
    return *static_cast<const tvu::convert::LoadedConversionTable*>(entry_->payload);
  }
  // Target of `source` in a direction (its high byte picks the page); 0 = unmapped.
  uint32_t look_up(tvu::convert::TableDirection direction, uint32_t source) const {
    tvu::convert::TablePages pages{};
    if (tvu::convert::table_pages(&table(), direction, pages) != UNIRC_OK) return 0;
    // A from-Unicode source of 0x20AC reads page 0x20 at low byte 0xAC; a single-byte code such as
    // 0x80 has high byte 0 and so stays in page 0.
    const uint32_t high = source >> 8 & 0xFF;
    const uint32_t low = source & 0xFF;
    return pages.wide ? tvu::convert::page_at<uint16_t>(pages, high).target(low)
                      : tvu::convert::page_at<uint8_t>(pages, high).target(low);
  }

 private:
  tvu::tablefiles::CacheEntry* entry_ = nullptr;
  // Stands until the loader has run, so a failed make_entry or a null payload is also reported as
  // UNIRC_NO_MEMORY.
  int32_t result_ = UNIRC_NO_MEMORY;
};

inline std::string table_in_tree(const std::string& name) {
  return std::string(TVU_ROOT_DIR) + "/charsets/unicode/" + name + ".uct";
}
