// What a collation handle holds: the words of its built-in row, the pages of its sort table
// file with the lists every file-based handle takes, the default-page fallbacks of its page
// table, and the sort-table cache entry it shares with other handles of the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "collate/builtin_collations.h"
#include "collate/collation_handle_support.h"
#include "collate/sort_table.h"
#include "collate/sort_table_cache.h"
#include "collate/sort_table_fixture.h"

namespace {

using namespace tvu::collate;
using namespace collation_test;
using sort_table_fixture::SortTableTree;
using tvu::tablefiles::CacheEntry;

// The fourteen words of two handles, field by field.
void expect_same_words(const unisort_Handle& a, const unisort_Handle& b) {
  // Pointer fields are compared by address, so two handles match only when they share the same
  // tables; equal contents at different addresses count as a difference.
  EXPECT_EQ(a.collation_id, b.collation_id);
  EXPECT_EQ(a.built_in, b.built_in);
  EXPECT_EQ(a.reserved_1, b.reserved_1);
  EXPECT_EQ(a.reserved_2, b.reserved_2);
  EXPECT_EQ(a.table_entry, b.table_entry);
  EXPECT_EQ(a.page_table, b.page_table);
  EXPECT_EQ(a.expansions, b.expansions);
  EXPECT_EQ(a.contractions, b.contractions);
  EXPECT_EQ(a.reorders, b.reorders);
  EXPECT_EQ(a.accents, b.accents);
  EXPECT_EQ(a.holds_reference, b.holds_reference);
  EXPECT_EQ(a.group, b.group);
  EXPECT_EQ(a.options, b.options);
  EXPECT_EQ(a.level_mask, b.level_mask);
}

// The page words of a handle's page for `high`: empty for the default page.
std::vector<uint32_t> page_words(const unisort_Handle& handle, uint32_t high) {
  const PageTable* table = handle.page_table;
  // The page index is checked first because `pages` is read only up to `highest_page`, which is
  // inclusive. A handle with no page table gives the same empty result as a missing page.
  if (table == nullptr || static_cast<int32_t>(high) > table->highest_page) return {};
  const Page page = table->pages[high];
  if (page == nullptr) return {};
  // A page starts with its first and last low byte, followed by one weight for each byte between
  // them, both ends included. For 'A' to 'C' that is 2 + (67 - 65 + 1) = 5 words.
  return std::vector<uint32_t>(page, page + 2 + (page[1] - page[0] + 1));
}

CacheEntry* entry_of(const unisort_Handle& handle) {
  return static_cast<CacheEntry*>(handle.table_entry);
}

class CollationHandleTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running without a directory to write its files
  // to.
  void SetUp() override { ASSERT_TRUE(tree_.made()); }
  // Handles local to a test body are freed before this runs, so any answer but UNIRC_OK points to
  // a reference still held. It also empties the cache that the tests of this process share, which
  // the check for a null head relies on.
  void TearDown() override { EXPECT_EQ(unisort_SrtCacheClear(), UNIRC_OK); }
  SortTableTree tree_;
};

TEST_F(CollationHandleTest, BuiltInHandlesAreCopiesOfTheirRowsAndTouchNoCache) {
  for (int32_t id = -2; id <= 300; ++id) {
    const CollationRow* row = find_collation_row(id);
    if (row == nullptr || row->built_in == 0) continue;
    SCOPED_TRACE(id);
    Handle handle;
    // The null request matters: a built-in row has to be enough on its own to fill the handle.
    ASSERT_EQ(unisort_HandleGetById(id, nullptr, nullptr, nullptr, handle.out()), UNIRC_OK);
    expect_same_words(*handle, handle_of(*row));
    // Checked while the handle is still alive, so an entry made for it could not have gone
    // already.
    EXPECT_EQ(sort_table_cache().head, nullptr);
  }
}

TEST_F(CollationHandleTest, Ids52And53AreOneCollationWithId52) {
  Handle h52;
  Handle h53;
  ASSERT_EQ(get(h52, 52), UNIRC_OK);
  ASSERT_EQ(get(h53, 53), UNIRC_OK);
  // The handle reports the id of the row it was filled from, which here is not the id that was
  // asked for.
  EXPECT_EQ(h53->collation_id, 52);
  expect_same_words(*h52, *h53);
}

