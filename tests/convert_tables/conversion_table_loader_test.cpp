/*
 * Checks how conversion table files are loaded, looked up and refused, and what stays in memory
 * afterwards. Small tables are built in memory from a mapping list, damaged at known byte offsets
 * where a case needs it, written to a scratch directory and opened through LoadedTable, which
 * exposes the result code, the cache entry and the table. A refused load must leave the table's
 * block pointers null and its reader count at zero. The pipe and memory scenarios run in a fresh
 * process, because they set an alarm or replace the allocator, and they get their input through
 * namespace-scope variables that must be set first.
 */
#include <gtest/gtest.h>
#if TVU_POSIX_ONLY_TESTS
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "convert_tables/loaded_table.h"
#include "support/failing_allocator.h"
#include "support/fresh_process.h"
#include "support/scratch_directory.h"
#include "uct_writer.h"

namespace {

namespace fs = std::filesystem;
using tvu::convert::TableDirection;
using namespace tvu::uct_writer;

MappingSource sample(TableKind kind) {
  MappingSource source;
  source.name = "sample";
  source.kind = kind;
  // One mapping goes both ways, and the one-way codes 0x81 and 0x82 have units of their own. A
  // lookup in the direction a mapping lacks must therefore give 0, and no other entry can hide a
  // mistake.
  source.mappings = {{0x41, 0x0041, Direction::both},
                     {0x80, 0x20AC, Direction::both},
                     {0x81, 0x00A0, Direction::to_unicode},
                     {0x82, 0x00A1, Direction::from_unicode}};
  if (kind != TableKind::single_byte) {
    // The double-byte part repeats the pattern under lead 0x81 and gives the from-Unicode side a
    // page for U+30xx.
    source.mappings.push_back({0x8140, 0x3000, Direction::both});
    source.mappings.push_back({0x8141, 0x3001, Direction::to_unicode});
    source.mappings.push_back({0x8142, 0x3002, Direction::from_unicode});
  }
  return source;
}

std::vector<uint8_t> sample_file(TableKind kind) {
  std::vector<uint8_t> bytes;
  std::string error;
  // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
  // value.
  EXPECT_TRUE(build_conversion_table(sample(kind), bytes, error)) << error;
  return bytes;
}

// Numbers in the file are big-endian, so these helpers assemble them byte by byte and work the
// same on every host.
uint32_t get32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}
void set32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
}
void set16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v >> 8);
  b[at + 1] = static_cast<uint8_t>(v);
}

class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scratch_.made()); }
  std::string write(const std::vector<uint8_t>& bytes) {
    // The counter gives each file of a test its own path, so no load meets a table written earlier
    // under the same name.
    return write_as("t" + std::to_string(files_++) + ".uct", bytes);
  }
  std::string write_as(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = (dir_ / name).string();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before its path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  // scratch_ has to stay declared before dir_: members are initialised in this order, and dir_
  // refers to the path inside it.
  ScratchDirectory scratch_{"tvu_loader"};
  const fs::path& dir_ = scratch_.path();
  int files_ = 0;
};

TEST_F(LoaderTest, LoadsBothDirectionsWithOneWayEntriesInOneDirectionOnly) {
  for (TableKind kind : {TableKind::single_byte, TableKind::double_byte}) {
    LoadedTable loaded(write(sample_file(kind)));
    ASSERT_EQ(loaded.result(), UNIRC_OK);
    EXPECT_EQ(loaded.entry()->reader_count, 1u);
    EXPECT_EQ(loaded.entry()->open_mode, 0);
    const auto& header = loaded.table().header;
    EXPECT_EQ(header.to_unicode_width, 2);
    // The codes of a single-byte table fit in one byte, so its from-Unicode targets are stored as
    // bytes, while units always need two.
    EXPECT_EQ(header.from_unicode_width, kind == TableKind::single_byte ? 1 : 2);
    EXPECT_EQ(header.byte_order_mark, 0xFEFF);
    EXPECT_EQ(loaded.look_up(TableDirection::to_unicode, 0x80), 0x20ACu);
    EXPECT_EQ(loaded.look_up(TableDirection::to_unicode, 0x81), 0x00A0u);
    // 0x82 lies outside the to-Unicode direction, and a missing mapping reads as 0, the same as a
    // code outside its page.
    EXPECT_EQ(loaded.look_up(TableDirection::to_unicode, 0x82), 0u);
    EXPECT_EQ(loaded.look_up(TableDirection::to_unicode, 0x40), 0u);  // below the page
    EXPECT_EQ(loaded.look_up(TableDirection::from_unicode, 0x20AC), 0x80u);
    EXPECT_EQ(loaded.look_up(TableDirection::from_unicode, 0x00A1), 0x82u);
    EXPECT_EQ(loaded.look_up(TableDirection::from_unicode, 0x00A0), 0u);
    EXPECT_EQ(loaded.look_up(TableDirection::from_unicode, 0x4E00), 0u);  // no page
    if (kind == TableKind::double_byte) {
      EXPECT_EQ(loaded.look_up(TableDirection::to_unicode, 0x8141), 0x3001u);
      EXPECT_EQ(loaded.look_up(TableDirection::to_unicode, 0x8142), 0u);
      EXPECT_EQ(loaded.look_up(TableDirection::from_unicode, 0x3002), 0x8142u);
      EXPECT_EQ(loaded.look_up(TableDirection::from_unicode, 0x3001), 0u);
    }
  }
}

