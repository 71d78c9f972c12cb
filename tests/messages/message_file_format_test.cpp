// The message file byte for byte: what FileCreate and the write-back write, what a load takes
// into the image, and every way a file can break its own counts, refused before anything of it
// is kept.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "messages/message_file_bytes.h"
#include "messages/message_files_fixture.h"

namespace {

namespace bytes = message_file_bytes;
using tvu::messages::KeyEntry;
using tvu::messages::MessageImage;

// The header of a file made by FileCreate through a location-kind-2 request (inner name
// "user") with the owner given, counts and times 0.
std::vector<uint8_t> created_header(const std::string& owner) {
  // The zero fill matters: put_text copies no terminator, so the NUL after each text, the two
  // times, the counts and the three offsets come from here.
  std::vector<uint8_t> header(bytes::header_size, 0);
  const auto put_text = [&header](size_t at, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) header[at + i] = static_cast<uint8_t>(text[i]);
  };
  put_text(0, "LOCF");
  bytes::put16(header, bytes::version_at, 1);
  bytes::put16(header, bytes::mark_at, 0xFEFF);
  put_text(bytes::notice_at, "TALVEK Unicode message file");
  put_text(bytes::inner_at, "user");
  // Each owner field is 16 bytes wide, so at most 15 letters go in and the last byte stays NUL.
  // "an owner of many letters" becomes "an owner of man" in both fields.
  put_text(bytes::owner_at, owner.substr(0, 15));
  put_text(bytes::owner_again_at, owner.substr(0, 15));
  bytes::put16(header, bytes::separator_at, ',');
  bytes::put16(header, bytes::escape_at, '\\');
  return header;
}

// Checks the two times lie between `before` and now, then sets them to 0 for the comparison.
void take_times(std::vector<uint8_t>& file, uint32_t before, bool creation_set) {
  // Taken after the file was written, so that with `before`, read ahead of the write, it brackets
  // the stamp. Both bounds are inclusive because the times are whole seconds and the test usually
  // runs within one.
  const auto now = static_cast<uint32_t>(std::time(nullptr));
  for (size_t at : {bytes::creation_at, bytes::modification_at}) {
    // After a write-back of a loaded file the creation time is left in place unchecked, so the
    // caller's comparison shows whether it kept the value it was loaded with.
    if (at == bytes::creation_at && !creation_set) continue;
    EXPECT_GE(bytes::get32(file, at), before) << at;
    EXPECT_LE(bytes::get32(file, at), now) << at;
    bytes::put32(file, at, 0);
  }
}

// Gives each test its own scratch directory. The tests free their handles before they end;
// TearDown then expects the cache to clear, and this runs while files_ still exists, since the
// fixture's members are destroyed only afterwards.
class MessageFileFormat : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(files_.made()); }
  void TearDown() override { EXPECT_EQ(i18nuni_MsgCacheClear(), UNIRC_OK); }

  // Creates the file "made" with the owner, lets `fill` change the image, closes, and returns
  // the file with its times checked and set to 0.
  std::vector<uint8_t> create_and_write(const char* owner,
                                        const std::function<void(i18nuni_Handle*)>& fill) {
    // Read before the create, because the creation time checked below must not be earlier than
    // this.
    const auto before = static_cast<uint32_t>(std::time(nullptr));
    i18nuni_Handle* handle = files_.handle("made");
    EXPECT_NE(handle, nullptr);
    // An ASSERT macro returns without a value and so cannot be used in a function that returns a
    // vector; the null handle is reported above and left here by hand.
    if (handle == nullptr) return {};
    EXPECT_EQ(i18nuni_FileCreate(handle, 0, owner), UNIRC_OK);
    EXPECT_TRUE(files_.exists("made"));
    EXPECT_TRUE(files_.contents("made").empty());  // made at once, written at close
    // An ASSERT that fails inside `fill` leaves only that lambda, so the close and the free below
    // still run and the handle is not left open for the next test.
    fill(handle);
    EXPECT_EQ(i18nuni_FileClose(handle), UNIRC_OK);
    EXPECT_EQ(i18nuni_HandleFree(handle), UNIRC_OK);
    std::vector<uint8_t> file = files_.contents("made");
    // Without the size check a file cut short would make take_times read and write past the end of
    // the vector.
    if (file.size() >= bytes::header_size) take_times(file, before, true);
    return file;
  }

  MessageFiles files_;
};

