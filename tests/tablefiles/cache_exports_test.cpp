/*
 * Checks the exported cache functions of the conversion, message and sort table caches: the debug
 * state queries and the clears. Entries are built with make_entry, given a payload of the kind
 * that cache releases, and inserted straight into the cache's list, so no table file is needed. An
 * entry's reference count then decides whether a clear removes it. The caches are shared by the
 * whole process, so the tests leave them empty, and the lock failures run in processes of their
 * own.
 */
#include <gtest/gtest.h>

#include "collate/sort_table.h"
#include "collate/sort_table_cache.h"
#include "convert/conversion_table.h"
#include "frame/memory.h"
#include "messages/message_cache.h"
#include "messages/message_image.h"
#include "support/fresh_process.h"
#include "support/utf16_strings.h"
#include "talvekuni.h"

namespace {

using StateQuery = int32_t(TVU_CALL*)(unidebug_CacheState*);
constexpr StateQuery state_queries[] = {unidebug_GetMsgCacheState, unidebug_GetCvtCacheState,
                                        unidebug_GetSrtCacheState};

// Each query must write all seven words, with 1 only in word 5, even while the conversion cache
// holds an entry.
TEST(CacheExports, StateQueriesReportFixedValuesWhateverTheCacheHolds) {
  // Something in the conversion cache, to show the record does not depend on it.
  const i18nuni_Request request{1, 0, 0};
  tvu::tablefiles::CacheEntry* entry = nullptr;
  ASSERT_EQ(tvu::tablefiles::make_entry(units(u16("x.uct")), &request, &entry), UNIRC_OK);
  // The payload has to be a real conversion table, because the clear at the end hands it to that
  // cache's release routine.
  entry->payload = tvu::convert::new_loaded_table();
  tvu::tablefiles::insert_entry(tvu::convert::conversion_cache(), entry);
  for (StateQuery query : state_queries) {
    unidebug_CacheState state;
    // Filled beforehand so that a word the query leaves unwritten shows up as a mismatch.
    for (uint32_t& word : state.word) word = 0xDEAD;
    EXPECT_EQ(query(&state), UNIRC_OK);
    const unidebug_CacheState expected{{0, 0, 0, 0, 0, 1, 0}};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(state.word[i], expected.word[i]) << i;
    EXPECT_EQ(query(nullptr), UNIRC_NULL_POINTER);
  }
  EXPECT_EQ(uniconv_CvtCacheClear(), UNIRC_CVT_IN_USE);  // the entry counts one handle
  // With the count at zero the clear may take the entry, which also empties the shared cache for
  // the next test.
  entry->reference_count = 0;
  EXPECT_EQ(uniconv_CvtCacheClear(), UNIRC_OK);
  EXPECT_EQ(tvu::convert::conversion_cache().head, nullptr);
}

// One cache's clear function with what is needed to fill that cache. in_use_code differs: the
// conversion cache has a code of its own, the other two share UNIRC_IN_USE.
struct ClearCase {
  const char* name;
  int32_t(TVU_CALL* clear)();
  tvu::tablefiles::TableCache& (*cache)();
  void* (*new_payload)();
  int32_t in_use_code;
};

// An empty message image, which the message cache's release routine takes apart.
void* new_image() {
  // Taken from the library's own allocator, since the library's release routine is what gives it
  // back.
  auto* image = static_cast<tvu::messages::MessageImage*>(
      tvu::frame::allocate(sizeof(tvu::messages::MessageImage)));
  *image = tvu::messages::MessageImage{};
  return image;
}

const ClearCase clear_cases[] = {
    {"conversion", uniconv_CvtCacheClear, tvu::convert::conversion_cache,
     [] { return static_cast<void*>(tvu::convert::new_loaded_table()); }, UNIRC_CVT_IN_USE},
    {"message", i18nuni_MsgCacheClear, tvu::messages::message_cache, new_image, UNIRC_IN_USE},
    {"sort table", unisort_SrtCacheClear, tvu::collate::sort_table_cache,
     [] { return static_cast<void*>(tvu::collate::new_loaded_sort_table()); }, UNIRC_IN_USE},
};

TEST(CacheExports, ClearsReleaseUnusedEntriesAndKeepUsedOnes) {
  for (const ClearCase& c : clear_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.clear(), UNIRC_OK);  // empty
    const i18nuni_Request request{1, 0, 0};
    tvu::tablefiles::CacheEntry* used = nullptr;
    tvu::tablefiles::CacheEntry* unused = nullptr;
    ASSERT_EQ(tvu::tablefiles::make_entry(units(u16("used")), &request, &used), UNIRC_OK);
    ASSERT_EQ(tvu::tablefiles::make_entry(units(u16("unused")), &request, &unused), UNIRC_OK);
    used->payload = c.new_payload();
    unused->payload = c.new_payload();
    // The unused entry goes in last. An insertion can evict an entry of count 0 already in the
    // list, so in the other order the clear might find nothing to release.
    unused->reference_count = 0;
    tvu::tablefiles::insert_entry(c.cache(), used);
    tvu::tablefiles::insert_entry(c.cache(), unused);
    EXPECT_EQ(c.clear(), c.in_use_code);
    // Fatal on a mismatch, because the lines below go on using the entry.
    ASSERT_EQ(c.cache().head, used);
    EXPECT_EQ(used->next, nullptr);
    used->reference_count = 0;
    EXPECT_EQ(c.clear(), UNIRC_OK);
    EXPECT_EQ(c.cache().head, nullptr);
  }
}