// The weights of small_file(mark) at 'A'.., as page 0 of a handle.
std::vector<uint32_t> small_page(uint32_t mark) {
  // The mark lands in the bits from 16 up of the first weight only: mark 7 turns 0x10000402 into
  // 0x10070402.
  return {'A', 'C', 0x10000402 + (mark << 16), 0x10010402, 0x10020402};
}

TEST_F(CollationHandleTest, FileRowsTakeThePagesOfTheirFileAndTheListsOfEveryFile) {
  const std::vector<std::string> names = {"rusdict", "cyrdict", "turdict", "sjisbin",
                                          "eucjisbn", "gb2312bn", "cp932bin", "big5bin",
                                          "euckscbn"};
  // Each file's mark is its index in `names`, so a handle loaded from the wrong file shows a
  // different first weight.
  for (uint32_t i = 0; i < names.size(); ++i)
    tree_.write(names[i], sort_table_fixture::small_file(i));
  uint32_t file_rows = 0;
  for (int32_t id = 0; id <= 300; ++id) {
    const CollationRow* row = find_collation_row(id);
    if (row == nullptr || row->built_in != 0) continue;
    SCOPED_TRACE(id);
    ++file_rows;
    Handle handle;
    ASSERT_EQ(get(handle, id), UNIRC_OK);
    // The expectation starts from the row and replaces just the words that loading a file changes;
    // contractions, accents, group, options and mask must still be the row's. The two addresses
    // are copied from the handle itself because they differ from run to run, so the page table is
    // checked by its contents further down.
    unisort_Handle expected = handle_of(*row);
    expected.table_entry = handle->table_entry;
    expected.page_table = handle->page_table;
    expected.expansions = ae_expansions;
    expected.reorders = thai_lao_reorders;
    expected.holds_reference = 1;
    expect_same_words(*handle, expected);
    ASSERT_NE(handle->page_table, nullptr);
    EXPECT_EQ(handle->page_table->highest_page, 0);
    const auto mark = static_cast<uint32_t>(std::find(names.begin(), names.end(), row->file_name) -
                                            names.begin());
    EXPECT_EQ(page_words(*handle, 0), small_page(mark)) << row->file_name;
  }
  // Guards against a loop that passes because it skipped every row. Some rows share a file, as 58
  // and 59 do, so there are more rows than names.
  EXPECT_EQ(file_rows, 13u);
}

TEST_F(CollationHandleTest, ANamedTableTakesTheTemplateRowAndTheAskedId) {
  tree_.write("mine", sort_table_fixture::small_file(7));
  // The ids are the template's own, one that belongs to a built-in row, and one far past the ids
  // that have rows.
  for (int32_t id : {-2, 55, 1000}) {
    SCOPED_TRACE(id);
    Handle handle;
    ASSERT_EQ(get(handle, id, u"mine"), UNIRC_OK);
    EXPECT_EQ(handle->collation_id, id);
    EXPECT_EQ(handle->built_in, 0);
    EXPECT_EQ(handle->group, 0);
    EXPECT_EQ(handle->options, 0u) << "the template's options, not those of the id's row";
    EXPECT_EQ(handle->level_mask, mask_all_levels);
    EXPECT_EQ(handle->contractions, nullptr);
    EXPECT_EQ(handle->accents, nullptr);
    EXPECT_EQ(page_words(*handle, 0), small_page(7));
  }
}