// With no blocks, sections or texts, the counts and the three offsets are all 0, so the
// zero-filled header serves as the whole expected file. The long owner also exercises the cut to
// 15 letters.
TEST_F(MessageFileFormat, AnEmptyFileIsTheHeaderAlone) {
  const std::vector<uint8_t> file = create_and_write("an owner of many letters", [](auto*) {});
  EXPECT_EQ(file, created_header("an owner of many letters"));
}

TEST_F(MessageFileFormat, ANullOwnerLeavesBothOwnerFieldsEmpty) {
  const std::vector<uint8_t> file = create_and_write(nullptr, [](auto*) {});
  EXPECT_EQ(file, created_header(""));
}

TEST_F(MessageFileFormat, OneKeyMakesAFileOf904Bytes) {
  const std::vector<uint8_t> file =
      create_and_write("me", [](i18nuni_Handle* handle) {
        ASSERT_EQ(i18nuni_AddKey(handle, units(u"k"), units(u"v")), UNIRC_OK);
      });
  std::vector<uint8_t> expected = created_header("me");
  // The counts and offsets follow from one block of 64 entries of 12 bytes, 768 in all. Offsets
  // are counted from the end of the header: the section table is empty, so the pool starts at 768
  // too, and its 8 bytes end at 775. The file is 128 + 768 + 8 = 904 bytes.
  bytes::put16(expected, bytes::key_count_at, 1);
  bytes::put16(expected, bytes::block_count_at, 1);
  bytes::put32(expected, bytes::section_table_at, 768);
  bytes::put32(expected, bytes::pool_offset_at, 768);
  bytes::put32(expected, bytes::pool_last_at, 775);
  // Slot 0 holds the key at pool offset 0; slots 1..63 are fresh.
  const std::vector<uint8_t> first = {0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1};
  expected.insert(expected.end(), first.begin(), first.end());
  for (uint8_t slot = 1; slot < 64; ++slot) {
    // A fresh entry carries a fill pattern in its offset and lengths, section 0, its own slot
    // number and in-use 0. The slot has to be right even in unused entries, as a load refuses one
    // past 63.
    const std::vector<uint8_t> fresh = {0xF1, 0xF2, 0xF3, 0xF4, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, slot, 0};
    expected.insert(expected.end(), fresh.begin(), fresh.end());
  }
  // Key and value lie one after the other as big-endian UTF-16, each with a two-byte NUL: four
  // units, 8 bytes.
  const std::vector<uint8_t> pool = {0, 'k', 0, 0, 0, 'v', 0, 0};
  expected.insert(expected.end(), pool.begin(), pool.end());
  ASSERT_EQ(file.size(), 904u);
  EXPECT_EQ(file, expected);
}

// A freed entry keeps its texts in the pool, which only grows; the 65th key opens a second
// block and moves the section table and the pool by 768.
TEST_F(MessageFileFormat, ThePoolKeepsTheTextsOfFreedKeysAndBlocksGrowBy64) {
  std::vector<uint8_t> file = create_and_write("o", [](i18nuni_Handle* handle) {
    // 65 is the smallest number that needs a second block: 64 keys fill the first one exactly.
    for (int i = 0; i < 65; ++i) {
      const std::u16string key = u"key" + u16(std::to_string(i));
      ASSERT_EQ(i18nuni_AddKey(handle, units(key), units(u"v")), UNIRC_OK);
    }
    ASSERT_EQ(i18nuni_DeleteKey(handle, units(u"key0")), UNIRC_OK);
  });
  bytes::File expected_layout;
  // The layout is built with key0 still in it, so that its texts keep their place at the start of
  // the pool and the offsets of the later keys do not move.
  for (int i = 0; i < 65; ++i) expected_layout.keys.push_back({0, u"key" + u16(std::to_string(i)), u"v"});
  std::vector<uint8_t> expected = expected_layout.bytes();
  // Freeing clears just the in-use byte, at offset 11 of the entry; the comparison below demands
  // that its pool offset, lengths and section stay as they were.
  expected[expected_layout.entry_at(0) + 11] = 0;
  // The header counts keys in use, so it drops to 64, while the block count remains 2: an emptied
  // slot does not shrink the blocks.
  bytes::put16(expected, bytes::key_count_at, 64);
  ASSERT_EQ(file.size(), expected.size());
  EXPECT_EQ(bytes::get32(file, bytes::section_table_at), 2u * 768);
  // The header's texts are FileCreate's; the rest is the layout's.
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 96, file.end()),
            std::vector<uint8_t>(expected.begin() + 96, expected.end()));
}

