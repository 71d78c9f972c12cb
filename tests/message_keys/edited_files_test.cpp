// Files written after edits: their bytes, what a reload of them gives back, the one-call
// lookups on them, and the cursor across a reopen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "messages/message_file_bytes.h"
#include "messages/message_files_fixture.h"
#include "support/environment_guard.h"

namespace {

namespace bytes = message_file_bytes;

// After each test the cache must clear with UNIRC_OK, so a test frees its handles before it ends.
class EditedFiles : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(files_.made()); }
  void TearDown() override { EXPECT_EQ(i18nuni_MsgCacheClear(), UNIRC_OK); }

  // Creates the file, lets `edit` change it and closes; the file's bytes.
  template <class Edit>
  std::vector<uint8_t> create_edited(const std::string& name, Edit edit) {
    i18nuni_Handle* handle = files_.handle(name);
    EXPECT_NE(handle, nullptr);
    // EXPECT_NE does not stop the function, and the ASSERT macros cannot be used in one that
    // returns a value, so a null handle is turned away here with an empty result.
    if (handle == nullptr) return {};
    EXPECT_EQ(i18nuni_FileCreate(handle, 0, "editor"), UNIRC_OK);
    // An ASSERT that fails inside the edit leaves only the lambda; the close and the free below
    // still run, and the handle is not left behind for TearDown.
    edit(handle);
    EXPECT_EQ(i18nuni_FileClose(handle), UNIRC_OK);
    EXPECT_EQ(i18nuni_HandleFree(handle), UNIRC_OK);
    // The bytes are read only after the close, when the edits have reached the file.
    return files_.contents(name);
  }

  MessageFiles files_;
};

// The file from byte 96 on (counts, offsets, settings, blocks, section table, pool): the
// header's times, notice and names before it are FileCreate's.
std::vector<uint8_t> after_names(const std::vector<uint8_t>& file) {
  // A file shorter than 96 bytes comes back whole, because begin() + 96 would lie past its end;
  // the comparison then reports the difference.
  return file.size() < 96 ? file : std::vector<uint8_t>(file.begin() + 96, file.end());
}

TEST_F(EditedFiles, OneKeyGivesTheFileOf904Bytes) {
  const auto file = create_edited("one", [](i18nuni_Handle* handle) {
    ASSERT_EQ(i18nuni_AddKey(handle, units(u"k"), units(u"v")), UNIRC_OK);
  });
  // The expected bytes are built by the test's own description of the format and not by the
  // library's writer, so a mistake in the writer cannot appear on both sides. The leading 0 in a
  // key means that it has no section.
  bytes::File expected;
  expected.keys = {{0, u"k", u"v"}};
  // The size is checked on the whole file, as the comparison below leaves out the first 96 bytes.
  ASSERT_EQ(file.size(), 904u);
  EXPECT_EQ(after_names(file), after_names(expected.bytes()));
}

TEST_F(EditedFiles, KeysAndSectionsAreWrittenAsTheFormatLaysThemOut) {
  const auto file = create_edited("laid out", [](i18nuni_Handle* handle) {
    // A page holds 64 entries, so 65 keys force a second one: keys 0 to 63 fill page 0, key 64
    // takes the first slot of page 1, and the key of "zeta" follows it there.
    for (int i = 0; i < 65; ++i)
      ASSERT_EQ(i18nuni_AddKeyNum(handle, static_cast<uint32_t>(i), units(u"v")), UNIRC_OK);
    // "zeta" is made first, by the key that names it, and gets number 1; "alpha" gets number 2 and
    // holds no key. Numbers follow creation while the table follows names, so the two orders
    // differ here.
    ASSERT_EQ(i18nuni_AddKeyBySection(handle, units(u"zeta"), units(u"k"), units(u"in zeta")),
              UNIRC_OK);
    ASSERT_EQ(i18nuni_AddSection(handle, units(u"alpha")), UNIRC_OK);
  });
  bytes::File expected;
  unichar digits[9];
  for (uint32_t i = 0; i < 65; ++i) {
    // The key text comes from the library's own conversion, so this test depends on AddKeyNum
    // storing that same form and not on how the digits look.
    ASSERT_EQ(i18nuni_ConvertKeyNumToStr(i, digits, 9), UNIRC_OK);
    expected.keys.push_back({0, u16(digits), u"v"});
  }
  expected.keys.push_back({1, u"k", u"in zeta"});
  expected.sections = {{2, u"alpha"}, {1, u"zeta"}};  // in name order
  EXPECT_EQ(after_names(file), after_names(expected.bytes()));
}

