// Open modes and their counts: readers share one image and read the file once, a writer has
// the file alone, a close writes back only what changed and only when the request allows it,
// and FileCreate replaces a file only when asked to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages/one_key_file_test.h"

namespace {

namespace bytes = message_file_bytes;

class OpenModes : public OneKeyFileTest {
 protected:
  uint32_t module_id_on_disk(const std::string& name) const {
    return bytes::get32(files_.contents(name), bytes::module_id_at);
  }
};

TEST_F(OpenModes, ReadersShareOneImageAndReadTheFileOnce) {
  i18nuni_Handle* first = files_.handle("shared");
  i18nuni_Handle* second = files_.handle("shared");
  ASSERT_EQ(first->entry, second->entry);
  EXPECT_EQ(first->entry->reference_count, 2);
  ASSERT_EQ(i18nuni_FileOpen(first, I18NUNI_MODE_READ), UNIRC_OK);
  const tvu::messages::KeyPage* pages = image_of(first).pages;
  // The file gone, the second reader still opens: the loaded image is shared, not read again.
  std::filesystem::remove(files_.path("shared"));
  ASSERT_EQ(i18nuni_FileOpen(second, I18NUNI_MODE_READ), UNIRC_OK);
  EXPECT_EQ(image_of(second).pages, pages);
  EXPECT_EQ(first->entry->reader_count, 2u);
  EXPECT_EQ(i18nuni_FileClose(first), UNIRC_OK);
  EXPECT_EQ(i18nuni_FileClose(second), UNIRC_OK);
  EXPECT_EQ(first->entry->reader_count, 0u);
  // With no reader left, the next open reads the file again, and it is gone.
  EXPECT_EQ(i18nuni_FileOpen(first, I18NUNI_MODE_READ), UNIRC_CANNOT_READ_FILE);
  EXPECT_EQ(i18nuni_HandleFree(first), UNIRC_OK);
  EXPECT_EQ(i18nuni_HandleFree(second), UNIRC_OK);
}

// What an open finds while another handle of the file is open.
struct Exclusion {
  int32_t held;   // the mode the first handle holds
  int32_t asked;  // the mode the second asks
  int32_t code;
};

constexpr Exclusion exclusions[] = {
    {I18NUNI_MODE_READ, I18NUNI_MODE_READ, UNIRC_OK},
    {I18NUNI_MODE_READ, I18NUNI_MODE_UPDATE, UNIRC_NOT_OPEN},
    {I18NUNI_MODE_READ, I18NUNI_MODE_CREATE, UNIRC_NOT_OPEN},
    {I18NUNI_MODE_UPDATE, I18NUNI_MODE_READ, UNIRC_NOT_OPEN},
    {I18NUNI_MODE_UPDATE, I18NUNI_MODE_UPDATE, UNIRC_NOT_OPEN},
    {I18NUNI_MODE_UPDATE, I18NUNI_MODE_CREATE, UNIRC_NOT_OPEN},
    {I18NUNI_MODE_CREATE, I18NUNI_MODE_READ, UNIRC_NOT_OPEN},
    {I18NUNI_MODE_CREATE, I18NUNI_MODE_UPDATE, UNIRC_NOT_OPEN},
    {I18NUNI_MODE_UPDATE, I18NUNI_MODE_PROBE, UNIRC_FILE_EXISTS},
};

TEST_F(OpenModes, AWriterHasTheFileAloneAndReadersAdmitNoWriter) {
  for (const Exclusion& e : exclusions) {
    SCOPED_TRACE(testing::Message() << e.held << " then " << e.asked);
    files_.write("shared", one_key_file().bytes());
    i18nuni_Handle* first = files_.handle("shared");
    i18nuni_Handle* second = files_.handle("shared");
    ASSERT_EQ(i18nuni_FileOpen(first, e.held), UNIRC_OK);
    const std::vector<uint8_t> before = files_.contents("shared");
    EXPECT_EQ(i18nuni_FileOpen(second, e.asked), e.code);
    EXPECT_EQ(second->open, e.code == UNIRC_OK ? 1 : 0);
    if (e.code != UNIRC_OK) {
      EXPECT_EQ(files_.contents("shared"), before);  // a refused create cut nothing
    }
    EXPECT_EQ(i18nuni_FileClose(second), UNIRC_OK);
    EXPECT_EQ(i18nuni_FileClose(first), UNIRC_OK);
    // Both closed, the file admits any mode again.
    EXPECT_EQ(first->entry->reader_count + first->entry->writer_count, 0u);
    EXPECT_EQ(i18nuni_FileOpen(second, I18NUNI_MODE_UPDATE), UNIRC_OK);
    EXPECT_EQ(i18nuni_HandleFree(second), UNIRC_OK);
    EXPECT_EQ(i18nuni_HandleFree(first), UNIRC_OK);
  }
}

TEST_F(OpenModes, ThreeHandlesReadTwoAndTheThirdUpdatesOnlyAfterBothClosed) {
  i18nuni_Handle* handles[3] = {files_.handle("shared"), files_.handle("shared"),
                                files_.handle("shared")};
  ASSERT_EQ(i18nuni_FileOpen(handles[0], I18NUNI_MODE_READ), UNIRC_OK);
  ASSERT_EQ(i18nuni_FileOpen(handles[1], I18NUNI_MODE_READ), UNIRC_OK);
  EXPECT_EQ(i18nuni_FileOpen(handles[2], I18NUNI_MODE_UPDATE), UNIRC_NOT_OPEN);
  EXPECT_EQ(i18nuni_FileClose(handles[0]), UNIRC_OK);
  EXPECT_EQ(i18nuni_FileOpen(handles[2], I18NUNI_MODE_UPDATE), UNIRC_NOT_OPEN);
  EXPECT_EQ(i18nuni_FileClose(handles[1]), UNIRC_OK);
  EXPECT_EQ(i18nuni_FileOpen(handles[2], I18NUNI_MODE_UPDATE), UNIRC_OK);
  for (i18nuni_Handle* handle : handles) EXPECT_EQ(i18nuni_HandleFree(handle), UNIRC_OK);
}

// When a close rewrites the file: only after a change, and only when the request allows it.
struct CloseCase {
  const char* name;
  uint32_t write_back;
  bool change;
  bool rewritten;
};

constexpr CloseCase close_cases[] = {
    {"unchanged", 1, false, false},
    {"changed", 1, true, true},
    {"changed with write-back off", 0, true, false},
    {"unchanged with write-back off", 0, false, false},
};

TEST_F(OpenModes, ACloseRewritesOnlyAChangedFileWhoseRequestAllowsIt) {
  for (const CloseCase& c : close_cases) {
    SCOPED_TRACE(c.name);
    files_.write("shared", one_key_file().bytes());
    const uint64_t inode = files_.inode("shared");
    i18nuni_Handle* handle = files_.handle("shared", c.write_back);
    ASSERT_EQ(i18nuni_FileOpen(handle, I18NUNI_MODE_UPDATE), UNIRC_OK);
    if (c.change) {
      ASSERT_EQ(i18nuni_SetModuleId(handle, 42), UNIRC_OK);
    }
    EXPECT_EQ(handle->entry->modified, c.change ? 1u : 0u);
    EXPECT_EQ(i18nuni_FileClose(handle), UNIRC_OK);
    EXPECT_EQ(files_.inode("shared") != inode, c.rewritten);
    EXPECT_EQ(module_id_on_disk("shared"), c.rewritten ? 42u : 0u);
    EXPECT_EQ(files_.listing().size(), 1u);  // no temporary file left beside it
    EXPECT_EQ(i18nuni_HandleFree(handle), UNIRC_OK);
    EXPECT_EQ(i18nuni_MsgCacheClear(), UNIRC_OK);
  }
}

TEST_F(OpenModes, FileCreateReplacesAnExistingFileOnlyWhenAllowed) {
  const std::vector<uint8_t> original = files_.contents("shared");
  i18nuni_Handle* handle = files_.handle("shared");
  EXPECT_EQ(i18nuni_FileCreate(handle, 0, "me"), UNIRC_FILE_EXISTS);
  EXPECT_EQ(handle->open, 0);
  EXPECT_EQ(files_.contents("shared"), original);
  // Allowed, the file is cut to nothing at once and written at the close.
  EXPECT_EQ(i18nuni_FileCreate(handle, 1, "me"), UNIRC_OK);
  EXPECT_EQ(handle->open, 1);
  EXPECT_EQ(handle->entry->open_mode, I18NUNI_MODE_CREATE);
  EXPECT_TRUE(files_.contents("shared").empty());
  EXPECT_EQ(image_of(handle).pages, nullptr);  // the loaded key is gone from the image too
  EXPECT_EQ(image_of(handle).header.key_count, 0);
  // Open for writing, a second create with overwrite is accepted and changes nothing.
  EXPECT_EQ(i18nuni_FileCreate(handle, 1, "other"), UNIRC_OK);
  EXPECT_EQ(i18nuni_FileCreate(handle, 0, "other"), UNIRC_FILE_EXISTS);
  EXPECT_EQ(i18nuni_FileClose(handle), UNIRC_OK);
  EXPECT_EQ(files_.contents("shared").size(), bytes::header_size);
  // Open for reading, a create is refused.
  ASSERT_EQ(i18nuni_FileOpen(handle, I18NUNI_MODE_READ), UNIRC_OK);
  EXPECT_EQ(i18nuni_FileCreate(handle, 1, "me"), UNIRC_FILE_EXISTS);
  EXPECT_EQ(i18nuni_HandleFree(handle), UNIRC_OK);
}

TEST_F(OpenModes, FileCreateMakesAMissingFileAndWithWriteBackOffLeavesItEmpty) {
  for (uint32_t write_back : {1u, 0u}) {
    const std::string name = "new" + std::to_string(write_back);
    i18nuni_Handle* handle = files_.handle(name, write_back);
    EXPECT_EQ(i18nuni_FileCreate(handle, 0, "me"), UNIRC_OK);
    EXPECT_TRUE(files_.exists(name));
    EXPECT_EQ(i18nuni_FileClose(handle), UNIRC_OK);
    EXPECT_EQ(files_.contents(name).size(), write_back != 0 ? bytes::header_size : 0u);
    EXPECT_EQ(i18nuni_HandleFree(handle), UNIRC_OK);
  }
}

// What stands at the path but cannot be read (here a directory) is not replaced without
// overwrite either; with it, the replacement of a directory fails and leaves it.
TEST_F(OpenModes, FileCreateWithoutOverwriteLeavesWhatCannotBeReadAlone) {
  std::filesystem::create_directory(files_.path("folder"));
  std::ofstream(files_.directory() / "folder.lcu" / "inside") << "kept";
  i18nuni_Handle* handle = files_.handle("folder");
  EXPECT_EQ(i18nuni_FileOpen(handle, I18NUNI_MODE_PROBE), UNIRC_CANNOT_READ_FILE);
  EXPECT_EQ(i18nuni_FileCreate(handle, 0, "me"), UNIRC_FILE_EXISTS);
  EXPECT_EQ(i18nuni_FileCreate(handle, 1, "me"), UNIRC_CANNOT_CREATE);
  EXPECT_EQ(handle->open, 0);
  EXPECT_TRUE(std::filesystem::is_directory(files_.path("folder")));
  EXPECT_TRUE(std::filesystem::exists(files_.directory() / "folder.lcu" / "inside"));
  EXPECT_EQ(files_.listing().size(), 2u);
  EXPECT_EQ(i18nuni_HandleFree(handle), UNIRC_OK);
}

TEST_F(OpenModes, ProbeTellsWhetherTheFileCanBeReadAndLeavesTheHandleClosed) {
  i18nuni_Handle* present = files_.handle("shared");
  i18nuni_Handle* missing = files_.handle("missing");
  EXPECT_EQ(i18nuni_FileOpen(present, I18NUNI_MODE_PROBE), UNIRC_FILE_EXISTS);
  EXPECT_EQ(i18nuni_FileOpen(missing, I18NUNI_MODE_PROBE), UNIRC_CANNOT_READ_FILE);
  EXPECT_EQ(present->open + missing->open, 0);
  EXPECT_EQ(present->entry->open_mode, -1);  // a probe is no open
  EXPECT_EQ(i18nuni_FileOpen(missing, I18NUNI_MODE_READ), UNIRC_CANNOT_READ_FILE);
  EXPECT_EQ(i18nuni_FileOpen(missing, I18NUNI_MODE_UPDATE), UNIRC_CANNOT_READ_FILE);
  EXPECT_EQ(i18nuni_HandleFree(present), UNIRC_OK);
  EXPECT_EQ(i18nuni_HandleFree(missing), UNIRC_OK);
}

TEST_F(OpenModes, BadCallsGetTheirCodesAndChangeNothing) {
  i18nuni_Handle* handle = files_.handle("shared");
  i18nuni_Handle orphan{};  // a handle without entry
  for (int32_t mode : {I18NUNI_MODE_READ, I18NUNI_MODE_UPDATE, 4, -1}) {
    EXPECT_EQ(i18nuni_FileOpen(nullptr, mode), UNIRC_BAD_HANDLE);
    EXPECT_EQ(i18nuni_FileOpen(&orphan, mode), UNIRC_BAD_HANDLE);
  }
  EXPECT_EQ(i18nuni_FileOpen(handle, 4), UNIRC_BAD_MODE);
  EXPECT_EQ(i18nuni_FileOpen(handle, -1), UNIRC_BAD_MODE);
  EXPECT_EQ(handle->open, 0);
  EXPECT_EQ(i18nuni_FileClose(handle), UNIRC_OK);  // not open: nothing to do
  EXPECT_EQ(i18nuni_FileClose(nullptr), UNIRC_BAD_HANDLE);
  EXPECT_EQ(i18nuni_FileClose(&orphan), UNIRC_BAD_HANDLE);
  EXPECT_EQ(i18nuni_FileCreate(nullptr, 1, "x"), UNIRC_BAD_HANDLE);
  EXPECT_EQ(i18nuni_FileCreate(&orphan, 1, "x"), UNIRC_BAD_HANDLE);
  ASSERT_EQ(i18nuni_FileOpen(handle, I18NUNI_MODE_READ), UNIRC_OK);
  EXPECT_EQ(i18nuni_FileOpen(handle, I18NUNI_MODE_READ), UNIRC_ALREADY_OPEN);
  EXPECT_EQ(handle->entry->reader_count, 1u);
  EXPECT_EQ(i18nuni_HandleFree(handle), UNIRC_OK);
}

// The settings: refused on a closed handle, read-only while the file is open for reading,
// stored and marked changed otherwise, and written back.
TEST_F(OpenModes, HeaderSettingsFollowTheOpenMode) {
  i18nuni_Handle* handle = files_.handle("shared");
  for (const HeaderSetting& setting : header_settings) {
    SCOPED_TRACE(setting.name);
    // A value that fills the field.
    const uint32_t value = setting.width == 2 ? 0xFEDC : 0xFEDCBA98;
    uint32_t word = 0;
    EXPECT_EQ(setting.get(nullptr, &word), UNIRC_BAD_HANDLE);
    EXPECT_EQ(setting.get(handle, &word), UNIRC_NOT_OPEN);
    if (setting.set != nullptr) {
      EXPECT_EQ(setting.set(nullptr, value), UNIRC_BAD_HANDLE);
      EXPECT_EQ(setting.set(handle, value), UNIRC_NOT_OPEN);
    }
    ASSERT_EQ(i18nuni_FileOpen(handle, I18NUNI_MODE_READ), UNIRC_OK);
    EXPECT_EQ(setting.get(handle, nullptr), UNIRC_BAD_VALUE);
    if (setting.set == nullptr) {
      EXPECT_EQ(setting.get(handle, &word), UNIRC_OK);
      EXPECT_EQ(word, 1u);
      EXPECT_EQ(i18nuni_FileClose(handle), UNIRC_OK);
      continue;
    }
    EXPECT_EQ(setting.set(handle, value), UNIRC_CANNOT_WRITE_FILE);
    EXPECT_EQ(handle->entry->modified, 0u);
    EXPECT_EQ(i18nuni_FileClose(handle), UNIRC_OK);

    ASSERT_EQ(i18nuni_FileOpen(handle, I18NUNI_MODE_UPDATE), UNIRC_OK);
    EXPECT_EQ(setting.set(handle, value), UNIRC_OK);
    EXPECT_EQ(handle->entry->modified, 1u);
    EXPECT_EQ(i18nuni_FileClose(handle), UNIRC_OK);
    const std::vector<uint8_t> file = files_.contents("shared");
    EXPECT_EQ(setting.width == 2 ? bytes::get16(file, setting.offset)
                                 : bytes::get32(file, setting.offset),
              value);
    ASSERT_EQ(i18nuni_FileOpen(handle, I18NUNI_MODE_READ), UNIRC_OK);
    EXPECT_EQ(setting.get(handle, &word), UNIRC_OK);
    EXPECT_EQ(word, value);
    EXPECT_EQ(i18nuni_FileClose(handle), UNIRC_OK);
  }
  EXPECT_EQ(i18nuni_HandleFree(handle), UNIRC_OK);
}

// The iteration cursor never outlives an open.
TEST_F(OpenModes, OpeningAndClosingClearTheCursor) {
  i18nuni_Handle* handle = files_.handle("shared");
  tvu::messages::KeyPage stale{};
  for (int32_t mode : {I18NUNI_MODE_READ, I18NUNI_MODE_UPDATE}) {
    handle->cursor_page = &stale;
    handle->cursor_entry = &stale.entries[3];
    ASSERT_EQ(i18nuni_FileOpen(handle, mode), UNIRC_OK);
    EXPECT_EQ(handle->cursor_page, nullptr);
    EXPECT_EQ(handle->cursor_entry, nullptr);
    handle->cursor_page = image_of(handle).pages;
    handle->cursor_entry = &image_of(handle).pages->entries[0];
    EXPECT_EQ(i18nuni_FileClose(handle), UNIRC_OK);
    EXPECT_EQ(handle->cursor_page, nullptr);
    EXPECT_EQ(handle->cursor_entry, nullptr);
  }
  EXPECT_EQ(i18nuni_HandleFree(handle), UNIRC_OK);
}

}  // namespace