// A file with keys in and out of sections, in the test's own encoding.
bytes::File sample_file() {
  bytes::File file;
  // The numbers run 2, 1, 5 while the names are in order, so a list sorted by number would be told
  // from one sorted by name. The table takes 20 + 18 + 14 = 52 bytes, which puts the pool at 128 +
  // 768 + 52 = 948 in the file.
  file.sections = {{2, u"colours"}, {1, u"shapes"}, {5, u"\u00FCber"}};
  // The texts cover the awkward lengths: a value of no units, which still has its NUL in the pool,
  // and a surrogate pair, which counts as two units. The pool comes to 30 + 36 + 18 + 6 + 10 = 100
  // bytes.
  file.keys = {{0, u"greeting", u"hello"},
               {1, u"square", u"four sides"},
               {2, u"red", u"\u0440\u043E\u0437\u0430"},
               {5, u"k", u""},
               {0, u"x", u"\xD83D\xDE00"}};
  return file;
}

TEST_F(MessageFileFormat, ALoadTakesEveryFieldIntoTheImageInMachineOrder) {
  bytes::File source = sample_file();
  std::vector<uint8_t> raw = source.bytes();
  bytes::put16(raw, bytes::version_at, 7);  // not checked
  // The patched values have unequal bytes, so a missing byte swap shows: on a little-endian
  // machine 0x1234 would come out as 0x3412.
  bytes::put16(raw, bytes::store_type_at, 0x1234);
  bytes::put32(raw, bytes::module_id_at, 0xCAFEF00D);
  bytes::put16(raw, bytes::separator_at, ';');
  files_.write("sample", raw);
  i18nuni_Handle* handle = files_.handle("sample");
  ASSERT_EQ(i18nuni_FileOpen(handle, I18NUNI_MODE_READ), UNIRC_OK);

  // These stand in the order of header_settings, which bounds the loop; a setting added there
  // needs its value here at the same place.
  const uint32_t in_file[] = {7, 0x1234, ';', '\\', 0xCAFEF00D};
  for (size_t i = 0; i < std::size(header_settings); ++i) {
    uint32_t word = 0;
    EXPECT_EQ(header_settings[i].get(handle, &word), UNIRC_OK);
    EXPECT_EQ(word, in_file[i]) << header_settings[i].name;
  }

  const MessageImage& image = image_of(handle);
  EXPECT_EQ(image.header.key_count, 5);
  EXPECT_EQ(image.header.block_count, 1);
  ASSERT_NE(image.pages, nullptr);
  EXPECT_EQ(image.pages->next, nullptr);
  for (size_t i = 0; i < source.keys.size(); ++i) {
    const KeyEntry& entry = image.pages->entries[i];
    EXPECT_EQ(entry.in_use, 1);
    EXPECT_EQ(entry.section, source.keys[i].section);
    EXPECT_EQ(u16(tvu::messages::key_text(image, entry)), source.keys[i].key);
    EXPECT_EQ(u16(tvu::messages::value_text(image, entry)), source.keys[i].value);
  }
  // The first entry after the five keys is unused, and its fill pattern is loaded like any other
  // offset, in machine order.
  EXPECT_EQ(image.pages->entries[5].key_offset, 0xF1F2F3F4u);
  // The image's pool has exactly the file's 100 bytes, with no room to spare after a load.
  EXPECT_EQ(image.pool_allocated, source.pool_bytes());
  EXPECT_EQ(image.pool_free, 0u);
  // Sections in name order, whatever the table's order; the highest number is the largest.
  std::vector<std::pair<uint16_t, std::u16string>> sections;
  const tvu::messages::Section* previous = nullptr;
  // `previous` trails `s` by one node, so each back link is checked along with the forward order,
  // starting from null at the head.
  for (auto* s = image.sections; s != nullptr; previous = s, s = s->next) {
    EXPECT_EQ(s->previous, previous);
    sections.emplace_back(s->number, u16(s->name));
  }
  const std::vector<std::pair<uint16_t, std::u16string>> in_order = {
      {2, u"colours"}, {1, u"shapes"}, {5, u"\u00FCber"}};
  EXPECT_EQ(sections, in_order);
  EXPECT_EQ(image.section_table_size, source.section_table_bytes());
  EXPECT_EQ(image.highest_section, 5);
  EXPECT_EQ(i18nuni_FileClose(handle), UNIRC_OK);
  EXPECT_EQ(i18nuni_HandleFree(handle), UNIRC_OK);
}