struct Malformed {
  const char* what;
  std::function<void(std::vector<uint8_t>&)> damage;
  int32_t result;
};

TEST_F(LoaderTest, RefusesMalformedFilesWithTheirCodeAndKeepsNoBlock) {
  const std::vector<uint8_t> good = sample_file(TableKind::double_byte);
  // The header holds the to-Unicode offset at 80, the from-Unicode offset at 84 and the end at 88.
  // It takes 128 bytes, followed by two indexes of 256 four-byte entries at 128 and 1152, so the
  // first data block starts at 2176.
  const uint32_t from_offset = get32(good, 84);
  const uint32_t end = get32(good, 88);
  const uint32_t to_size = from_offset - 2176;
  // Index entries are offsets relative to their own block, so the block's start must be added to
  // reach a page in the file.
  const uint32_t page_00 = get32(good, 128);
  const uint32_t last_from_page = get32(good, 1152 + 4 * 0x30);  // the page of U+30xx
  // The cut lengths each fall in a different region: 600 in the first index, 1500 in the second,
  // 2178 two bytes into the data. The page cases overwrite the last low byte, two bytes into a
  // page. A page is checked against the end of its block only, so overrunning into the next page
  // loads, while the final page of the from-Unicode block has nothing behind it to run into.
  const std::vector<Malformed> cases = {
      {"wrong magic", [](auto& b) { b[3] = 'X'; }, UNIRC_BAD_FILE_FORMAT},
      {"byte-order mark FF FE", [](auto& b) { b[6] = 0xFF, b[7] = 0xFE; }, UNIRC_BAD_FILE_FORMAT},
      {"to-Unicode offset 2180", [](auto& b) { set32(b, 80, 2180); }, UNIRC_BAD_FILE_FORMAT},
      {"empty to-Unicode block", [](auto& b) { set32(b, 84, 2176); }, UNIRC_BAD_FILE_FORMAT},
      {"empty from-Unicode block", [&](auto& b) { set32(b, 88, from_offset); }, UNIRC_BAD_FILE_FORMAT},
      {"end before the from-Unicode block", [&](auto& b) { set32(b, 88, from_offset - 2); },
       UNIRC_BAD_FILE_FORMAT},
      {"shorter than the header", [](auto& b) { b.resize(100); }, UNIRC_FILE_TOO_SHORT},
      {"cut in the to-Unicode index", [](auto& b) { b.resize(600); }, UNIRC_FILE_TOO_SHORT},
      {"cut in the from-Unicode index", [](auto& b) { b.resize(1500); }, UNIRC_FILE_TOO_SHORT},
      {"cut in the to-Unicode block", [](auto& b) { b.resize(2178); }, UNIRC_FILE_TOO_SHORT},
      {"cut in the from-Unicode block", [&](auto& b) { b.resize(end - 1); }, UNIRC_FILE_TOO_SHORT},
      {"end offset far past the file", [](auto& b) { set32(b, 88, 0xFFFFFFF0); }, UNIRC_FILE_TOO_SHORT},
      {"index entry at its block's end", [&](auto& b) { set32(b, 128 + 4 * 0x81, to_size); },
       UNIRC_BAD_FILE_FORMAT},
      {"index entry far past its block", [](auto& b) { set32(b, 1152 + 4 * 0x12, 0x7FFFFFFE); },
       UNIRC_BAD_FILE_FORMAT},
      {"odd index entry in a wide block", [](auto& b) { set32(b, 128 + 4 * 0x81, 1); },
       UNIRC_BAD_FILE_FORMAT},
      {"page whose last low byte runs past the block",
       [&](auto& b) { set16(b, from_offset + last_from_page + 2, 0xFF); }, UNIRC_BAD_FILE_FORMAT},
      {"a page running into the next page is still inside its block",
       [&](auto& b) { set16(b, 2176 + page_00 + 2, 0x83); }, UNIRC_OK},
  };
  for (const Malformed& c : cases) {
    // Each case damages a fresh copy, so no damage carries over into the next case.
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    LoadedTable loaded(write(bytes));
    EXPECT_EQ(loaded.result(), c.result) << c.what;
    if (c.result != UNIRC_OK) {
      const auto& table = loaded.table();
      EXPECT_EQ(table.to_unicode_index, nullptr) << c.what;
      EXPECT_EQ(table.from_unicode_index, nullptr) << c.what;
      EXPECT_EQ(table.to_unicode_data, nullptr) << c.what;
      EXPECT_EQ(table.from_unicode_data, nullptr) << c.what;
      EXPECT_EQ(loaded.entry()->reader_count, 0u) << c.what;
    }
  }
}

