// Compiling sources into message files and dumping them back, through the shared library:
// source, compile, dump, compile gives the same bytes; the files hold what the sources say;
// sources the library refuses give their line and leave the output alone.
#include "message_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/scratch_directory.h"
#include "support/utf16_strings.h"

namespace {

using namespace tvu::msg_compiler;

// Binary mode keeps newline translation from changing the bytes. A file that cannot be opened
// gives an empty vector, so two missing files would compare equal; callers first assert that the
// compile succeeded.
std::vector<uint8_t> contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// GoogleTest builds a new fixture for each test, so each has its own scratch directory. Tests pass
// bare file names, which path() places in that directory, and go through compile() and dump() or
// call the library directly on the same files.
class MessageFiles : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
  // directory.
  void SetUp() override { ASSERT_TRUE(scratch_.made()); }
  // The message cache outlives a fixture, so it is cleared here, before the scratch directory
  // member is destroyed.
  void TearDown() override { i18nuni_MsgCacheClear(); }

  std::string path(const std::string& name) const { return (scratch_.path() / name).string(); }

  // Parses and compiles the text into NAME.lcu; the error, empty on success.
  std::string compile(const std::string& text, const std::string& name) const {
    MessageSource source;
    std::string error;
    if (!parse_message_source(text, source, error)) return error;
    if (!compile_message_source(source, path(name), error)) return error;
    return {};
  }
  // EXPECT is used because the ASSERT macros return without a value, which a function returning a
  // string does not allow. After a failed dump the test is marked failed and whatever the source
  // holds is still formatted.
  std::string dump(const std::string& name) const {
    MessageSource source;
    std::string error;
    EXPECT_TRUE(dump_message_file(path(name), source, error)) << error;
    return format_message_source(source);
  }

  ScratchDirectory scratch_{"tvu_msg_compiler"};
};

// Sources whose files must come back through a dump: sections made before their keys,
// reopened, left empty, the same key with the same value in several sections, numbered keys,
// settings, every kind of escape.
const char* const round_trip_sources[] = {
    "k = v\n",
    "",
    "@owner TALVEK\n@module-id 1200\n@store-type 2\n@list-separator ;\n@escape ^\n"
    "top = a\\lb\n[s]\nk = 1\n",
    "title = none\n[b]\n[a]\ntitle = Error\n[b]\ntitle = Error\n[c]\n[]\nafter = x\n",
    "plain = 0\n[z]\n[y]\n[x]\nk = in x\n[z]\nk = in z\n[w]\n",
    "00000101 = Cannot connect to %1.\n00000102 = Login failed.\n[sql]\n00000101 = other\n",
    "\\ lead = trail\\ \n\\[x = \\#y\ntabs = a\\tb\\nc\\r\nuni = \\u00E9\\uD83D\\uDE00\\uD800\n"
    "a\\=b = = c\n",
};

TEST_F(MessageFiles, SourceCompileDumpCompileGivesTheSameBytes) {
  int n = 0;
  for (const char* text : round_trip_sources) {
    // Both names get the same number: the first declarator reads n and the second reads it before
    // raising it, giving first0 and again0, then first1 and again1.
    const std::string first = "first" + std::to_string(n), again = "again" + std::to_string(n++);
    ASSERT_EQ(compile(text, first + ".lcu"), "") << text;
    const std::string dumped = dump(first + ".lcu");
    ASSERT_EQ(compile(dumped, again + ".lcu"), "") << dumped;
    EXPECT_EQ(contents(path(first + ".lcu")), contents(path(again + ".lcu"))) << text << "\n--\n"
                                                                             << dumped;
    // The text must be stable too: dumping the recompiled file gives exactly the text it was
    // compiled from.
    EXPECT_EQ(dump(again + ".lcu"), dumped);
  }
}

TEST_F(MessageFiles, TheFileHoldsWhatTheSourceSays) {
  ASSERT_EQ(compile("@owner me\n@module-id 7\n@list-separator ;\n@created 12\n@modified 34\n"
                    "top = T\n[sql]\ncolumns = a\\lb\n00000101 = Cannot open %1.\n",
                    "says.lcu"),
            "");
  const std::vector<uint8_t> bytes = contents(path("says.lcu"));
  // The checks below index up to byte 64 and beyond, so a shorter file has to end the test here.
  ASSERT_GE(bytes.size(), 128u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "LOCF");
  // Created and modified are stored as big-endian 32-bit numbers at bytes 8 and 12, so 12 becomes
  // 0, 0, 0, 12.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 8, bytes.begin() + 16),
            (std::vector<uint8_t>{0, 0, 0, 12, 0, 0, 0, 34}));
  // The owner is read from byte 64 up to its terminating zero.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[64])), "me");

  const std::u16string folder = u16(scratch_.path().string());
  const i18nuni_Request request{1, 0, 2};
  i18nuni_Handle* handle = nullptr;
  // The library takes the folder and the name without its suffix; the handle must then be opened
  // before the lookups.
  ASSERT_EQ(i18nuni_HandleGet(nullptr, units(folder), units(u"says"), &request, &handle), UNIRC_OK);
  ASSERT_EQ(i18nuni_FileOpen(handle, I18NUNI_MODE_READ), UNIRC_OK);
  unichar value[32];
  EXPECT_EQ(i18nuni_LookupByKey(handle, units(u"top"), value, 32), UNIRC_OK);
  EXPECT_EQ(u16(value), u"T");
  EXPECT_EQ(i18nuni_LookupBySection(handle, units(u"sql"), units(u"columns"), value, 32), UNIRC_OK);
  // The source text holds a\lb, where \l stands for the list separator, set to a semicolon above.
  EXPECT_EQ(u16(value), u"a;b");
  // The key 00000101 is read as hexadecimal, so it is found as 0x101, which is 257. The lookup
  // names no section although the key stands under [sql].
  EXPECT_EQ(i18nuni_LookupByKeyNum(handle, 0x101, value, 32), UNIRC_OK);
  EXPECT_EQ(u16(value), u"Cannot open %1.");
  uint32_t module_id = 0;
  EXPECT_EQ(i18nuni_GetModuleId(handle, &module_id), UNIRC_OK);
  EXPECT_EQ(module_id, 7u);
  EXPECT_EQ(i18nuni_HandleFree(handle), UNIRC_OK);
}