// Everything a reader can see of a file: every key of every section choice by iteration,
// and each of them by lookup.
std::vector<std::string> seen(i18nuni_Handle* handle, const std::vector<std::u16string>& sections) {
  std::vector<std::string> lines;
  unichar key[600], value[9000];
  const auto walk = [&](const char16_t* section) {
    // The sizes 600 and 9000 are the lengths of the key and value buffers in units and must change
    // with them. The filter is on only when a section is given.
    i18nuni_KeyIteration record{section != nullptr ? units(section) : nullptr, key, value, 0,
                                600, 9000, section != nullptr, 0, 0};
    // Any code other than UNIRC_OK ends the walk without a trace, so an error shows up only as
    // missing lines; the count checked by the caller guards against that.
    for (int32_t r = i18nuni_GetFirstKey(handle, &record); r == UNIRC_OK;
         r = i18nuni_GetNextKey(handle, &record)) {
      unichar looked_up[9000];
      // Without a section the lookup searches all sections, so it may find another entry than the
      // one the walk stands on when two sections share a key. Walked and looked-up values are
      // therefore both put in the line.
      const int32_t found =
          section != nullptr
              ? i18nuni_LookupBySection(handle, units(section), key, looked_up, 9000)
              : i18nuni_LookupByKey(handle, key, looked_up, 9000);
      lines.push_back((section != nullptr ? narrow(units(section)) : std::string("*")) + " " +
                      narrow(key) + "=" + narrow(value) + " " + std::to_string(found) + " " +
                      narrow(looked_up));
    }
  };
  walk(nullptr);
  for (const auto& section : sections) walk(section.c_str());
  return lines;
}

// "gone" is deleted during the edits but stays in the list, so that both walks also show that it
// yields nothing.
TEST_F(EditedFiles, AReloadShowsWhatTheWriterSaw) {
  const std::vector<std::u16string> sections = {u"errors", u"renamed", u"gone", u"warnings"};
  std::vector<std::string> before;
  create_edited("round", [&](i18nuni_Handle* handle) {
    for (int i = 0; i < 80; ++i)
      ASSERT_EQ(i18nuni_AddKey(handle, units(u"key" + u16(std::to_string(i))), units(u"v")),
                UNIRC_OK);
    // "key3" now exists with and without a section. The deletes below include "key3" and must take
    // the one without a section, leaving "e3" to be counted in both kinds of walk.
    ASSERT_EQ(i18nuni_AddKeyBySection(handle, units(u"errors"), units(u"key3"), units(u"e3")),
              UNIRC_OK);
    ASSERT_EQ(i18nuni_AddKeyBySection(handle, units(u"warnings"), units(u"w"), units(u"w1")),
              UNIRC_OK);
    ASSERT_EQ(i18nuni_AddKeyBySection(handle, units(u"gone"), units(u"g"), units(u"g")),
              UNIRC_OK);
    ASSERT_EQ(i18nuni_AddKeyBySection(handle, units(u"old"), units(u"o"), units(u"o")),
              UNIRC_OK);
    ASSERT_EQ(i18nuni_UpdateSection(handle, units(u"old"), units(u"renamed")), UNIRC_OK);
    ASSERT_EQ(i18nuni_DeleteSection(handle, units(u"gone")), UNIRC_OK);
    for (int i = 0; i < 80; i += 3)
      ASSERT_EQ(i18nuni_DeleteKey(handle, units(u"key" + u16(std::to_string(i)))), UNIRC_OK);
    // 5 is not a multiple of 3, so this key outlived the deletes and can be updated.
    ASSERT_EQ(i18nuni_UpdateKey(handle, units(u"key5"), units(u"five")), UNIRC_OK);
    ASSERT_EQ(i18nuni_AddKeyNum(handle, 0x1A, units(u"\u65E5\u672C\u00E9")), UNIRC_OK);
    // The view is taken while the writing handle is still open, so it shows the edited image and
    // not the file.
    before = seen(handle, sections);
  });
  ASSERT_EQ(i18nuni_MsgCacheClear(), UNIRC_OK);  // the reader loads the file anew
  i18nuni_Handle* reader = files_.handle("round");
  ASSERT_EQ(i18nuni_FileOpen(reader, I18NUNI_MODE_READ), UNIRC_OK);
  EXPECT_EQ(seen(reader, sections), before);
  // 80 keys less the 27 multiples of 3 from 0 to 78, plus the numbered key, plus the three keys
  // left in sections, which are seen once without a filter and once more under their section: 53 +
  // 1 + 3 + 3 = 60. Equal but empty views would fail here.
  EXPECT_EQ(before.size(), 80u - 27 + 1 + 3 + 3);
  EXPECT_EQ(i18nuni_HandleFree(reader), UNIRC_OK);
}