TEST_F(LoaderTest, AnyWidthOtherThanTwoIsReadByteForByte) {
  std::vector<uint8_t> bytes = sample_file(TableKind::single_byte);
  // Offset 94 is the from-Unicode width. The builder wrote 1 there, and 7 must read the same bytes
  // in the same way.
  set16(bytes, 94, 7);
  LoadedTable loaded(write(bytes));
  ASSERT_EQ(loaded.result(), UNIRC_OK);
  EXPECT_EQ(loaded.look_up(TableDirection::from_unicode, 0x20AC), 0x80u);
  EXPECT_EQ(loaded.look_up(TableDirection::from_unicode, 0x0041), 0x41u);
}

TEST_F(LoaderTest, PathsWithoutAReadableFileAreRefused) {
  const std::string missing = (dir_ / "missing.uct").string();
  {
    LoadedTable loaded(missing);
    EXPECT_EQ(loaded.result(), UNIRC_CANNOT_READ_FILE);
  }
  {
    LoadedTable loaded(std::string(300, 'a'));  // too long for an 8-bit name
    EXPECT_EQ(loaded.result(), UNIRC_BAD_FILE_NAME);
  }
  {
    // An unpaired surrogate has no host form: the file that its replacement names stays
    // unopened.
    write_as("a?.uct", sample_file(TableKind::single_byte));
    const std::string folder = dir_.string() + "/a";
    // Each char is widened to one unit, which is right for an ASCII path. The file written above
    // is the one a '?' in place of the surrogate would find, so a lossy conversion would show up
    // as a successful load.
    LoadedTable loaded(std::u16string(folder.begin(), folder.end()) + u"\xD800.uct");
    EXPECT_EQ(loaded.result(), UNIRC_BAD_FILE_NAME);
  }
  fs::create_directory(dir_ / "folder.uct");  // opens on POSIX, but is no file
  LoadedTable loaded((dir_ / "folder.uct").string());
  EXPECT_EQ(loaded.result(), UNIRC_CANNOT_READ_FILE);
}

#if TVU_POSIX_ONLY_TESTS  // named pipes
// The scenario lambda captures nothing, so it reads the pipe's path and the header from these
// variables.
std::string scenario_pipe;
std::vector<uint8_t> scenario_header;

// A named pipe in a table's place is refused as unreadable without waiting for a writer, and
// with a writer whose header promises a table of 4 GB before anything is read or allocated.
// Waiting would hang the load, so the scenario runs under an alarm that ends its process.
TEST_F(LoaderTest, ANamedPipeIsRefusedWithoutWaitingWhateverItHolds) {
  scenario_pipe = (dir_ / "pipe.uct").string();
  ASSERT_EQ(mkfifo(scenario_pipe.c_str(), 0600), 0);
  scenario_header = sample_file(TableKind::double_byte);
  // Only the header goes into the pipe. Its end offset claims nearly 4 GB, which a loader that
  // trusted it would try to allocate or wait for.
  scenario_header.resize(128);
  set32(scenario_header, 88, 0xFFFFFFF0);
  run_in_fresh_process([] {
    alarm(10);
    const auto refused_with_nothing_kept = [] {
      LoadedTable loaded(scenario_pipe);
      SCENARIO_CHECK(loaded.result() == UNIRC_CANNOT_READ_FILE);
      SCENARIO_CHECK(loaded.table().to_unicode_index == nullptr);
      SCENARIO_CHECK(loaded.entry()->reader_count == 0);
    };
    refused_with_nothing_kept();  // no writer
    // Opened for reading and writing (as Linux allows), the pipe has a writer at once.
    const int writer = ::open(scenario_pipe.c_str(), O_RDWR);
    SCENARIO_CHECK(writer >= 0);
    // 128 bytes fit in an empty pipe's buffer, so this write does not block although nobody is
    // reading yet.
    SCENARIO_CHECK(::write(writer, scenario_header.data(), scenario_header.size()) == 128);
    // The writer stays open during this load, so the pipe has both a writer and waiting data.
    refused_with_nothing_kept();
    ::close(writer);
  });
}
#endif

