// Message handles and the message cache: handles on one path and write-back flag share an
// entry, a free closes what it frees, and the cache keeps what handles still use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages/message_cache.h"
#include "messages/one_key_file_test.h"
#include "support/environment_guard.h"
#include "support/fresh_process.h"

namespace {

namespace bytes = message_file_bytes;

using MessageHandles = OneKeyFileTest;

// Sharing is judged by comparing entry pointers and counts. The two gets without an explicit flag
// bring one entry to 2, while the get with flag 0 starts an entry of its own at 1.
TEST_F(MessageHandles, OnePathAndWriteBackFlagShareOneEntry) {
  i18nuni_Handle* first = files_.handle("shared");
  i18nuni_Handle* second = files_.handle("shared");
  i18nuni_Handle* no_write_back = files_.handle("shared", 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->entry, second->entry);
  EXPECT_EQ(first->entry->reference_count, 2);
  EXPECT_NE(no_write_back->entry, first->entry);
  EXPECT_EQ(no_write_back->entry->reference_count, 1);
  // Getting a handle attaches it to an entry but opens nothing, so it starts closed and with no
  // cursor.
  for (i18nuni_Handle* h : {first, second, no_write_back}) {
    EXPECT_EQ(h->open, 0);
    EXPECT_EQ(h->cursor_entry, nullptr);
    EXPECT_EQ(h->cursor_page, nullptr);
  }
  // The separate entry loads separately.
  ASSERT_EQ(i18nuni_FileOpen(first, I18NUNI_MODE_READ), UNIRC_OK);
  ASSERT_EQ(i18nuni_FileOpen(no_write_back, I18NUNI_MODE_READ), UNIRC_OK);
  // Both handles read the same file on disk, so different page pointers show that loading one
  // entry did not fill the other.
  EXPECT_NE(image_of(first).pages, image_of(no_write_back).pages);
  EXPECT_EQ(i18nuni_HandleFree(first), UNIRC_OK);
  // Two handles counted 2, so the first free leaves 1. The entry is read through the second handle
  // because the first no longer exists.
  EXPECT_EQ(second->entry->reference_count, 1);
  EXPECT_EQ(i18nuni_HandleFree(second), UNIRC_OK);
  EXPECT_EQ(i18nuni_HandleFree(no_write_back), UNIRC_OK);
}

TEST_F(MessageHandles, TheImageKeepsTheRequestsNames) {
  i18nuni_Handle* handle = files_.handle("shared");
  // No open has taken place yet, so the names must be in the image from the moment the handle is
  // obtained.
  EXPECT_EQ(u16(image_of(handle).inner_name), u"user");  // a directory given by the caller
  EXPECT_EQ(u16(image_of(handle).outer_name), u"");
  EXPECT_EQ(i18nuni_HandleFree(handle), UNIRC_OK);
}

// Freeing a handle that is still open closes it, whoever else shares the entry, so that the
// entry never counts an open no handle holds.
TEST_F(MessageHandles, FreeingAnOpenHandleClosesIt) {
  i18nuni_Handle* writer = files_.handle("shared");
  i18nuni_Handle* other = files_.handle("shared");
  ASSERT_EQ(i18nuni_FileOpen(writer, I18NUNI_MODE_UPDATE), UNIRC_OK);
  ASSERT_EQ(i18nuni_SetModuleId(writer, 5), UNIRC_OK);
  EXPECT_EQ(i18nuni_HandleFree(writer), UNIRC_OK);  // written back as it is closed
  EXPECT_EQ(other->entry->writer_count, 0u);
  EXPECT_EQ(bytes::get32(files_.contents("shared"), bytes::module_id_at), 5u);
  // This open doubles as a check of the count: a writer still counted on the shared entry would
  // make it fail with UNIRC_NOT_OPEN.
  EXPECT_EQ(i18nuni_FileOpen(other, I18NUNI_MODE_UPDATE), UNIRC_OK);
  // The update has to end before the reader below opens, since a writer excludes readers of the
  // same entry.
  ASSERT_EQ(i18nuni_FileClose(other), UNIRC_OK);
  // Readers likewise.
  i18nuni_Handle* reader = files_.handle("shared");
  ASSERT_EQ(i18nuni_FileOpen(reader, I18NUNI_MODE_READ), UNIRC_OK);
  EXPECT_EQ(i18nuni_HandleFree(reader), UNIRC_OK);
  EXPECT_EQ(other->entry->reader_count, 0u);
  EXPECT_EQ(i18nuni_HandleFree(other), UNIRC_OK);
}

TEST_F(MessageHandles, FreeingTheLastHandleOfAChangedFileReturnsTheWriteBacksResult) {
  i18nuni_Handle* handle = files_.handle("shared");
  ASSERT_EQ(i18nuni_FileOpen(handle, I18NUNI_MODE_UPDATE), UNIRC_OK);
  // A close writes back only a changed file, so without this change the free would have no
  // write-back result to return.
  ASSERT_EQ(i18nuni_SetModuleId(handle, 9), UNIRC_OK);
  --image_of(handle).header.key_count;  // the image no longer agrees with its pages
  const std::vector<uint8_t> before = files_.contents("shared");
  EXPECT_EQ(i18nuni_HandleFree(handle), UNIRC_INCONSISTENT);
  EXPECT_EQ(files_.contents("shared"), before);
  // The handle is gone after the free, so the entry is looked up through the cache head. Both
  // counts must have dropped despite the failed write-back, or the cache clear in TearDown would
  // find the entry in use.
  const tvu::tablefiles::CacheEntry* entry = tvu::messages::message_cache().head;
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->writer_count, 0u);
  EXPECT_EQ(entry->reference_count, 0);
}

