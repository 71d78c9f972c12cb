/*
 * Checks the cache of loaded tables: a singly linked list, newest entry first, whose entries carry
 * a reference count and an age. Insertion and touching change the ages, the ages pick which unused
 * entry an insertion evicts, and a clear drops what is not in use. The fixture uses a cache of its
 * own whose release routine only records payload ids, so the tests can read both which payloads
 * went and in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tablefiles/table_cache.h"
#include "support/failing_allocator.h"
#include "support/fresh_process.h"
#include "support/utf16_strings.h"

namespace {

using namespace tvu::tablefiles;
using tvu::frame::Semaphore;

std::vector<int> released;  // payload ids given to the release routine, in order
// Frees nothing: the payloads are elements of the fixture's array.
void record_release(void* payload) { released.push_back(*static_cast<int*>(payload)); }

class TableCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { released.clear(); }
  // Counts go to zero first, because a clear keeps entries in use and would leave them allocated.
  void TearDown() override {
    for (CacheEntry* e = cache_.head; e != nullptr; e = e->next) e->reference_count = 0;
    clear_cache_locked(cache_);
  }
  // A new entry for `path` with payload id `id`, inserted, then given its reference count.
  CacheEntry* add(const std::string& path, int id, int32_t references = 1,
                  uint32_t write_back = 1) {
    const i18nuni_Request request{write_back, 0, 0};
    CacheEntry* entry = nullptr;
    EXPECT_EQ(make_entry(units(u16(path)), &request, &entry), UNIRC_OK);
    // The entry keeps a pointer into payloads_, so that is a fixed array whose elements do not
    // move. It limits a test to 32 calls of add.
    payloads_[used_] = id;
    entry->payload = &payloads_[used_++];
    EXPECT_EQ(insert_entry(cache_, entry), UNIRC_OK);
    // Set after the insertion, so that the entry goes in with the count of 1 that make_entry gave
    // it.
    entry->reference_count = references;
    return entry;
  }
  std::vector<int> list_ids() const {
    std::vector<int> ids;
    for (CacheEntry* e = cache_.head; e != nullptr; e = e->next) ids.push_back(*static_cast<int*>(e->payload));
    return ids;
  }
  std::vector<int32_t> list_ages() const {
    std::vector<int32_t> ages;
    for (CacheEntry* e = cache_.head; e != nullptr; e = e->next) ages.push_back(e->age);
    return ages;
  }
  TableCache cache_{nullptr, &record_release, Semaphore::conversion_cache};
  int payloads_[32] = {};
  int used_ = 0;
};

TEST_F(TableCacheTest, NewEntryHasItsCreationValuesAndOwnPathCopy) {
  std::u16string path = u"charsets\\unicode\\n.uct";
  const i18nuni_Request request{0, 5, 2};
  CacheEntry* entry = nullptr;
  ASSERT_EQ(make_entry(units(path), &request, &entry), UNIRC_OK);
  // Changing the caller's text afterwards shows that the entry holds a copy.
  path[0] = u'X';
  EXPECT_EQ(narrow(entry->path), "charsets\\unicode\\n.uct");
  EXPECT_EQ(entry->request[0], 0u);
  EXPECT_EQ(entry->request[1], 5u);
  EXPECT_EQ(entry->request[2], 2u);
  EXPECT_EQ(entry->reference_count, 1);
  EXPECT_EQ(entry->age, 0);
  EXPECT_EQ(entry->open_mode, -1);
  EXPECT_EQ(entry->modified, 0u);
  EXPECT_EQ(entry->reader_count, 0u);
  EXPECT_EQ(entry->writer_count, 0u);
  EXPECT_EQ(entry->payload, nullptr);
  EXPECT_EQ(entry->next, nullptr);
  // The entry was never inserted, so no cache owns it and the test frees it itself.
  free_entry(entry);
}

TEST_F(TableCacheTest, KeyIsTheExactPathAndTheWriteBackFlag) {
  // The same path with a different write-back flag makes two separate entries.
  CacheEntry* kept = add("a\\t.uct", 1, 2, 1);
  CacheEntry* other = add("a\\t.uct", 2, 1, 0);
  CacheEntry* found = nullptr;
  const i18nuni_Request write_back{1, 9, 9};  // the other two words are no part of the key
  const i18nuni_Request no_write_back{0, 0, 0};
  EXPECT_EQ(find_entry(cache_, units(u16("a\\t.uct")), &write_back, &found), UNIRC_OK);
  EXPECT_EQ(found, kept);
  EXPECT_EQ(find_entry(cache_, units(u16("a\\t.uct")), &no_write_back, &found), UNIRC_OK);
  EXPECT_EQ(found, other);
  // The misses differ in case, by one unit too few, by one unit too many, and by being empty.
  for (const char* miss : {"A\\t.uct", "a\\t.uc", "a\\t.uctx", ""})
    EXPECT_EQ(find_entry(cache_, units(u16(miss)), &write_back, &found), UNIRC_NOT_CACHED) << miss;
}

TEST_F(TableCacheTest, AgesFollowUseAndTouchMakesTheMostRecent) {
  CacheEntry* a = add("a", 1);
  add("b", 2);
  add("c", 3);
  EXPECT_EQ(list_ids(), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(list_ages(), (std::vector<int32_t>{1, 2, 3}));
  // Touching a sets its age to 1 and adds one to the others: c goes from 1 to 2 and b from 2 to 3.
  touch_entry(cache_, a);
  EXPECT_EQ(list_ids(), (std::vector<int>{3, 2, 1}));  // touching does not move it
  EXPECT_EQ(list_ages(), (std::vector<int32_t>{2, 3, 1}));
  a->age = INT32_MAX;  // ages saturate instead of overflowing
  // Touching the head ages all other entries, a among them, and its age must stay at the maximum.
  touch_entry(cache_, cache_.head);
  EXPECT_EQ(a->age, INT32_MAX);
}

TEST_F(TableCacheTest, InsertionEvictsTheOldestUnusedFirstMetOnATie) {
  CacheEntry* first = add("x", 1);
  CacheEntry* second = add("y", 2);
  CacheEntry* third = add("z", 3);
  // List order z, y, x with ages 4, 7, 7: the first age 7 met (y, inserted later) goes.
  for (CacheEntry* e : {first, second, third}) e->reference_count = 0;
  third->age = 4, second->age = 7, first->age = 7;
  add("new", 4);
  EXPECT_EQ(released, (std::vector<int>{2}));
  EXPECT_EQ(list_ids(), (std::vector<int>{4, 3, 1}));
}

TEST_F(TableCacheTest, EntriesInUseAreNeverEvictedAndAtMostOneGoesPerInsertion) {
  add("used", 1);
  add("negative", 2)->reference_count = -1;  // only a count of exactly 0 is evictable
  add("unused1", 3);
  add("unused2", 4);
  // The list runs unused2, unused1, negative, used. The loop clears the first two counts and stops
  // at the -1, so used keeps its count of 1.
  for (CacheEntry* e = cache_.head; e != nullptr && e->reference_count == 1; e = e->next)
    e->reference_count = 0;  // unused2 (age 1) and unused1 (age 2)
  add("new", 5);
  // unused1 is older than unused2, so it goes first, and the second unused entry has to wait for
  // the next insertion.
  EXPECT_EQ(released, (std::vector<int>{3}));
  add("newer", 6);
  EXPECT_EQ(released, (std::vector<int>{3, 4}));
  add("newest", 7);  // nothing left with a count of 0
  EXPECT_EQ(released, (std::vector<int>{3, 4}));
  EXPECT_EQ(list_ids(), (std::vector<int>{7, 6, 5, 2, 1}));
}

TEST_F(TableCacheTest, ClearKeepsEntriesInUseAndReportsThem) {
  EXPECT_EQ(clear_cache_locked(cache_), UNIRC_OK);  // empty
  CacheEntry* a = add("a", 1);
  add("b", 2);
  CacheEntry* c = add("c", 3);
  a->reference_count = 0;
  // A clear keeps only counts above zero, so -2 is released here, although an insertion does not
  // evict a negative count.
  c->reference_count = -2;
  EXPECT_EQ(clear_cache_locked(cache_), UNIRC_IN_USE);
  // Released in list order, newest first: c, then a.
  EXPECT_EQ(released, (std::vector<int>{3, 1}));
  EXPECT_EQ(list_ids(), (std::vector<int>{2}));
  cache_.head->reference_count = 0;
  EXPECT_EQ(clear_cache_locked(cache_), UNIRC_OK);
  EXPECT_EQ(cache_.head, nullptr);
  // A payload whose handles are all gone stays loaded until the next insertion.
  add("d", 4)->reference_count = 0;
  EXPECT_EQ(released, (std::vector<int>{3, 1, 2}));
  add("e", 5);
  EXPECT_EQ(released, (std::vector<int>{3, 1, 2, 4}));
}

TEST(TableCacheMemory, MakeEntryFailureLeavesNothingAllocated) {
  run_in_fresh_process([] {
    failing_allocator::install();
    const i18nuni_Request request{1, 0, 0};
    // A finished entry consists of two blocks, as the count of live blocks below shows. The second
    // failure is the harder case, since the first block already exists and must be given back.
    for (uint64_t failing : {1u, 2u}) {
      failing_allocator::arm(failing);
      CacheEntry* entry = nullptr;
      SCENARIO_CHECK(make_entry(units(u16("p")), &request, &entry) == UNIRC_NO_MEMORY);
      SCENARIO_CHECK(entry == nullptr);
      SCENARIO_CHECK(failing_allocator::live_blocks() == 0);
    }
    failing_allocator::disarm();
    CacheEntry* entry = nullptr;
    SCENARIO_CHECK(make_entry(units(u16("p")), &request, &entry) == UNIRC_OK);
    SCENARIO_CHECK(failing_allocator::live_blocks() == 2);
    free_entry(entry);
    SCENARIO_CHECK(failing_allocator::live_blocks() == 0);
  });
}

}  // namespace
