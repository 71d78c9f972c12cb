// The message-file loader on arbitrary files, and the lookups, iteration and edits over what
// it accepts. Each input becomes a message file of a temporary directory, opened for reading
// through a handle of location kind 2: a refused file gives its code and nothing else; an
// accepted one has every key it walks found again, by the key index as by the walk in slot
// order, and with the flag set is edited, written back and must load again.
//
// Input: a flag (edit and write back), a lookup buffer size, then the file.
#include <unistd.h>

#include <string>

#include "fuzz_input.h"
#include "messages/key_search.h"
#include "messages/message_image.h"

namespace {

using namespace tvu::messages;

std::string directory;

void remove_directory() {
  unlink((directory + "/fuzzed.lcu").c_str());
  rmdir(directory.c_str());
}

i18nuni_Handle* get_handle() {
  const std::vector<unichar> folder(directory.begin(), directory.end() + 1);
  const unichar name[] = {'f', 'u', 'z', 'z', 'e', 'd', 0};
  const i18nuni_Request request{1, 0, 2};
  i18nuni_Handle* handle = nullptr;
  FUZZ_CHECK(i18nuni_HandleGet(nullptr, folder.data(), name, &request, &handle) == UNIRC_OK);
  return handle;
}

// Every key the iteration reaches, with what the lookups say of it.
std::vector<std::vector<unichar>> walk_and_look_up(i18nuni_Handle* handle, int32_t small) {
  std::vector<unichar> key(65536), value(65536);
  i18nuni_KeyIteration record{nullptr, key.data(), value.data(), 0, 65536, 65536, 0, 0, 0};
  std::vector<std::vector<unichar>> keys;
  MessageImage& image = *image_of(handle->entry);
  for (int32_t r = i18nuni_GetFirstKey(handle, &record); r == UNIRC_OK;
       r = i18nuni_GetNextKey(handle, &record)) {
    FUZZ_CHECK(record.shortfall == 0);
    keys.push_back(fuzz::terminated(key));
    const SoughtText text = sought(keys.back().data());
    const EntryPlace indexed = find_key(image, text, any_section);
    FUZZ_CHECK(indexed.entry != nullptr && indexed.entry == find_key_by_walk(image, text, any_section).entry);
    uint32_t length = 0;
    FUZZ_CHECK(i18nuni_StrLenByKey(handle, keys.back().data(), &length) == UNIRC_OK);
    fuzz::GuardedOutput<unichar> out(small);
    const int32_t looked_up = i18nuni_LookupByKey(handle, keys.back().data(), out.data(), small);
    FUZZ_CHECK(out.intact());
    FUZZ_CHECK(looked_up == (int64_t{length} < small ? UNIRC_OK : UNIRC_BUFFER_TOO_SMALL));
  }
  FUZZ_CHECK(keys.size() <= image.header.key_count);
  FUZZ_CHECK((i18nuni_GetLastKey(handle, &record) == UNIRC_OK) == !keys.empty());
  return keys;
}

// Adds, replaces and removes keys and a section; the close writes the file back.
void edit(i18nuni_Handle* handle, const std::vector<std::vector<unichar>>& keys) {
  const unichar added[] = {'f', 'u', 'z', 'z', 0};
  const unichar section[] = {'s', 0};
  const int32_t add = i18nuni_AddKey(handle, added, added);
  FUZZ_CHECK(add == UNIRC_OK || add == UNIRC_KEY_EXISTS || add == UNIRC_NO_ROOM);
  if (!keys.empty()) {
    // A loaded key may be longer than an edit stores.
    const int32_t updated = i18nuni_UpdateKey(handle, keys.front().data(), added);
    FUZZ_CHECK(updated == UNIRC_OK || updated == UNIRC_NO_ROOM || updated == UNIRC_BAD_KEY);
    FUZZ_CHECK(i18nuni_DeleteKey(handle, keys.back().data()) == UNIRC_OK);
  }
  const int32_t in_section = i18nuni_AddKeyBySection(handle, section, added, added);
  FUZZ_CHECK(in_section == UNIRC_OK || in_section == UNIRC_KEY_EXISTS ||
             in_section == UNIRC_NO_ROOM);
  // A refused add made no section, unless the file had one of that name.
  const int32_t deleted = i18nuni_DeleteSection(handle, section);
  FUZZ_CHECK(deleted == UNIRC_OK || (in_section == UNIRC_NO_ROOM && deleted == UNIRC_SECTION_NOT_FOUND));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/tvu_fuzz_messages_XXXXXX";
  FUZZ_CHECK(mkdtemp(pattern) != nullptr);
  directory = pattern;
  atexit(remove_directory);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  const bool write_back = input.flag();
  const int32_t small = input.output_size(16, 70000);
  const std::vector<char> file = input.rest<char>();
  FILE* out = std::fopen((directory + "/fuzzed.lcu").c_str(), "wb");
  FUZZ_CHECK(out != nullptr);
  FUZZ_CHECK(std::fwrite(file.data(), 1, file.size(), out) == file.size());
  FUZZ_CHECK(std::fclose(out) == 0);

  i18nuni_Handle* handle = get_handle();
  const int32_t opened = i18nuni_FileOpen(handle, I18NUNI_MODE_READ);
  FUZZ_CHECK(opened == UNIRC_OK || opened == UNIRC_BAD_FILE_FORMAT ||
             opened == UNIRC_FILE_TOO_SHORT);
  if (opened == UNIRC_OK) {
    const std::vector<std::vector<unichar>> keys = walk_and_look_up(handle, small);
    FUZZ_CHECK(i18nuni_FileClose(handle) == UNIRC_OK);
    if (write_back) {
      FUZZ_CHECK(i18nuni_FileOpen(handle, I18NUNI_MODE_UPDATE) == UNIRC_OK);
      edit(handle, keys);
      FUZZ_CHECK(i18nuni_FileClose(handle) == UNIRC_OK);
      // What the library wrote, it reads.
      FUZZ_CHECK(i18nuni_FileOpen(handle, I18NUNI_MODE_READ) == UNIRC_OK);
      walk_and_look_up(handle, small);
    }
  }
  FUZZ_CHECK(i18nuni_HandleFree(handle) == UNIRC_OK);
  FUZZ_CHECK(i18nuni_MsgCacheClear() == UNIRC_OK);
  return 0;
}