TEST_F(MessageHandles, AFreeOfAnEntryCountingNoHandleIsReportedAndStillFrees) {
  i18nuni_Handle* handle = files_.handle("shared");
  // The entry pointer is taken before the free because the handle cannot be used afterwards, while
  // the entry stays in the cache until a clear.
  tvu::tablefiles::CacheEntry* entry = handle->entry;
  entry->reference_count = 0;
  EXPECT_EQ(i18nuni_HandleFree(handle), UNIRC_INCONSISTENT);
  // The count must stay at 0 and not fall to -1.
  EXPECT_EQ(entry->reference_count, 0);
}

TEST_F(MessageHandles, ACacheClearKeepsEntriesInUseAndReleasesTheRest) {
  i18nuni_Handle* kept = files_.handle("shared");
  i18nuni_Handle* released = files_.handle("other");
  ASSERT_EQ(i18nuni_FileOpen(kept, I18NUNI_MODE_READ), UNIRC_OK);
  // The free leaves this entry in the cache with no references, which makes it the one the clear
  // may release.
  EXPECT_EQ(i18nuni_HandleFree(released), UNIRC_OK);
  // UNIRC_IN_USE tells that something was kept, not that nothing was done: the unreferenced entry
  // is gone afterwards and the kept one is alone in the list.
  EXPECT_EQ(i18nuni_MsgCacheClear(), UNIRC_IN_USE);
  ASSERT_EQ(tvu::messages::message_cache().head, kept->entry);
  EXPECT_EQ(kept->entry->next, nullptr);
  // The loaded image stays with its entry after the last handle is freed.
  EXPECT_EQ(i18nuni_HandleFree(kept), UNIRC_OK);
  ASSERT_NE(tvu::messages::message_cache().head, nullptr);
  EXPECT_NE(tvu::messages::image_of(tvu::messages::message_cache().head)->pages, nullptr);
  EXPECT_EQ(i18nuni_MsgCacheClear(), UNIRC_OK);
  EXPECT_EQ(tvu::messages::message_cache().head, nullptr);
}