// Written back, a loaded file comes out as it went in, but for what was changed and the
// modification time; sections in name order.
TEST_F(MessageFileFormat, AWriteBackGivesTheLoadedFileBackWithItsChanges) {
  bytes::File source = sample_file();
  source.sections = {{2, u"colours"}, {1, u"shapes"}, {5, u"\u00FCber"}};  // name order
  files_.write("sample", source.bytes());
  const auto before = static_cast<uint32_t>(std::time(nullptr));
  i18nuni_Handle* handle = files_.handle("sample");
  ASSERT_EQ(i18nuni_FileOpen(handle, I18NUNI_MODE_UPDATE), UNIRC_OK);
  ASSERT_EQ(i18nuni_SetModuleId(handle, 77), UNIRC_OK);
  ASSERT_EQ(i18nuni_SetEscape(handle, '^'), UNIRC_OK);
  // The changes are in the image alone until this close writes them, so the file is read only
  // afterwards.
  EXPECT_EQ(i18nuni_FileClose(handle), UNIRC_OK);
  std::vector<uint8_t> written = files_.contents("sample");
  ASSERT_EQ(written.size(), source.bytes().size());
  // The creation time is not cleared here: it must still be the 0 of the source file for the
  // comparison to hold.
  take_times(written, before, false);
  std::vector<uint8_t> expected = source.bytes();
  bytes::put32(expected, bytes::module_id_at, 77);
  bytes::put16(expected, bytes::escape_at, '^');
  EXPECT_EQ(written, expected);
  EXPECT_EQ(i18nuni_HandleFree(handle), UNIRC_OK);
}

// A section gone from the image since the load moves the pool up by its record.
TEST_F(MessageFileFormat, SectionsRemovedSinceTheLoadMoveThePool) {
  bytes::File source;
  source.sections = {{1, u"gone"}};
  source.keys = {{0, u"a", u"b"}};
  files_.write("moved", source.bytes());
  i18nuni_Handle* handle = files_.handle("moved");
  ASSERT_EQ(i18nuni_FileOpen(handle, I18NUNI_MODE_UPDATE), UNIRC_OK);
  MessageImage& image = image_of(handle);
  tvu::messages::Section* gone = image.sections;
  // Unlinking comes before the release because it needs the node's links, and the list must not
  // keep a pointer to freed memory.
  tvu::messages::unlink_section(image, gone);
  tvu::frame::release(gone);
  // The removed record was the only one, 6 + 2 * 4 = 14 bytes, so the size falls to 0. The image
  // is edited directly here, so the test itself must keep this size in step with the list.
  image.section_table_size = 0;
  // No library call made the change, so the flag that marks the image as changed is set by hand
  // before the close.
  handle->entry->modified = 1;
  EXPECT_EQ(i18nuni_FileClose(handle), UNIRC_OK);
  // Without the section the layout gives the expected result: the pool offset goes from 782 to 768
  // and the file from 918 to 904 bytes.
  source.sections.clear();
  std::vector<uint8_t> written = files_.contents("moved");
  ASSERT_EQ(written.size(), source.bytes().size());
  bytes::put32(written, bytes::modification_at, 0);
  EXPECT_EQ(written, source.bytes());
  EXPECT_EQ(i18nuni_HandleFree(handle), UNIRC_OK);
}

// One broken field or length each, on the sample file; every one refused, nothing kept.
struct BrokenFile {
  const char* name;
  // Receives the intact layout, for finding positions, and a copy of its bytes to break.
  std::function<void(const bytes::File&, std::vector<uint8_t>&)> mutate;
  int32_t code;
};

