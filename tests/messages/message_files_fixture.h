#pragma once
// Message files in a scratch directory, reached through handles of location kind 2 (the
// directory given by the caller), and a way to put keys into an image as the edits store them.
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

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
  // The file's inode (on Windows its file index): a write-back puts a new file in place, so a
  // changed inode shows one.
  uint64_t inode(const std::string& name) const {
#ifdef _WIN32
    const HANDLE file = CreateFileA(path(name).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    BY_HANDLE_FILE_INFORMATION information;
    const bool known = GetFileInformationByHandle(file, &information) != 0;
    CloseHandle(file);
    return known ? uint64_t{information.nFileIndexHigh} << 32 | information.nFileIndexLow : 0;
#else
    struct stat st{};
    return ::stat(path(name).c_str(), &st) == 0 ? st.st_ino : 0;
#endif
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