TEST_F(MessageHandles, BadRequestsGetTheirCodesAndNoHandle) {
  // The two requests differ in the third value. With 2 the outer name may be null and the inner
  // one gives the directory; with 0 a null outer name is refused.
  const i18nuni_Request in_directory{1, 0, 2};
  const i18nuni_Request in_tree{1, 0, 0};
  struct Case {
    const char* name;
    const char16_t* outer;
    const char16_t* inner;
    const char16_t* file;
    const i18nuni_Request* request;
    int32_t code;
  };
  // Each row spoils one argument, so the code returned can be traced to the check that made it.
  const Case cases[] = {
      {"null request", nullptr, u"x", u"f", nullptr, UNIRC_BAD_REQUEST},
      {"null file name", nullptr, u"x", nullptr, &in_directory, UNIRC_BAD_FILE_NAME},
      {"file name leaving its directory", nullptr, u"x", u"..", &in_directory, UNIRC_BAD_FILE_NAME},
      {"null directory", nullptr, nullptr, u"f", &in_directory, UNIRC_BAD_LOCATION},
      {"null outer name in the tree", nullptr, u"inner", u"f", &in_tree, UNIRC_BAD_LOCATION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The handle starts out non-null, since with a null start the check below would pass even if
    // the call never wrote to it.
    i18nuni_Handle sentinel{};
    i18nuni_Handle* handle = &sentinel;  // a failed request stores null
    const auto text = [](const char16_t* t) { return t != nullptr ? units(t) : nullptr; };
    EXPECT_EQ(i18nuni_HandleGet(text(c.outer), text(c.inner), text(c.file), c.request, &handle),
              c.code);
    EXPECT_EQ(handle, nullptr);
  }
  const i18nuni_Request request{1, 0, 1};
  EXPECT_EQ(i18nuni_HandleGet(nullptr, nullptr, units(u"f"), &request, nullptr), UNIRC_BAD_HANDLE);
  EXPECT_EQ(i18nuni_HandleFree(nullptr), UNIRC_BAD_HANDLE);
  // A refused request must not leave an entry behind in the cache.
  EXPECT_EQ(tvu::messages::message_cache().head, nullptr);
}

// The scenario lambda captures nothing, so the path reaches it through this variable, which must
// be set before the fresh process is run.
std::string tree_root;

// In the installation tree the levels are cut to eight units and lower-cased, so names that
// differ only there reach one entry; FileCreate makes the directories and writes the inner
// name into the header.
TEST(MessageHandlesInTheTree, NamesDifferingInCaseOrAfterEightUnitsShareAnEntry) {
  MessageFiles root("tvu_message_tree");
  ASSERT_TRUE(root.made());
  tree_root = root.directory().string();
  run_in_fresh_process([] {
    EnvironmentGuard::set("TALVEKTEST", tree_root);
    const i18nuni_Request request{1, 0, 0};
    i18nuni_Handle* first = nullptr;
    i18nuni_Handle* second = nullptr;
    // "English1X" has nine units and is cut to "English1", then lower-cased to "english1".
    // "ENGLISH1" has exactly eight and gives the same, and both inner names become "win32".
    SCENARIO_CHECK(i18nuni_HandleGet(units(u"English1X"), units(u"Win32"), units(u"m"), &request,
                                     &first) == UNIRC_OK);
    SCENARIO_CHECK(i18nuni_HandleGet(units(u"ENGLISH1"), units(u"wIN32"), units(u"m"), &request,
                                     &second) == UNIRC_OK);
    SCENARIO_CHECK(first->entry == second->entry && first->entry->reference_count == 2);
    // The image keeps the first request's spelling, neither cut nor lower-cased. Only the path
    // uses the shortened form, and the second request does not replace the names.
    SCENARIO_CHECK(u16(image_of(first).outer_name) == u"English1X");
    SCENARIO_CHECK(u16(image_of(first).inner_name) == u"Win32");
    SCENARIO_CHECK(i18nuni_FileCreate(first, 0, "tree") == UNIRC_OK);
    SCENARIO_CHECK(i18nuni_FileClose(first) == UNIRC_OK);
    const std::string file = tree_root + "/locales/unicode/english1/win32/m.lcu";
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> written{std::istreambuf_iterator<char>(in), {}};
    // The created file has no keys, so the close writes a header and nothing more.
    SCENARIO_CHECK(written.size() == bytes::header_size);
    SCENARIO_CHECK(std::string(reinterpret_cast<const char*>(&written[bytes::inner_at])) == "Win32");
    SCENARIO_CHECK(i18nuni_HandleFree(first) == UNIRC_OK && i18nuni_HandleFree(second) == UNIRC_OK);
    SCENARIO_CHECK(i18nuni_MsgCacheClear() == UNIRC_OK);
  });
}

// --- Locks that cannot be taken: the message-cache lock (word 2) or the message-file lock
// (word 3), switched by the scenario.
int32_t failing_word = 0;
// Words are handed out as 1, 2, 3 in the order the library makes its semaphores. The numbers used
// for the cache and file locks depend on that order and must change with it.
int32_t TVU_CALL make_semaphore(int32_t* word) {
  static int32_t next = 1;
  *word = next++;
  return 1;
}
int32_t TVU_CALL destroy_semaphore(int32_t) { return 1; }
// A failing_word of 0 lets every lock succeed, because no semaphore is given the word 0.
int32_t TVU_CALL lock_semaphore(int32_t word) { return word == failing_word ? 0 : 1; }
int32_t TVU_CALL unlock_semaphore(int32_t) { return 1; }

std::string lock_directory;

TEST(MessageHandleLocks, ALockThatCannotBeTakenChangesNothing) {
  MessageFiles files("tvu_message_locks");
  ASSERT_TRUE(files.made());
  bytes::File file;
  file.keys = {{0, u"a", u"b"}};
  files.write("locked", file.bytes());
  lock_directory = files.directory().string();
  run_in_fresh_process([] {
    // The callbacks are registered ahead of the other library calls, so that the locks are made
    // through make_semaphore and carry the expected words.
    SCENARIO_CHECK(unisem_RegisterCallbacks(make_semaphore, destroy_semaphore, lock_semaphore,
                                            unlock_semaphore, unlock_semaphore) == 1);
    const std::u16string folder = u16(lock_directory);
    const i18nuni_Request request{1, 0, 2};
    const auto get = [&](i18nuni_Handle** handle) {
      return i18nuni_HandleGet(nullptr, units(folder), units(u"locked"), &request, handle);
    };
    constexpr int32_t cache_lock = 2, file_lock = 3;
    i18nuni_Handle* handle = nullptr;
    failing_word = cache_lock;
    SCENARIO_CHECK(get(&handle) == UNIRC_LOCK_FAILED && handle == nullptr);
    SCENARIO_CHECK(i18nuni_MsgCacheClear() == UNIRC_LOCK_FAILED);
    failing_word = 0;
    SCENARIO_CHECK(get(&handle) == UNIRC_OK);
    // The handle was obtained while all locks worked, so the failures that follow come from the
    // file lock alone.
    failing_word = file_lock;
    for (int32_t mode : {I18NUNI_MODE_READ, I18NUNI_MODE_UPDATE, I18NUNI_MODE_PROBE})
      SCENARIO_CHECK(i18nuni_FileOpen(handle, mode) == UNIRC_LOCK_FAILED && handle->open == 0);
    SCENARIO_CHECK(i18nuni_FileCreate(handle, 1, "x") == UNIRC_CANNOT_CREATE);  // its probe
    unidebug_CacheState state{};
    // Reading the cache state fails here although only the file lock is refused, so it needs that
    // lock too.
    SCENARIO_CHECK(unidebug_GetMsgCacheState(&state) == UNIRC_LOCK_FAILED);
    failing_word = 0;
    SCENARIO_CHECK(i18nuni_FileOpen(handle, I18NUNI_MODE_UPDATE) == UNIRC_OK);
    // The pending change gives the refused close something to lose, and the handle must therefore
    // stay open.
    SCENARIO_CHECK(i18nuni_SetModuleId(handle, 3) == UNIRC_OK);
    failing_word = file_lock;
    SCENARIO_CHECK(i18nuni_FileClose(handle) == UNIRC_LOCK_FAILED && handle->open == 1);
    // The handle is now open for writing, and the create reports the lock failure itself, unlike
    // the closed handle above, which got UNIRC_CANNOT_CREATE.
    SCENARIO_CHECK(i18nuni_FileCreate(handle, 1, "x") == UNIRC_LOCK_FAILED);
    // A free that cannot close the handle keeps it, with its reference, for a later try.
    SCENARIO_CHECK(i18nuni_HandleFree(handle) == UNIRC_LOCK_FAILED);
    SCENARIO_CHECK(handle->entry->reference_count == 1 && handle->entry->writer_count == 1);
    // A free needs both locks. The file lock works again and the cache lock is now refused, and
    // the handle must survive this failure as well, because the next free uses it again.
    failing_word = cache_lock;
    SCENARIO_CHECK(i18nuni_HandleFree(handle) == UNIRC_LOCK_FAILED);
    failing_word = 0;
    SCENARIO_CHECK(i18nuni_HandleFree(handle) == UNIRC_OK);
    // UNIRC_OK shows that the failed frees left no stray reference on the entry.
    SCENARIO_CHECK(i18nuni_MsgCacheClear() == UNIRC_OK);
  });
}

}  // namespace