TEST_F(CollationHandleTest, PagesTheFileLacksFallBackToTheDefaultPage) {
  using sort_table_fixture::index_at;
  using sort_table_fixture::store32;
  // Pages for the high bytes 0, 2 and 4; the header describes up to page 3, so page 4 and
  // every entry after it go unused, even one that points outside the data block.
  std::vector<uint8_t> bytes = sort_table_fixture::file_of(
      {{0, 0x20, {0x02096402}}, {2, 0x00, {0x08610402, 0x08610408}}, {4, 0x10, {0x11110402}}},
      3);
  // Entry 200 lies above the highest page of 3, so this offset must be neither followed nor
  // refused.
  store32(bytes, index_at(200), 0x7FFFFFFF);
  tree_.write("holes", bytes);
  Handle handle;
  ASSERT_EQ(get(handle, -2, u"holes"), UNIRC_OK);
  const PageTable& table = *handle->page_table;
  // The limit comes from the header, not from the highest page stored, which is 4. It is asserted
  // first because the lines below index `pages` up to 3.
  ASSERT_EQ(table.highest_page, 3);
  EXPECT_EQ(page_words(*handle, 0), (std::vector<uint32_t>{0x20, 0x20, 0x02096402}));
  EXPECT_EQ(table.pages[1], nullptr) << "index entry 0xFFFFFFFF";
  EXPECT_EQ(page_words(*handle, 2), (std::vector<uint32_t>{0, 1, 0x08610402, 0x08610408}));
  EXPECT_EQ(table.pages[3], nullptr);
  const auto& loaded = *static_cast<const LoadedSortTable*>(entry_of(*handle)->payload);
  // Page 0 takes two bounds and one weight, so page 2 starts at word 3 of the data block. Equal
  // addresses show that the page is not a copy.
  EXPECT_EQ(table.pages[2], loaded.data + 3) << "a page is read where the file holds it";
}

TEST_F(CollationHandleTest, HandlesOfOneFileShareItsLoadedTableUntilTheCacheLetsItGo) {
  tree_.write("rusdict", sort_table_fixture::small_file(1));
  tree_.write("turdict", sort_table_fixture::small_file(2));
  Handle first;
  Handle second;
  ASSERT_EQ(get(first, 58), UNIRC_OK);
  CacheEntry* entry = entry_of(*first);
  ASSERT_NE(entry, nullptr);
  // Both counts rise by one for each handle and fall by one when it is freed.
  EXPECT_EQ(entry->reference_count, 1);
  EXPECT_EQ(entry->reader_count, 1u);
  // Another id and an explicit name still lead to the same entry, because both requests end at the
  // same file.
  ASSERT_EQ(get(second, -2, u"rusdict"), UNIRC_OK);
  EXPECT_EQ(entry_of(*second), entry);
  EXPECT_EQ(entry->reference_count, 2);
  EXPECT_EQ(entry->reader_count, 2u);
  EXPECT_EQ(sort_table_cache().head, entry);
  EXPECT_EQ(entry->next, nullptr) << "one loaded table";
  EXPECT_NE(first->page_table, second->page_table) << "each handle owns its page table";
  EXPECT_EQ(first->page_table->pages[0], second->page_table->pages[0]);

  // A request with another first word keys another entry.
  i18nuni_Request read_only = default_request();
  read_only.write_back = 0;
  Handle other_key;
  ASSERT_EQ(unisort_HandleGetById(58, &read_only, nullptr, nullptr, other_key.out()), UNIRC_OK);
  EXPECT_NE(entry_of(*other_key), entry);

  EXPECT_EQ(unisort_SrtCacheClear(), UNIRC_IN_USE);
  // The entry for the changed request was inserted in front, which leaves the older one second.
  EXPECT_EQ(entry_of(*first), sort_table_cache().head->next) << "kept by the clear";
  ASSERT_EQ(first.free(), UNIRC_OK);
  EXPECT_EQ(entry->reference_count, 1);
  EXPECT_EQ(entry->reader_count, 1u);
  EXPECT_EQ(page_words(*second, 0), small_page(1));
  ASSERT_EQ(second.free(), UNIRC_OK);
  // Freeing the last handle brings the counts to zero but does not unload the table.
  EXPECT_EQ(entry->reference_count, 0);
  EXPECT_EQ(entry->reader_count, 0u);
  ASSERT_EQ(other_key.free(), UNIRC_OK);

  // Unused, both stay loaded until a newer entry's insertion lets the oldest go.
  const auto cached = [] {
    uint32_t count = 0;
    for (const CacheEntry* e = sort_table_cache().head; e != nullptr; e = e->next) ++count;
    return count;
  };
  EXPECT_EQ(cached(), 2u);
  Handle newer;
  // Id 72 reads the other file, so this has to insert a new entry; one in and one out leaves the
  // count at two.
  ASSERT_EQ(get(newer, 72), UNIRC_OK);
  EXPECT_EQ(cached(), 2u);
  // `entry` may point to released memory by now, so only its address may be compared.
  for (const CacheEntry* e = sort_table_cache().head; e != nullptr; e = e->next)
    EXPECT_NE(e, entry) << "the oldest unused entry went";
}

}  // namespace