// UNIRC_FILE_TOO_SHORT stands for a file that ends before its header says, UNIRC_BAD_FILE_FORMAT
// for one that contradicts the format. Positions taken from the layout are file positions, but
// offsets in the header leave out its 128 bytes: the pool starts at 948 in the file and is
// recorded as 820.
const BrokenFile broken_files[] = {
    {"byte-order mark FF FE", [](auto&, auto& b) { b[6] = 0xFF, b[7] = 0xFE; },
     UNIRC_BAD_FILE_FORMAT},
    {"wrong magic", [](auto&, auto& b) { b[0] = 'X'; }, UNIRC_BAD_FILE_FORMAT},
    {"section table offset not 768 times the blocks",
     [](auto&, auto& b) { bytes::put32(b, bytes::section_table_at, 700); }, UNIRC_BAD_FILE_FORMAT},
    {"pool before the section table",
     [](auto&, auto& b) { bytes::put32(b, bytes::pool_offset_at, 766); }, UNIRC_BAD_FILE_FORMAT},
    {"pool ending before it starts",
     [](auto& f, auto& b) { bytes::put32(b, bytes::pool_last_at, static_cast<uint32_t>(f.pool_start() - 130)); },
     UNIRC_BAD_FILE_FORMAT},
    {"pool of an odd size",
     [](auto&, auto& b) { bytes::put32(b, bytes::pool_last_at, bytes::get32(b, bytes::pool_last_at) - 1); },
     UNIRC_BAD_FILE_FORMAT},
    {"pool of 2^32 bytes",
     [](auto&, auto& b) {
       // The file becomes a header with both starts at 0. Last minus first plus one is then 2^32,
       // which wraps to 0 in 32 bits and would pass for an empty pool in a file of just this
       // length.
       b.resize(bytes::header_size);
       for (size_t at : {bytes::key_count_at, bytes::block_count_at}) bytes::put16(b, at, 0);
       for (size_t at : {bytes::section_table_at, bytes::pool_offset_at}) bytes::put32(b, at, 0);
       bytes::put32(b, bytes::pool_last_at, 0xFFFFFFFF);
     },
     UNIRC_BAD_FILE_FORMAT},
    {"a byte after the pool", [](auto&, auto& b) { b.push_back(0); }, UNIRC_BAD_FILE_FORMAT},
    {"cut in the pool", [](auto&, auto& b) { b.pop_back(); }, UNIRC_FILE_TOO_SHORT},
    {"cut in the header", [](auto&, auto& b) { b.resize(100); }, UNIRC_FILE_TOO_SHORT},
    {"cut in a key block", [](auto&, auto& b) { b.resize(500); }, UNIRC_FILE_TOO_SHORT},
    {"empty", [](auto&, auto& b) { b.clear(); }, UNIRC_FILE_TOO_SHORT},
    {"a second block promised",
     [](auto&, auto& b) {
       bytes::put16(b, bytes::block_count_at, 2);
       // The three offsets move along with the block count so that the header agrees with itself;
       // only the length is wrong, with 1816 bytes promised and 1048 there.
       for (size_t at : {bytes::section_table_at, bytes::pool_offset_at, bytes::pool_last_at})
         bytes::put32(b, at, bytes::get32(b, at) + 768);
     },
     UNIRC_FILE_TOO_SHORT},
    {"value running past the pool",
     [](auto& f, auto& b) { bytes::put16(b, f.entry_at(4) + 6, 3); }, UNIRC_BAD_FILE_FORMAT},
    {"key offset past the pool",
     [](auto& f, auto& b) { bytes::put32(b, f.entry_at(0), 0xFFFFFFF0); }, UNIRC_BAD_FILE_FORMAT},
    {"key without its NUL",
     [](auto& f, auto& b) { bytes::put16(b, f.pool_start() + 2 * 8, 'x'); }, UNIRC_BAD_FILE_FORMAT},
    {"value without its NUL",
     [](auto& f, auto& b) { bytes::put16(b, f.pool_start() + 2 * (9 + 5), 'x'); },
     UNIRC_BAD_FILE_FORMAT},
    {"odd key offset",
     [](auto& f, auto& b) { bytes::put32(b, f.entry_at(1), bytes::get32(b, f.entry_at(1)) + 1); },
     UNIRC_BAD_FILE_FORMAT},
    {"slot that is not its index", [](auto& f, auto& b) { b[f.entry_at(1) + 10] = 5; },
     UNIRC_BAD_FILE_FORMAT},
    {"slot of a free entry past 63", [](auto& f, auto& b) { b[f.entry_at(63) + 10] = 64; },
     UNIRC_BAD_FILE_FORMAT},
    {"in-use flag 2", [](auto& f, auto& b) { b[f.entry_at(2) + 11] = 2; }, UNIRC_BAD_FILE_FORMAT},
    {"key count above the keys in use",
     [](auto&, auto& b) { bytes::put16(b, bytes::key_count_at, 6); }, UNIRC_BAD_FILE_FORMAT},
    {"key count below the keys in use",
     [](auto&, auto& b) { bytes::put16(b, bytes::key_count_at, 4); }, UNIRC_BAD_FILE_FORMAT},
    {"key in a section the table lacks",
     [](auto& f, auto& b) { bytes::put16(b, f.entry_at(0) + 8, 3); }, UNIRC_BAD_FILE_FORMAT},
    {"section record running past the table",
     [](auto& f, auto& b) { bytes::put16(b, f.section_table_start() + 2, 40); },
     UNIRC_BAD_FILE_FORMAT},
    {"section name without its NUL",
     [](auto& f, auto& b) { bytes::put16(b, f.section_table_start() + 4 + 2 * 7, 'y'); },
     UNIRC_BAD_FILE_FORMAT},
    {"section number 0", [](auto& f, auto& b) { bytes::put16(b, f.section_table_start(), 0); },
     UNIRC_BAD_FILE_FORMAT},
    {"two sections of one number",
     [](auto& f, auto& b) { bytes::put16(b, f.section_table_start() + 6 + 2 * 7, 2); },
     UNIRC_BAD_FILE_FORMAT},
    {"section table shorter than its records",
     [](auto& f, auto& b) {
       // The table loses its last unit to the pool: the last record runs past the table's end.
       bytes::put32(b, bytes::pool_offset_at, static_cast<uint32_t>(f.pool_start() - 128 - 2));
       // Start and last both move down by 2, so the pool keeps its 100 bytes and stays even.
       bytes::put32(b, bytes::pool_last_at, bytes::get32(b, bytes::pool_last_at) - 2);
       // Takes out the NUL of the last section name, so that the file length still matches the
       // header and the record, 14 bytes with 12 left in the table, is the one thing wrong.
       b.erase(b.begin() + static_cast<long>(f.pool_start()) - 2, b.begin() + static_cast<long>(f.pool_start()));
     },
     UNIRC_BAD_FILE_FORMAT},
};

