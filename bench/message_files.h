#pragma once
// Message files for the message benchmarks, made through the library's own functions in a
// temporary directory: `count` keys "message.N" without a section, each with a value of about
// sixty units, stored in order, so that key N stands in entry N.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "talvekuni.h"

namespace bench {

class MessageFile {
 public:
  explicit MessageFile(uint32_t count) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tvu_bench_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    directory_ = pattern;
    folder_ = widened(directory_);
    i18nuni_Handle* handle = get();
    if (handle == nullptr || i18nuni_FileCreate(handle, 1, "bench") != UNIRC_OK) return;
    for (uint32_t i = 0; i < count && made_ != false; ++i) {
      const std::u16string value = widened(
          "The operation " + std::to_string(i) + " could not be completed: the server is busy.");
      made_ = i18nuni_AddKey(handle, key(i).c_str(), reinterpret_cast<const unichar*>(value.c_str())) ==
              UNIRC_OK;
    }
    made_ = i18nuni_HandleFree(handle) == UNIRC_OK && made_;
  }
  ~MessageFile() {
    i18nuni_MsgCacheClear();
    if (!directory_.empty()) std::filesystem::remove_all(directory_);
  }
  MessageFile(const MessageFile&) = delete;
  MessageFile& operator=(const MessageFile&) = delete;

  bool made() const { return made_; }
  // A new handle on the file; null when it cannot be had.
  i18nuni_Handle* get() const {
    const i18nuni_Request request{1, 0, 2};
    i18nuni_Handle* handle = nullptr;
    const std::u16string name = u"messages";
    i18nuni_HandleGet(nullptr, reinterpret_cast<const unichar*>(folder_.c_str()),
                      reinterpret_cast<const unichar*>(name.c_str()), &request, &handle);
    return handle;
  }
  // The key of entry i (terminated).
  static std::basic_string<unichar> key(uint32_t i) {
    const std::u16string text = widened("message." + std::to_string(i));
    return std::basic_string<unichar>(text.begin(), text.end());
  }

 private:
  static std::u16string widened(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
  }

  std::string directory_;
  std::u16string folder_;
  bool made_ = true;
};

// Where in the file a looked-up key stands, and the names the benchmarks give it.
enum class KeyPlace { first, middle, last, absent };
struct NamedPlace {
  KeyPlace place;
  const char* name;
};
inline constexpr NamedPlace key_places[] = {{KeyPlace::first, "first"},
                                            {KeyPlace::middle, "middle"},
                                            {KeyPlace::last, "last"},
                                            {KeyPlace::absent, "absent"}};
// The sizes of the files the benchmarks read.
inline constexpr uint32_t message_counts[] = {1000, 50000};

inline uint32_t key_number(KeyPlace place, uint32_t count) {
  switch (place) {
    case KeyPlace::first: return 0;
    case KeyPlace::middle: return count / 2;
    case KeyPlace::last: return count - 1;
    case KeyPlace::absent: break;
  }
  return count;  // no key of this number is stored
}

}  // namespace bench
