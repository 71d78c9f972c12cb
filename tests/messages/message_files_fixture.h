#pragma once
// Message files in a scratch directory, reached through handles of location kind 2 (the
// directory given by the caller), and a way to put keys into an image as the edits store them.
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frame/memory.h"
#include "messages/message_image.h"
#include "support/scratch_directory.h"
#include "support/utf16_strings.h"
#include "talvekuni.h"

class MessageFiles {
 public:
  explicit MessageFiles(const char* prefix = "tvu_messages")
      : directory_(prefix),
        folder_(u16(directory_.path().string())) {}

  bool made() const { return directory_.made(); }
  const std::filesystem::path& directory() const { return directory_.path(); }
  std::string path(const std::string& name) const {
    return (directory_.path() / (name + ".lcu")).string();
  }
  void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    directory_.write(name + ".lcu", bytes);
  }
  std::vector<uint8_t> contents(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }
  // The file's inode: a write-back puts a new file in place, so a changed inode shows one.
  ino_t inode(const std::string& name) const {
    struct stat st{};
    return ::stat(path(name).c_str(), &st) == 0 ? st.st_ino : 0;
  }
  // The names in the directory, to see that a write-back leaves no temporary file behind.
  std::vector<std::string> listing() const {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(directory_.path()))
      names.push_back(item.path().filename().string());
    return names;
  }

  int32_t get(const std::string& name, i18nuni_Handle** handle, uint32_t write_back = 1) const {
    const i18nuni_Request request{write_back, 0, 2};
    const std::u16string file = u16(name);
    return i18nuni_HandleGet(nullptr, units(folder_), units(file), &request, handle);
  }
  // A handle that must be had.
  i18nuni_Handle* handle(const std::string& name, uint32_t write_back = 1) const {
    i18nuni_Handle* h = nullptr;
    return get(name, &h, write_back) == UNIRC_OK ? h : nullptr;
  }

 private:
  ScratchDirectory directory_;
  std::u16string folder_;
};

// The header settings through one signature, the value in a 32-bit word whatever the width of
// its field.
template <class Value, int32_t(TVU_CALL* get)(const i18nuni_Handle*, Value*)>
int32_t get_as_word(const i18nuni_Handle* handle, uint32_t* word) {
  Value value{};
  const int32_t result = get(handle, word != nullptr ? &value : nullptr);
  if (word != nullptr) *word = value;
  return result;
}
template <class Value, int32_t(TVU_CALL* set)(i18nuni_Handle*, Value)>
int32_t set_from_word(i18nuni_Handle* handle, uint32_t word) {
  return set(handle, static_cast<Value>(word));
}

struct HeaderSetting {
  const char* name;
  int32_t (*get)(const i18nuni_Handle*, uint32_t*);
  int32_t (*set)(i18nuni_Handle*, uint32_t);  // null for the version, which is read only
  size_t offset;                               // of the field in the file
  size_t width;                                // of the field, in bytes
};

inline const HeaderSetting header_settings[] = {
    {"version", get_as_word<uint16_t, i18nuni_GetVersion>, nullptr, 4, 2},
    {"store type", get_as_word<uint16_t, i18nuni_GetStoreType>,
     set_from_word<uint16_t, i18nuni_SetStoreType>, 116, 2},
    {"list separator", get_as_word<unichar, i18nuni_GetListSeparator>,
     set_from_word<unichar, i18nuni_SetListSeparator>, 112, 2},
    {"escape", get_as_word<unichar, i18nuni_GetEscape>, set_from_word<unichar, i18nuni_SetEscape>,
     114, 2},
    {"module id", get_as_word<uint32_t, i18nuni_GetModuleId>,
     set_from_word<uint32_t, i18nuni_SetModuleId>, 120, 4},
};

inline tvu::messages::MessageImage& image_of(const i18nuni_Handle* handle) {
  return *tvu::messages::image_of(handle->entry);
}

// Stores a key in the image by the editing rules: its texts appended to the pool, the first
// free entry taken (a new page when all are taken), the header's counts and offsets kept.
// For tests that need keys in an image to write; false when memory runs out.
inline bool store_key(i18nuni_Handle* handle, const std::u16string& key,
                      const std::u16string& value, uint16_t section = 0) {
  using namespace tvu::messages;
  MessageImage& image = image_of(handle);
  MessageHeader& header = image.header;
  const uint32_t need = static_cast<uint32_t>(2 * (key.size() + value.size()) + 4);
  if (need > image.pool_free) {
    const uint32_t grow = need > 1024 ? need : 1024;
    void* pool = tvu::frame::reallocate(image.pool, image.pool_allocated + grow);
    if (pool == nullptr) return false;
    image.pool = static_cast<uint16_t*>(pool);
    image.pool_allocated += grow;
    image.pool_free += grow;
  }
  KeyPage** link = &image.pages;
  KeyEntry* entry = nullptr;
  uint32_t pages = 0;
  for (; *link != nullptr && entry == nullptr; link = &(*link)->next, ++pages)
    for (KeyEntry& e : (*link)->entries)
      if (e.in_use == 0 && entry == nullptr) entry = &e;
  if (entry == nullptr) {
    KeyPage* page = new_key_page(pages);
    if (page == nullptr) return false;
    *link = page;
    entry = &page->entries[0];
    ++header.block_count;
    header.section_table_offset += key_block_bytes;
    header.pool_offset += key_block_bytes;
    header.pool_last_byte += key_block_bytes;
  }
  const uint32_t used = pool_bytes(header);
  entry->key_offset = used;
  entry->key_length = static_cast<uint16_t>(key.size());
  entry->value_length = static_cast<uint16_t>(value.size());
  entry->section = section;
  entry->in_use = 1;
  uint16_t* at = image.pool + used / 2;
  for (char16_t unit : key) *at++ = unit;
  *at++ = 0;
  for (char16_t unit : value) *at++ = unit;
  *at = 0;
  header.pool_last_byte = used == 0 ? header.pool_offset + need - 1 : header.pool_last_byte + need;
  image.pool_free -= need;
  ++header.key_count;
  handle->entry->modified = 1;
  return true;
}