// Numbers semaphores 1, 2, 3 and so on in order of creation; lock_semaphore tells them apart by
// these numbers alone.
int32_t TVU_CALL make_semaphore(int32_t* semaphore) {
  static int32_t next = 1;
  *semaphore = next++;
  return 1;
}
int32_t TVU_CALL destroy_semaphore(int32_t) { return 1; }
// The conversion-cache (1), message-cache (2) and message-file (3) semaphores can never be
// taken.
int32_t TVU_CALL lock_semaphore(int32_t semaphore) { return semaphore <= 3 ? 0 : 1; }
int32_t TVU_CALL unlock_semaphore(int32_t) { return 1; }

TEST(CacheExports, LockFailuresAreReportedAndChangeNothing) {
  run_in_fresh_process([] {
    SCENARIO_CHECK(unisem_RegisterCallbacks(make_semaphore, destroy_semaphore, lock_semaphore,
                                            unlock_semaphore, unlock_semaphore) == 1);
    unidebug_CacheState state{};
    SCENARIO_CHECK(unidebug_GetMsgCacheState(&state) == UNIRC_LOCK_FAILED);
    // Word 5 is 1 after a successful query, so the 0 shows that the failed one left the record
    // alone.
    SCENARIO_CHECK(state.word[5] == 0);
    SCENARIO_CHECK(unidebug_GetCvtCacheState(&state) == UNIRC_OK);  // takes no lock
    SCENARIO_CHECK(uniconv_CvtCacheClear() == UNIRC_LOCK_FAILED);
    SCENARIO_CHECK(i18nuni_MsgCacheClear() == UNIRC_LOCK_FAILED);
    SCENARIO_CHECK(unisort_SrtCacheClear() == UNIRC_OK);  // its semaphore is taken
  });
  run_in_fresh_process([] {
    SCENARIO_CHECK(unisem_RegisterCallbacks(make_semaphore, destroy_semaphore, lock_semaphore,
                                            unlock_semaphore, unlock_semaphore) == 1);
    // Cleanup affects the whole process, hence a second process instead of more checks in the
    // first.
    unisem_Cleanup();  // every lock fails from now on
    unidebug_CacheState state{};
    SCENARIO_CHECK(unidebug_GetSrtCacheState(&state) == UNIRC_OK);
    for (const ClearCase& c : clear_cases) SCENARIO_CHECK(c.clear() == UNIRC_LOCK_FAILED);
  });
}

}  // namespace
