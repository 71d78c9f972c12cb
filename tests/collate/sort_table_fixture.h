#pragma once
// Sort table files (.ust) for the tests: the bytes of a file built from a few pages, to be
// spoilt at will, and an installation tree of its own to put them in.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch_directory.h"
#include "support/environment_guard.h"

namespace sort_table_fixture {

constexpr size_t data_offset = 1152;
constexpr size_t end_offset_at = 84;
constexpr size_t highest_page_at = 88;
constexpr size_t index_at(uint32_t high) { return 128 + 4 * size_t{high}; }

// A page of a file: the weights of the low bytes first, first + 1, ...
struct Page {
  uint8_t high;
  uint8_t first;
  std::vector<uint32_t> weights;
};

inline void store32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// A well-formed file: the pages one after the other in the data block, the index naming each
// (0xFFFFFFFF for every other high byte), the header's highest page as given.
inline std::vector<uint8_t> file_of(const std::vector<Page>& pages, uint8_t highest_page) {
  std::vector<uint8_t> bytes(data_offset, 0);
  const char magic[] = "STBL";
  for (size_t i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(magic[i]);
  bytes[6] = 0xFE;
  bytes[7] = 0xFF;
  bytes[highest_page_at] = highest_page;
  for (uint32_t high = 0; high < 256; ++high) store32(bytes, index_at(high), 0xFFFFFFFF);
  for (const Page& page : pages) {
    store32(bytes, index_at(page.high), static_cast<uint32_t>((bytes.size() - data_offset) / 4));
    std::vector<uint32_t> words = {page.first,
                                   static_cast<uint32_t>(page.first + page.weights.size() - 1)};
    words.insert(words.end(), page.weights.begin(), page.weights.end());
    for (uint32_t word : words) {
      bytes.resize(bytes.size() + 4);
      store32(bytes, bytes.size() - 4, word);
    }
  }
  store32(bytes, 80, static_cast<uint32_t>(data_offset));
  store32(bytes, end_offset_at, static_cast<uint32_t>(bytes.size()));
  return bytes;
}

// One page 0 of three weights from 'A': the smallest useful file, its weights told apart by
// `mark`.
inline std::vector<uint8_t> small_file(uint32_t mark = 0) {
  return file_of({{0, 'A', {0x10000402 + (mark << 16), 0x10010402, 0x10020402}}}, 0);
}

// An installation tree of its own (TALVEKTEST names it while the object lives) with the
// sort table directory collate/unicode.
class SortTableTree {
 public:
  SortTableTree() : directory_("tvu_sort_tables") {
    std::filesystem::create_directories(tables());
    EnvironmentGuard::set("TALVEKTEST", directory_.path().string());
  }
  bool made() const { return directory_.made(); }
  std::filesystem::path tables() const { return directory_.path() / "collate" / "unicode"; }
  // Writes NAME.ust into the tree; returns its path.
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    return directory_.write("collate/unicode/" + name + ".ust", bytes);
  }

 private:
  EnvironmentGuard environment_;
  ScratchDirectory directory_;
};

}  // namespace sort_table_fixture
