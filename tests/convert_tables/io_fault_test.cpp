// Table loading under injected I/O faults: for real conversion tables of three families and
// for a sort table, every file operation of a load is made to fail, and then to transfer too
// little, one at a time. Each time the request gives the code of an unreadable or short file,
// keeps no block and no cache entry, and the next request loads the whole table.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "collate/collation_handle.h"
#include "collate/sort_table.h"
#include "collate/sort_table_cache.h"
#include "collate/sort_table_fixture.h"
#include "convert/conversion_table.h"
#include "convert/converter.h"
#include "platform/io_faults.h"
#include "support/failing_allocator.h"
#include "support/fresh_process.h"
#include "support/scratch_directory.h"
#include "talvekuni.h"

namespace {

using tvu::convert::LoadedConversionTable;
using tvu::platform::IoFault;

// The loaded table behind a handle, byte for byte: header, both indexes, both blocks.
std::vector<uint8_t> image_of(const uniconv_Handle* handle) {
  const auto* entry = static_cast<const tvu::tablefiles::CacheEntry*>(handle->table_entry);
  const auto& table = *static_cast<const LoadedConversionTable*>(entry->payload);
  const auto& header = table.header;
  std::vector<uint8_t> image;
  const auto add = [&image](const void* block, uint32_t size) {
    const auto* bytes = static_cast<const uint8_t*>(block);
    image.insert(image.end(), bytes, bytes + size);
  };
  add(&header, tvu::convert::header_bytes);
  add(table.to_unicode_index, tvu::convert::index_bytes);
  add(table.from_unicode_index, tvu::convert::index_bytes);
  add(table.to_unicode_data, header.from_unicode_offset - header.to_unicode_offset);
  add(table.from_unicode_data, header.end_offset - header.from_unicode_offset);
  return image;
}

std::string scenario_directory;

// Conversion tables, asked for by name in the installation tree.
struct ConversionTables {
  using Handle = uniconv_Handle;
  static int32_t request(const char16_t* name, Handle** handle) {
    i18nuni_Request request;
    i18nuni_RequestSetDefaults(&request);
    return uniconv_HandleGetU(-2, &request, nullptr, reinterpret_cast<const unichar*>(name),
                              handle);
  }
  static std::vector<uint8_t> image(const Handle* handle) { return image_of(handle); }
  static int32_t free(Handle* handle) { return uniconv_HandleFree(handle); }
  static int32_t clear() { return uniconv_CvtCacheClear(); }
  static bool cache_empty() { return tvu::convert::conversion_cache().head == nullptr; }
};

// Sort tables, asked for by name in the scenario's directory.
struct SortTables {
  using Handle = unisort_Handle;
  static int32_t request(const char16_t* name, Handle** handle) {
    const i18nuni_Request request{1, 0, 2};  // in the directory given
    const std::u16string folder(scenario_directory.begin(), scenario_directory.end());
    return unisort_HandleGetById(-2, &request, reinterpret_cast<const unichar*>(folder.c_str()),
                                 reinterpret_cast<const unichar*>(name), handle);
  }
  // The loaded table behind a handle: header, index and data block.
  static std::vector<uint8_t> image(const Handle* handle) {
    const auto* entry = static_cast<const tvu::tablefiles::CacheEntry*>(handle->table_entry);
    const auto& table = *static_cast<const tvu::collate::LoadedSortTable*>(entry->payload);
    std::vector<uint8_t> image;
    const auto add = [&image](const void* block, uint32_t size) {
      const auto* bytes = static_cast<const uint8_t*>(block);
      image.insert(image.end(), bytes, bytes + size);
    };
    add(&table.header, tvu::collate::sort_header_bytes);
    add(table.index, tvu::collate::sort_index_bytes);
    add(table.data, table.header.end_offset - tvu::collate::sort_data_offset);
    return image;
  }
  static int32_t free(Handle* handle) { return unisort_HandleFree(handle); }
  static int32_t clear() { return unisort_SrtCacheClear(); }
  static bool cache_empty() { return tvu::collate::sort_table_cache().head == nullptr; }
};

// Fails the k-th file operation of a request for the table, k = 1, 2, ... until the request
// no longer meets the fault; returns the number of failure points tried.
template <class Tables>
int sweep_io_faults(const char16_t* name, IoFault fault) {
  typename Tables::Handle* handle = nullptr;
  SCENARIO_CHECK(Tables::request(name, &handle) == UNIRC_OK);
  const std::vector<uint8_t> whole = Tables::image(handle);
  SCENARIO_CHECK(Tables::free(handle) == UNIRC_OK && Tables::clear() == UNIRC_OK);
  const uint64_t start_blocks = failing_allocator::live_blocks();

  int points = 0;
  for (uint32_t k = 1;; ++k) {
    tvu::platform::arm_io_fault(k, fault);
    handle = nullptr;
    const int32_t result = Tables::request(name, &handle);
    if (tvu::platform::io_fault_pending()) {  // the load needs fewer than k operations
      tvu::platform::arm_io_fault(0, fault);
      SCENARIO_CHECK(result == UNIRC_OK && Tables::image(handle) == whole);
      SCENARIO_CHECK(Tables::free(handle) == UNIRC_OK);
      break;
    }
    ++points;
    // The open comes first; after it, whatever fails reads as a file cut short.
    SCENARIO_CHECK(result == (k == 1 ? UNIRC_CANNOT_READ_FILE : UNIRC_FILE_TOO_SHORT));
    SCENARIO_CHECK(handle == nullptr);
    SCENARIO_CHECK(Tables::cache_empty());
    SCENARIO_CHECK(failing_allocator::live_blocks() == start_blocks);
    // The next request loads the whole table.
    SCENARIO_CHECK(Tables::request(name, &handle) == UNIRC_OK && Tables::image(handle) == whole);
    SCENARIO_CHECK(Tables::free(handle) == UNIRC_OK && Tables::clear() == UNIRC_OK);
    SCENARIO_CHECK(failing_allocator::live_blocks() == start_blocks);
  }
  SCENARIO_CHECK(Tables::clear() == UNIRC_OK);
  SCENARIO_CHECK(failing_allocator::live_blocks() == start_blocks);
  return points;
}

TEST(IoFaults, EveryFileOperationOfATableLoadFailsCleanly) {
  run_in_fresh_process([] {
    failing_allocator::install();
    int points = 0;
    // A single-byte, a double-byte and the GB 18030 table.
    for (const char16_t* name : {u"cp1252", u"cp950", u"gb18030"})
      for (IoFault kind : {IoFault::failure, IoFault::short_transfer})
        points += sweep_io_faults<ConversionTables>(name, kind);
    std::printf("I/O-failure points tried: %d\n", points);
    std::fflush(stdout);
  });
}

TEST(IoFaults, EveryFileOperationOfASortTableLoadFailsCleanly) {
  ScratchDirectory directory("tvu_io_faults_sort");
  ASSERT_TRUE(directory.made());
  directory.write("pages.ust", sort_table_fixture::file_of({{0, 0x20, {0x02096402, 0x02376402}},
                                                            {1, 0x00, {0x08650408}}},
                                                           1));
  scenario_directory = directory.path().string();
  run_in_fresh_process([] {
    failing_allocator::install();
    int points = 0;
    for (IoFault kind : {IoFault::failure, IoFault::short_transfer})
      points += sweep_io_faults<SortTables>(u"pages", kind);
    std::printf("I/O-failure points tried: %d\n", points);
    std::fflush(stdout);
  });
}

// A header that promises far more than its file holds is refused as short before anything is
// allocated by its measure: the largest request of the whole handle request stays small.
TEST(IoFaults, AHeaderPromisingMoreThanItsFileIsRefusedBeforeAnyBlock) {
  ScratchDirectory directory("tvu_io_faults");
  ASSERT_TRUE(directory.made());
  std::ifstream source(std::string(TVU_ROOT_DIR) + "/charsets/unicode/cp1252.uct", std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(source), {}};
  ASSERT_GT(bytes.size(), 128u);
  for (size_t i = 88; i < 92; ++i) bytes[i] = i == 91 ? 0xF0 : 0xFF;  // end offset 0xFFFFFFF0
  directory.write("huge.uct", bytes);
  scenario_directory = directory.path().string();
  run_in_fresh_process([] {
    failing_allocator::install();
    i18nuni_Request request{1, 0, 2};  // in the directory given
    const std::u16string folder(scenario_directory.begin(), scenario_directory.end());
    uniconv_Handle* handle = nullptr;
    SCENARIO_CHECK(uniconv_HandleGetU(-2, &request, reinterpret_cast<const unichar*>(folder.c_str()),
                                      reinterpret_cast<const unichar*>(u"huge"),
                                      &handle) == UNIRC_FILE_TOO_SHORT);
    SCENARIO_CHECK(handle == nullptr && failing_allocator::live_blocks() == 0);
    SCENARIO_CHECK(failing_allocator::largest_request() < 1024);
  });
}

}  // namespace