TEST_F(EditedFiles, TheCursorDoesNotOutliveAnOpen) {
  create_edited("cursor", [](i18nuni_Handle* handle) {
    ASSERT_EQ(i18nuni_AddKey(handle, units(u"a"), units(u"1")), UNIRC_OK);
    ASSERT_EQ(i18nuni_AddKey(handle, units(u"b"), units(u"2")), UNIRC_OK);
  });
  ASSERT_EQ(i18nuni_MsgCacheClear(), UNIRC_OK);
  i18nuni_Handle* handle = files_.handle("cursor");
  unichar key[8], value[8];
  i18nuni_KeyIteration record{nullptr, key, value, 0, 8, 8, 0, 0, 0};
  ASSERT_EQ(i18nuni_FileOpen(handle, I18NUNI_MODE_READ), UNIRC_OK);
  // This puts the cursor on "a" and leaves "b" ahead, so the "no more keys" expected below can
  // come only from the cursor having been emptied.
  ASSERT_EQ(i18nuni_GetFirstKey(handle, &record), UNIRC_OK);
  ASSERT_EQ(i18nuni_FileClose(handle), UNIRC_OK);
  // Reopened, the image is loaded again: the old cursor would point into released pages.
  ASSERT_EQ(i18nuni_FileOpen(handle, I18NUNI_MODE_UPDATE), UNIRC_OK);
  EXPECT_EQ(i18nuni_GetNextKey(handle, &record), UNIRC_NO_MORE_KEYS);
  EXPECT_EQ(i18nuni_HandleFree(handle), UNIRC_OK);
}

// A loaded key may hold a NUL before its stored length ends; compared as unistrcmp compares
// strings, it is the text before that NUL, for the walk and the key index alike.
TEST_F(EditedFiles, AKeyHoldingANulIsTheStringBeforeIt) {
  using namespace std::string_literals;
  bytes::File file;
  // The s suffix keeps all five units of the first key; a plain literal would end at the NUL.
  // "abc" shares the first two units and must still be told apart from "ab".
  file.keys = {{0, u"ab\0cd"s, u"first"}, {0, u"abc", u"second"}};
  // The file is written directly because AddKey takes no length and so cannot be handed a key with
  // a NUL inside.
  files_.write("held_nul", file.bytes());  // "nul" names the null device on Windows
  i18nuni_Handle* handle = files_.handle("held_nul");
  ASSERT_EQ(i18nuni_FileOpen(handle, I18NUNI_MODE_UPDATE), UNIRC_OK);
  unichar value[16];
  ASSERT_EQ(i18nuni_LookupByKey(handle, units(u"ab"), value, 16), UNIRC_OK);
  EXPECT_EQ(u16(value), u"first");
  EXPECT_EQ(i18nuni_LookupByKey(handle, units(u"abc"), value, 16), UNIRC_OK);
  EXPECT_EQ(u16(value), u"second");
  // The duplicate check has to see the stored key as "ab" too, or a second entry with the same
  // visible name would come into being.
  EXPECT_EQ(i18nuni_AddKey(handle, units(u"ab"), units(u"x")), UNIRC_KEY_EXISTS);
  ASSERT_EQ(i18nuni_DeleteKey(handle, units(u"ab")), UNIRC_OK);
  EXPECT_EQ(i18nuni_LookupByKey(handle, units(u"ab"), value, 16), UNIRC_KEY_NOT_FOUND);
  EXPECT_EQ(i18nuni_HandleFree(handle), UNIRC_OK);
}