TEST_F(MessageFileFormat, BrokenFilesAreRefusedAndChangeNothing) {
  const bytes::File source = sample_file();
  // A good load first: a refused one must leave its image as it was.
  files_.write("broken", source.bytes());
  i18nuni_Handle* handle = files_.handle("broken");
  ASSERT_EQ(i18nuni_FileOpen(handle, I18NUNI_MODE_READ), UNIRC_OK);
  ASSERT_EQ(i18nuni_FileClose(handle), UNIRC_OK);
  // The copy keeps the image's pointers and header, so the comparisons below show whether a
  // refused load replaced the pages, the sections or the pool.
  const MessageImage loaded = image_of(handle);
  for (const BrokenFile& broken : broken_files) {
    SCOPED_TRACE(broken.name);
    // Each case starts from intact bytes again, so that one broken field does not hide the next.
    std::vector<uint8_t> raw = source.bytes();
    broken.mutate(source, raw);
    files_.write("broken", raw);
    // Both modes are tried because they are counted apart: a refused open must leave neither a
    // reader nor a writer behind.
    for (int32_t mode : {I18NUNI_MODE_READ, I18NUNI_MODE_UPDATE}) {
      EXPECT_EQ(i18nuni_FileOpen(handle, mode), broken.code);
      EXPECT_EQ(handle->open, 0);
      EXPECT_EQ(handle->entry->reader_count + handle->entry->writer_count, 0u);
      const MessageImage& now = image_of(handle);
      EXPECT_EQ(now.pages, loaded.pages);
      EXPECT_EQ(now.sections, loaded.sections);
      EXPECT_EQ(now.pool, loaded.pool);
      EXPECT_EQ(now.header.key_count, loaded.header.key_count);
    }
    // A refused open for update must not write the good image over the broken file either.
    EXPECT_EQ(files_.contents("broken"), raw);
  }
  EXPECT_EQ(i18nuni_HandleFree(handle), UNIRC_OK);
}

// Guards the table above: if the sample file did not load as it stands, each refusal there could
// come from something other than its mutation. The empty file does the same for the header-only
// case; with no pool, its last offset equals its start.
TEST_F(MessageFileFormat, TheMutationsOfTheTableStartFromAFileThatLoads) {
  files_.write("whole", sample_file().bytes());
  bytes::File empty;
  files_.write("empty", empty.bytes());
  for (const char* name : {"whole", "empty"}) {
    i18nuni_Handle* handle = files_.handle(name);
    EXPECT_EQ(i18nuni_FileOpen(handle, I18NUNI_MODE_READ), UNIRC_OK) << name;
    // The handle is freed while still open, which must succeed as well and leave the cache fit to
    // be cleared in TearDown.
    EXPECT_EQ(i18nuni_HandleFree(handle), UNIRC_OK);
  }
}

}  // namespace