TEST_F(LoaderTest, MissingBlocksMeanNoTable) {
  LoadedTable loaded(write(sample_file(TableKind::single_byte)));
  ASSERT_EQ(loaded.result(), UNIRC_OK);
  // The null pointer goes into a copy, so the loaded table keeps its blocks for its own release.
  // Only the direction that lost its block reports no table.
  auto table = loaded.table();
  table.from_unicode_data = nullptr;
  tvu::convert::TablePages pages{};
  EXPECT_EQ(tvu::convert::table_pages(&table, TableDirection::from_unicode, pages), UNIRC_CVT_NO_TABLE);
  EXPECT_EQ(tvu::convert::table_pages(&table, TableDirection::to_unicode, pages), UNIRC_OK);
  EXPECT_EQ(tvu::convert::table_pages(nullptr, TableDirection::to_unicode, pages), UNIRC_CVT_NO_TABLE);
}

TEST(ConversionTableHeader, SwapTurnsExactlyTheListedFields) {
  unsigned char header[128];
  // Each byte holds its own position, so after the swap its value tells where it came from.
  for (int i = 0; i < 128; ++i) header[i] = static_cast<unsigned char>(i);
  uniconv_ByteSwapHeader(header);
  const std::set<int> shorts = {4, 6, 92, 94, 110};
  const std::set<int> longs = {8, 12, 80, 84, 88, 96, 100, 104};
  for (int i = 0; i < 128; ++i) {
    // Bytes outside the listed fields must stay put. Within a field the position is mirrored:
    // bytes 4 and 5 trade places, and byte 8 receives 11 while byte 9 receives 10.
    int expected = i;
    for (int s : shorts)
      if (i >= s && i < s + 2) expected = s + (1 - (i - s));
    for (int l : longs)
      if (i >= l && i < l + 4) expected = l + (3 - (i - l));
    EXPECT_EQ(header[i], expected) << "byte " << i;
  }
  // Swapping twice must restore the header, so the same function serves both directions.
  uniconv_ByteSwapHeader(header);
  for (int i = 0; i < 128; ++i) ASSERT_EQ(header[i], i);
}

// Puts an unused table into the conversion cache, for the loader to give back.
void cache_unused_table() {
  const i18nuni_Request request{1, 0, 0};
  tvu::tablefiles::CacheEntry* entry = nullptr;
  const std::u16string path = u"unused.uct";
  SCENARIO_CHECK(tvu::tablefiles::make_entry(reinterpret_cast<const uint16_t*>(path.c_str()),
                                             &request, &entry) == UNIRC_OK);
  entry->payload = tvu::convert::new_loaded_table();
  tvu::tablefiles::insert_entry(tvu::convert::conversion_cache(), entry);
  // A count of zero means that nobody holds the entry, which allows the loader to free it when
  // memory runs out. It stays in the cache until then.
  entry->reference_count = 0;
}

std::string scenario_file;

TEST_F(LoaderTest, MemoryPressureClearsTheCacheOnceThenFails) {
  scenario_file = write(sample_file(TableKind::double_byte));
  run_in_fresh_process([] {
    failing_allocator::install();
    // Every one of the four block allocations (the 4th to 7th of a load: entry, path copy
    // and record come first) retries once after the cache gave back its unused table.
    for (uint64_t block = 4; block <= 7; ++block) {
      cache_unused_table();
      // Taken after the unused table is cached, so the baseline includes its three blocks. Once
      // the loader has given them back, the expected level is baseline - 3.
      const uint64_t baseline = failing_allocator::live_blocks();  // the unused table's 3 blocks
      failing_allocator::arm(block);
      {
        LoadedTable loaded(scenario_file);
        SCENARIO_CHECK(loaded.result() == UNIRC_OK);
        // An empty cache shows both that the unused table was given back and that the table being
        // loaded is not in the cache.
        SCENARIO_CHECK(tvu::convert::conversion_cache().head == nullptr);
        SCENARIO_CHECK(loaded.look_up(TableDirection::to_unicode, 0x8140) == 0x3000);
      }
      SCENARIO_CHECK(failing_allocator::live_blocks() == baseline - 3);
      // A second failure gives up, with nothing left behind.
      failing_allocator::arm(block, failing_allocator::Failure::from_then_on);
      {
        // The first load emptied the cache, so nothing is left to give back, and with each later
        // allocation failing too, a retry cannot succeed.
        LoadedTable loaded(scenario_file);
        SCENARIO_CHECK(loaded.result() == UNIRC_NO_MEMORY);
        // entry, path copy and record only
        SCENARIO_CHECK(failing_allocator::live_blocks() == baseline - 3 + 3);
      }
      SCENARIO_CHECK(failing_allocator::live_blocks() == baseline - 3);
      // The next round caches a new unused table, which needs allocations that succeed.
      failing_allocator::disarm();
    }
  });
}

}  // namespace