TEST(OneCallLookups, GetOpenReadCloseAndFreeAHandleOnAFileOfTheTree) {
  ScratchDirectory root("tvu_immed");
  ASSERT_TRUE(root.made());
  EnvironmentGuard guard;
  // The variable must name the scratch directory before HandleGet, as the one-call lookups below
  // find the same tree through it.
  EnvironmentGuard::set("TALVEKTEST", root.path().string());
  i18nuni_Request request;
  i18nuni_RequestSetDefaults(&request);
  i18nuni_Handle* handle = nullptr;
  ASSERT_EQ(i18nuni_HandleGet(units(u"eng"), units(u"win32"), units(u"db"), &request, &handle),
            UNIRC_OK);
  ASSERT_EQ(i18nuni_FileCreate(handle, 0, nullptr), UNIRC_OK);
  ASSERT_EQ(i18nuni_AddKey(handle, units(u"open"), units(u"Cannot open %1")), UNIRC_OK);
  ASSERT_EQ(i18nuni_AddKeyNum(handle, 42, units(u"forty-two")), UNIRC_OK);
  // "open" exists twice, with and without a section, so the lookups by key and by section must
  // return different texts.
  ASSERT_EQ(i18nuni_AddKeyBySection(handle, units(u"sql"), units(u"open"), units(u"in sql")),
            UNIRC_OK);
  ASSERT_EQ(i18nuni_HandleFree(handle), UNIRC_OK);  // closes, writes the file

  struct Case {
    const char* what;
    // The lookup receives the buffer and its size, which lets the small-buffer case ignore the
    // real size and claim 5 units for a text that needs 15 with its NUL.
    std::function<int32_t(unichar*, int32_t)> lookup;
    int32_t expected;
    std::u16string value;
  };
  const unichar* eng = units(u"eng");
  const unichar* win32 = units(u"win32");
  const unichar* db = units(u"db");
  const Case cases[] = {
      {"by key", [&](unichar* b, int32_t n) { return i18nuni_LookupByKeyImmed(eng, win32, db, units(u"open"), b, n); },
       UNIRC_OK, u"Cannot open %1"},
      {"by key number", [&](unichar* b, int32_t n) { return i18nuni_LookupByKeyNumImmed(eng, win32, db, 42, b, n); },
       UNIRC_OK, u"forty-two"},
      {"by section", [&](unichar* b, int32_t n) {
         return i18nuni_LookupBySectionImmed(eng, win32, db, units(u"sql"), units(u"open"), b, n);
       }, UNIRC_OK, u"in sql"},
      {"levels as the tree cuts them", [&](unichar* b, int32_t n) {
         // Level names in another letter case must lead to the same file.
         return i18nuni_LookupByKeyImmed(units(u"ENG"), units(u"Win32"), db, units(u"open"), b, n);
       }, UNIRC_OK, u"Cannot open %1"},
      {"missing key", [&](unichar* b, int32_t n) { return i18nuni_LookupByKeyImmed(eng, win32, db, units(u"x"), b, n); },
       UNIRC_KEY_NOT_FOUND, u""},
      {"small buffer", [&](unichar* b, int32_t) { return i18nuni_LookupByKeyImmed(eng, win32, db, units(u"open"), b, 5); },
       UNIRC_BUFFER_TOO_SMALL, u""},
      {"missing file", [&](unichar* b, int32_t n) { return i18nuni_LookupByKeyImmed(eng, win32, units(u"none"), units(u"open"), b, n); },
       UNIRC_CANNOT_READ_FILE, u""},
      {"null file name", [&](unichar* b, int32_t n) { return i18nuni_LookupByKeyImmed(eng, win32, nullptr, units(u"open"), b, n); },
       UNIRC_BAD_FILE_NAME, u""},
  };
  for (const Case& c : cases) {
    // The buffer starts zeroed, so an empty text after a failing lookup shows that no text was
    // left in it.
    unichar buffer[32] = {};
    EXPECT_EQ(c.lookup(buffer, 32), c.expected) << c.what;
    EXPECT_EQ(u16(buffer), c.value) << c.what;
  }
  // Each call gave its handle back.
  EXPECT_EQ(i18nuni_MsgCacheClear(), UNIRC_OK);
}

}  // namespace