TEST_F(MessageFiles, ItemsTheLibraryRefusesGiveTheirLineAndLeaveTheFileAlone) {
  ASSERT_EQ(compile("k = old\n", "kept.lcu"), "");
  const std::vector<uint8_t> before = contents(path("kept.lcu"));
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"k = 1\nj = 2\nk = 3\n",
       "line 3: the key is given twice, or in a section before (a key without a section comes "
       "before the same key in sections)"},
      {"[s]\nk = 1\n[]\nk = 2\n",
       "line 4: the key is given twice, or in a section before (a key without a section comes "
       "before the same key in sections)"},
      {"[s]\nk = 1\n[t]\n[s]\nk = 2\n", "line 5: the key is given twice in this section"},
      {"\n" + std::string(513, 'k') + " = v\n", "line 2: the key is longer than 512 units"},
      {"k = " + std::string(8193, 'v') + "\n", "line 1: the value is longer than 8192 units"},
      {"[" + std::string(513, 's') + "]\n", "line 1: the section name is longer than 512 units"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compile(c.text, "kept.lcu"), c.error);
    // Each case compiles onto the same name, so a refused source that had touched the output would
    // show here as changed bytes.
    EXPECT_EQ(contents(path("kept.lcu")), before);
  }
  // Nothing is left beside the file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch_.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(MessageFiles, AFileTheLibraryWroteDumpsAsItsKeysStandInIt) {
  // Keys taken out of sections, replaced and deleted leave a slot order no source wrote.
  const std::u16string folder = u16(scratch_.path().string());
  const i18nuni_Request request{1, 0, 2};
  i18nuni_Handle* handle = nullptr;
  ASSERT_EQ(i18nuni_HandleGet(nullptr, units(folder), units(u"edited"), &request, &handle),
            UNIRC_OK);
  ASSERT_EQ(i18nuni_FileCreate(handle, 0, "lib"), UNIRC_OK);
  for (const char16_t* key : {u"a", u"b", u"c"})
    ASSERT_EQ(i18nuni_AddKeyBySection(handle, units(u"s"), units(key), units(u"v")), UNIRC_OK);
  ASSERT_EQ(i18nuni_AddSection(handle, units(u"empty")), UNIRC_OK);
  // Updating b without naming a section takes it out of [s], which is why it is dumped above the
  // sections.
  ASSERT_EQ(i18nuni_UpdateKey(handle, units(u"b"), units(u"moved out")), UNIRC_OK);
  ASSERT_EQ(i18nuni_DeleteKeyBySection(handle, units(u"s"), units(u"a")), UNIRC_OK);
  // Deleting a left the first slot free and d takes it, so d is dumped before b although it was
  // added last.
  ASSERT_EQ(i18nuni_AddKey(handle, units(u"d"), units(u"first slot")), UNIRC_OK);
  ASSERT_EQ(i18nuni_HandleFree(handle), UNIRC_OK);
  const std::string dumped = dump("edited.lcu");
  EXPECT_NE(dumped.find("@owner lib\n"), std::string::npos);
  // This skips the settings at the top. If d were missing, find would give npos and substr would
  // throw, failing the test.
  const std::string items = dumped.substr(dumped.find("\nd = "));
  EXPECT_EQ(items, "\nd = first slot\nb = moved out\n\n[s]\nc = v\n\n[empty]\n");
  ASSERT_EQ(compile(dumped, "again.lcu"), "");
  // Only the text is compared with the edited file here, not the bytes.
  EXPECT_EQ(dump("again.lcu"), dumped);
}

TEST_F(MessageFiles, WhatIsNoMessageFileIsNotDumped) {
  // The temporary stream is destroyed at the end of the statement, so the text is flushed and
  // closed before the dump reads it. Its 16 bytes begin with the right four letters but end far
  // too early.
  std::ofstream(path("broken.lcu"), std::ios::binary) << "LOCF but no more";
  MessageSource source;
  std::string error;
  EXPECT_FALSE(dump_message_file(path("broken.lcu"), source, error));
  EXPECT_EQ(error, path("broken.lcu") + ": the file is cut short");
  EXPECT_FALSE(dump_message_file(path("missing.lcu"), source, error));
  EXPECT_EQ(error, path("missing.lcu") + ": cannot read the file");
  // No wrong.txt was ever written, yet the error is about the name, so the suffix is checked
  // before the file is read.
  EXPECT_FALSE(dump_message_file(path("wrong.txt"), source, error));
  EXPECT_EQ(error, path("wrong.txt") + ": a message file is named NAME.lcu");
}

}  // namespace
