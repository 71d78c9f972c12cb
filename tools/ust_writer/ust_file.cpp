/*
 * Converts a SortSource to and from the bytes of a sort table file. Pages are flattened into one
 * array of 32-bit words, and the index stores for each high byte the word at which its page
 * starts. The reader checks the block limits and the name before it visits the pages, then checks
 * each page before copying its weights. The compile and dump functions add file access and the
 * source format, stopping at the first failure.
 */
#include "ust_file.h"

#include "big_endian.h"
#include "source_text.h"
#include "table_files.h"

namespace tvu::ust_writer {
namespace {

using writer_common::get16;
using writer_common::get32;
using writer_common::put16;
using writer_common::put32;

constexpr uint32_t index_offset = header_size;
constexpr uint32_t name_offset = 16;
constexpr uint32_t name_size = 64;
// Position of the high byte of the last page; read_sort_table looks at no index entry above that
// byte.
constexpr uint32_t highest_page_offset = 88;

}  // namespace

// `source` needs at least one page, because rbegin is dereferenced below, and each page needs last
// - first + 1 weights, because the reader derives the count from the bounds. parse_sort_source
// delivers both.
std::vector<uint8_t> build_sort_table(const SortSource& source) {
  std::vector<uint32_t> data;
  std::vector<uint32_t> index(256, no_page);
  uint32_t slots = 0, weighted = 0;
  for (const auto& [high, page] : source.pages) {
    // Counted in words, not bytes: if the first page is 0x20 to 0x7E, it takes 2 + 95 words, and
    // the second page's entry is 97.
    index[high] = static_cast<uint32_t>(data.size());
    data.push_back(page.first);
    data.push_back(page.last);
    for (const uint32_t weight : page.weights) {
      data.push_back(weight);
      weighted += weight != 0 ? 1 : 0;
    }
    slots += static_cast<uint32_t>(page.weights.size());
  }
  const uint32_t end_offset = data_offset + 4 * static_cast<uint32_t>(data.size());

  std::vector<uint8_t> file(end_offset, 0);
  file[0] = 'S', file[1] = 'T', file[2] = 'B', file[3] = 'L';
  put16(file, 4, format_version);
  put16(file, 6, 0xFEFF);
  put32(file, 8, static_cast<uint32_t>(source.pages.size()));
  put32(file, 12, slots);
  for (size_t i = 0; i < source.name.size() && i < longest_table_name; ++i)
    file[name_offset + i] = static_cast<uint8_t>(source.name[i]);
  put32(file, 80, data_offset);
  put32(file, 84, end_offset);
  file[highest_page_offset] = static_cast<uint8_t>(source.pages.rbegin()->first);
  put32(file, 96, weighted);
  for (uint32_t i = 0; i < 256; ++i) put32(file, index_offset + 4 * i, index[i]);
  for (size_t i = 0; i < data.size(); ++i) put32(file, data_offset + 4 * i, data[i]);
  return file;
}

bool read_sort_table(const std::vector<uint8_t>& file, SortSource& source, std::string& error) {
  source = SortSource{};
  // Covers every fixed-offset read below, header and index alike.
  if (file.size() < data_offset) return error = "shorter than its header and index", false;
  if (file[0] != 'S' || file[1] != 'T' || file[2] != 'B' || file[3] != 'L')
    return error = "no magic \"STBL\"", false;
  if (get16(file, 6) != 0xFEFF) return error = "no byte-order mark FE FF at offset 6", false;
  if (get32(file, 80) != data_offset) return error = "data offset is not 1152", false;
  const uint32_t end_offset = get32(file, 84);
  // The limits are settled before any data word is read: the block is not empty, lies within the
  // file and divides into whole words. Bytes after it are ignored.
  if (end_offset <= data_offset) return error = "end offset not above the data offset", false;
  if (end_offset > file.size()) return error = "the file ends inside its data block", false;
  if ((end_offset - data_offset) % 4 != 0)
    return error = "the data block is not a whole number of words", false;
  const uint32_t words = (end_offset - data_offset) / 4;
  const auto word = [&](uint32_t at) { return get32(file, data_offset + 4 * size_t{at}); };

  // A name without a NUL yields 64 characters, which is_table_name refuses as too long.
  for (uint32_t i = name_offset; i < name_offset + name_size && file[i] != 0; ++i)
    source.name.push_back(static_cast<char>(file[i]));
  if (!is_table_name(source.name)) return error = "no valid table name at offset 16", false;
  const uint32_t highest = file[highest_page_offset];
  for (uint32_t high = 0; high <= highest; ++high) {
    const uint32_t at = get32(file, index_offset + 4 * high);
    if (at == no_page) continue;
    const std::string where = "page " + writer_common::to_hex(high, 2) + ": ";
    // Testing `at > words` first keeps words - at from wrapping. The two words required are the
    // bounds read next.
    if (at > words || words - at < 2) return error = where + "outside the data block", false;
    SortPage page;
    page.first = word(at);
    page.last = word(at + 1);
    if (page.first > page.last || page.last > 0xFF)
      return error = where + "first and last are not low bytes in order", false;
    // At least two words remain from `at` on, so this subtraction cannot wrap; bounds 0x20 and
    // 0x7E call for 95 more.
    if (words - at - 2 < page.last - page.first + 1)
      return error = where + "its weights leave the data block", false;
    for (uint32_t i = 0; i <= page.last - page.first; ++i) page.weights.push_back(word(at + 2 + i));
    source.pages[high] = std::move(page);
  }
  if (source.pages.empty()) return error = "no page", false;
  return true;
}

bool compile_sort_source(const std::string& source_path, const std::string& table_path,
                         DefaultPages defaults, std::string& error) {
  SortSource source;
  // build_sort_table runs only when parsing succeeded, which guarantees it the page it needs.
  return read_sort_source(source_path, defaults, source, error) &&
         writer_common::write_file_atomically(table_path, build_sort_table(source), error);
}

bool dump_sort_table(const std::string& table_path, std::string& text, std::string& error) {
  std::vector<uint8_t> file;
  SortSource source;
  if (!writer_common::read_file(table_path, file, error)) return false;
  if (!read_sort_table(file, source, error)) return error = table_path + ": " + error, false;
  text = format_sort_source(source);
  return true;
}

}  // namespace tvu::ust_writer
