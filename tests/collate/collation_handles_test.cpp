// Collation handle requests and releases through the public header: the codes of refused
// requests, sort table files refused or accepted by the reader, the sort-table cache's
// clear while handles share a table, lock failures and the header swap.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "collate/collation_handle_support.h"
#include "collate/sort_table_fixture.h"
#include "support/fresh_process.h"

namespace {

using namespace collation_test;
using namespace sort_table_fixture;

// A value no request leaves in handle_out.
unisort_Handle* const untouched = reinterpret_cast<unisort_Handle*>(uintptr_t{0x10});

// One request that must fail. `location_kind` has an effect only when `with_request` is true,
// since otherwise a null request is passed.
struct Refusal {
  const char* what;
  int32_t id;
  std::u16string name;  // empty: none
  bool with_request;
  uint32_t location_kind;
  int32_t expected;
};

TEST(CollationHandles, RefusedRequestsGiveTheirCodeAndNoHandle) {
  const SortTableTree tree;
  ASSERT_TRUE(tree.made());
  // No file is written to the tree, so the missing-file cases need no preparation. Several rows
  // break two rules at once and so fix the order of the checks: the template with neither name nor
  // request gives UNIRC_BAD_COLLATION, not UNIRC_BAD_REQUEST, and id -3 is refused before its
  // missing file is noticed.
  const std::vector<Refusal> refusals = {
      {"negative id", -1, u"", true, 0, UNIRC_BAD_COLLATION},
      {"most negative id", INT32_MIN, u"", true, 0, UNIRC_BAD_COLLATION},
      {"negative id with a name", -3, u"rusdict", true, 0, UNIRC_BAD_COLLATION},
      {"id without a row", 1, u"", true, 0, UNIRC_BAD_COLLATION},
      {"id past the table", 266, u"", true, 0, UNIRC_BAD_COLLATION},
      {"template without a name", -2, u"", true, 0, UNIRC_BAD_COLLATION},
      {"template without a name or a request", -2, u"", false, 0, UNIRC_BAD_COLLATION},
      {"file id without a request", 58, u"", false, 0, UNIRC_BAD_REQUEST},
      {"name without a request", -2, u"rusdict", false, 0, UNIRC_BAD_REQUEST},
      {"file id whose file is missing", 58, u"", true, 0, UNIRC_CANNOT_READ_FILE},
      {"name of a missing file", 45, u"absent", true, 0, UNIRC_CANNOT_READ_FILE},
      {"explicit directory not given", 58, u"", true, 2, UNIRC_BAD_LOCATION},
      {"unknown location kind", 58, u"", true, 7, UNIRC_BAD_LOCATION},
      {"name too long for a path", -2, std::u16string(300, u'a'), true, 0, UNIRC_BAD_LOCATION},
      {"name with an unpaired surrogate", -2, u"ab\xD800", true, 0, UNIRC_BAD_FILE_NAME},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    i18nuni_Request request = default_request();
    request.location_kind = r.location_kind;
    // Starting from a value that is neither null nor a real handle shows that the refusal itself
    // wrote the null.
    unisort_Handle* handle = untouched;
    EXPECT_EQ(unisort_HandleGetById(r.id, r.with_request ? &request : nullptr, nullptr,
                                    r.name.empty() ? nullptr : units(r.name), &handle),
              r.expected);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(unisort_SrtCacheClear(), UNIRC_OK) << "a refused request left an entry in use";
  }
  // Id 0 succeeds with a null request when it has somewhere to put the handle, so only the missing
  // output pointer can cause this refusal.
  EXPECT_EQ(unisort_HandleGetById(0, nullptr, nullptr, nullptr, nullptr),
            UNIRC_BAD_COLLATION_HANDLE);
  EXPECT_EQ(unisort_HandleFree(nullptr), UNIRC_BAD_COLLATION_HANDLE);
}

TEST(CollationHandles, BuiltInIdsNeedNoRequestAndFileIdsDo) {
  for (int32_t id : {0, 45, 50, 52, 53, 55, 69, 257, 258, 260}) {
    unisort_Handle* handle = untouched;
    EXPECT_EQ(unisort_HandleGetById(id, nullptr, nullptr, nullptr, &handle), UNIRC_OK) << id;
    EXPECT_EQ(unisort_HandleFree(handle), UNIRC_OK) << id;
  }
  // These are the ids whose rows name a sort table file. The missing request is reported even
  // though no such file has been written here.
  for (int32_t id : {58, 59, 63, 64, 72, 73, 74, 259, 261, 262, 263, 264, 265}) {
    unisort_Handle* handle = untouched;
    EXPECT_EQ(unisort_HandleGetById(id, nullptr, nullptr, nullptr, &handle), UNIRC_BAD_REQUEST)
        << id;
    EXPECT_EQ(handle, nullptr);
  }
}

// A file spoilt in one way, and what the reader makes of it.
struct Spoilt {
  const char* what;
  // Edits the bytes of a well-formed file in place, and may also change their number.
  std::function<void(std::vector<uint8_t>&)> spoil;
  int32_t expected;
};

// The data block of small_file(): one page of 5 words (first, last, three weights).
constexpr uint32_t small_file_words = 5;

// The offset counts 32-bit words from the start of the data block, not bytes, so 5 is the first
// word past the block of small_file().
void set_page_at(std::vector<uint8_t>& bytes, uint32_t high, uint32_t word_offset) {
  store32(bytes, index_at(high), word_offset);
}

// Overwrites the bounds of the first page and leaves its weights alone. Raising the last bound
// therefore promises weights that are not there: 'A' to 'D' needs 2 + 4 = 6 words and the block
// has 5.
void set_bounds(std::vector<uint8_t>& bytes, uint32_t first, uint32_t last) {
  store32(bytes, data_offset, first);
  store32(bytes, data_offset + 4, last);
}

// The end is a byte offset from the start of the file. A case that resizes the bytes must also
// call this if the header is to agree with the new size.
void set_end_offset(std::vector<uint8_t>& bytes, size_t end) {
  store32(bytes, end_offset_at, static_cast<uint32_t>(end));
}

TEST(SortTableFiles, TheReaderRefusesWhatDoesNotFitAndAcceptsTheRest) {
  const SortTableTree tree;
  ASSERT_TRUE(tree.made());
  // Two codes divide the failures. UNIRC_FILE_TOO_SHORT means the file stops before the place its
  // header promises; UNIRC_BAD_FILE_FORMAT means the bytes are there but contradict each other. An
  // end offset past the file is thus short, while one below the data is a bad format.
  const std::vector<Spoilt> files = {
      {"well formed", [](auto&) {}, UNIRC_OK},
      {"wrong magic", [](auto& b) { b[3] = 'X'; }, UNIRC_BAD_FILE_FORMAT},
      {"byte-order mark FF FE", [](auto& b) { b[6] = 0xFF, b[7] = 0xFE; }, UNIRC_BAD_FILE_FORMAT},
      {"data offset 1153", [](auto& b) { store32(b, 80, 1153); }, UNIRC_BAD_FILE_FORMAT},
      {"data offset 0", [](auto& b) { store32(b, 80, 0); }, UNIRC_BAD_FILE_FORMAT},
      {"end offset 1152", [](auto& b) { set_end_offset(b, 1152); }, UNIRC_BAD_FILE_FORMAT},
      {"end offset below the data", [](auto& b) { set_end_offset(b, 200); },
       UNIRC_BAD_FILE_FORMAT},
      {"empty file", [](auto& b) { b.clear(); }, UNIRC_FILE_TOO_SHORT},
      {"header cut short", [](auto& b) { b.resize(127); }, UNIRC_FILE_TOO_SHORT},
      {"ends inside the index", [](auto& b) { b.resize(600); }, UNIRC_FILE_TOO_SHORT},
      {"ends inside the data block", [](auto& b) { b.resize(b.size() - 4); },
       UNIRC_FILE_TOO_SHORT},
      {"end offset past the file", [](auto& b) { set_end_offset(b, b.size() + 4); },
       UNIRC_FILE_TOO_SHORT},
      {"index entry past the block",
       [](auto& b) { set_page_at(b, 0, small_file_words); }, UNIRC_BAD_FILE_FORMAT},
      {"index entry far past the block", [](auto& b) { set_page_at(b, 0, 0xFFFFFFFE); },
       UNIRC_BAD_FILE_FORMAT},
      {"page bounds cut by the block end",
       [](auto& b) { set_page_at(b, 0, small_file_words - 1); }, UNIRC_BAD_FILE_FORMAT},
      {"weights run past the block end",
       [](auto& b) { set_page_at(b, 0, small_file_words - 2); }, UNIRC_BAD_FILE_FORMAT},
      {"page bounds out of order", [](auto& b) { set_bounds(b, 'C', 'A'); },
       UNIRC_BAD_FILE_FORMAT},
      {"page bound above 255", [](auto& b) { set_bounds(b, 'A', 0x100); }, UNIRC_BAD_FILE_FORMAT},
      {"page longer than its weights", [](auto& b) { set_bounds(b, 'A', 'D'); },
       UNIRC_BAD_FILE_FORMAT},
      {"last weight in a partial word",
       [](auto& b) {
         // Two bytes go and the end offset moves with them. Without that second step the file
         // would be refused as too short before the half weight came into question.
         b.resize(b.size() - 2);
         set_end_offset(b, b.size());
       },
       UNIRC_BAD_FILE_FORMAT},
      {"a page of one weight", [](auto& b) { set_bounds(b, 'A', 'A'); }, UNIRC_OK},
      {"a page ending at low byte 255", [](auto& b) { set_bounds(b, 0xFD, 0xFF); }, UNIRC_OK},
      {"page above the highest page outside the block",
       [](auto& b) { set_page_at(b, 1, 0xFFFFFF00); }, UNIRC_OK},
      {"bytes after the end offset", [](auto& b) { b.resize(b.size() + 9, 0xEE); }, UNIRC_OK},
      {"the partial word after the pages",
       [](auto& b) {
         // Three bytes cannot form a whole word. They lie inside the stated end, but no page
         // reaches them, so the file is accepted.
         b.resize(b.size() + 3, 0xEE);
         set_end_offset(b, b.size());
       },
       UNIRC_OK},
      {"fields the reader does not interpret",
       [](auto& b) {
         // The offsets keep clear of the places that other cases show to be checked, such as byte
         // 3 of the magic, the byte-order mark at 6 and 7 and the data offset at 80.
         for (size_t i : {4u, 5u, 8u, 12u, 16u, 79u, 89u, 95u, 96u, 100u, 104u, 127u}) b[i] = 0xA5;
       },
       UNIRC_OK},
  };
  for (const Spoilt& file : files) {
    SCOPED_TRACE(file.what);
    // A fresh copy for each case keeps one case's damage out of the next.
    std::vector<uint8_t> bytes = small_file();
    file.spoil(bytes);
    tree.write("spoilt", bytes);
    const i18nuni_Request request = default_request();
    unisort_Handle* handle = untouched;
    EXPECT_EQ(unisort_HandleGetById(-2, &request, nullptr, units(u"spoilt"), &handle),
              file.expected);
    if (file.expected == UNIRC_OK) EXPECT_EQ(unisort_HandleFree(handle), UNIRC_OK);
    else EXPECT_EQ(handle, nullptr);
    // Every case reuses the same file name, so this clear is also what makes the next case read
    // its own file; a table left from an accepted case could answer in its place.
    EXPECT_EQ(unisort_SrtCacheClear(), UNIRC_OK);
  }
}

// Host memory routines that remember the largest block asked for.
uint32_t largest_request = 0;
void* TVU_CALL measuring_allocate(uint32_t size) {
  // Recorded before the allocation, so a huge request counts even if malloc then fails.
  if (size > largest_request) largest_request = size;
  return std::malloc(size);
}
void* TVU_CALL measuring_reallocate(void* block, uint32_t size) {
  if (size > largest_request) largest_request = size;
  return std::realloc(block, size);
}
void TVU_CALL measuring_free(void* block) { std::free(block); }

// The blocks are sized by the header, so a header promising more than its file holds is
// refused as short before any block is allocated, the index block included.
TEST(SortTableFiles, AFileShorterThanItsEndOffsetIsRefusedBeforeAnyBlock) {
  const SortTableTree tree;
  ASSERT_TRUE(tree.made());
  std::vector<uint8_t> bytes = small_file();
  // The header now claims a file of almost 4 GiB, while the bytes written stay as few as before.
  set_end_offset(bytes, 0xFFFFFFF0);
  tree.write("huge", bytes);
  // Registered callbacks hold for the whole process, so they are installed in one of their own,
  // where other tests cannot allocate through them or raise the recorded maximum.
  run_in_fresh_process([] {
    unimem_RegisterCallbacks(measuring_allocate, measuring_reallocate, measuring_free);
    Handle handle;
    SCENARIO_CHECK(get(handle, -2, u"huge") == UNIRC_FILE_TOO_SHORT);
    // An index of 256 four-byte entries takes 1024 bytes, so the strict bound rules out that block
    // as well as the data block.
    SCENARIO_CHECK(largest_request < 1024);
  });
}

TEST(SortTableCache, ClearKeepsTablesInUseAndReleasesThemOnceFree) {
  const SortTableTree tree;
  ASSERT_TRUE(tree.made());
  tree.write("rusdict", small_file());
  {
    // The handles live in an inner scope so that those not freed by hand are released before the
    // clear that must succeed.
    Handle first;
    Handle second;
    ASSERT_EQ(get(first, 58), UNIRC_OK);
    ASSERT_EQ(get(second, 59), UNIRC_OK);  // the same file
    EXPECT_EQ(unisort_SrtCacheClear(), UNIRC_IN_USE);
    EXPECT_EQ(first.free(), UNIRC_OK);
    // One of the two references is gone, and the other is still enough to keep the table.
    EXPECT_EQ(unisort_SrtCacheClear(), UNIRC_IN_USE);
    // The file goes; the table stays with the handle that uses it.
    std::filesystem::remove(tree.tables() / "rusdict.ust");
    // With the file removed, this request can succeed only from the cached table.
    Handle third;
    EXPECT_EQ(get(third, 58), UNIRC_OK);
  }
  EXPECT_EQ(unisort_SrtCacheClear(), UNIRC_OK);
  Handle again;
  EXPECT_EQ(get(again, 58), UNIRC_CANNOT_READ_FILE) << "cleared: the file is read again";
  unidebug_CacheState state;
  EXPECT_EQ(unidebug_GetSrtCacheState(&state), UNIRC_OK);
  EXPECT_EQ(unidebug_GetSrtCacheState(nullptr), UNIRC_NULL_POINTER);
}

// Semaphores of which the sort-table-cache one (made fourth) is refused while asked to be.
bool refuse_sort_table_lock = false;
// Numbers semaphores from 1 in the order they are made, which is how the lock routine can pick out
// the fourth. The counter lasts as long as the process.
int32_t TVU_CALL make_semaphore(int32_t* semaphore) {
  static int32_t next = 1;
  *semaphore = next++;
  return 1;
}
int32_t TVU_CALL semaphore_routine(int32_t) { return 1; }
// Returns 0 for failure, and does so only while the flag is set and only for semaphore 4; the
// other locks keep working.
int32_t TVU_CALL lock_semaphore(int32_t semaphore) {
  return semaphore == 4 && refuse_sort_table_lock ? 0 : 1;
}

// Gives out a raw pointer, not a handle that frees itself, because the scenario has to see a
// release fail and then repeat it.
int32_t get_for_scenario(int32_t id, unisort_Handle** handle_out) {
  const i18nuni_Request request = default_request();
  return unisort_HandleGetById(id, &request, nullptr, nullptr, handle_out);
}

TEST(CollationHandles, ALockThatCannotBeTakenRefusesFileHandlesOnly) {
  const SortTableTree tree;
  ASSERT_TRUE(tree.made());
  tree.write("rusdict", small_file());
  // A new process starts the numbering at 1 again and has made no semaphores yet.
  run_in_fresh_process([] {
    // Registration comes before the first handle request, so the locks that follow are made and
    // taken through these routines.
    SCENARIO_CHECK(unisem_RegisterCallbacks(make_semaphore, semaphore_routine, lock_semaphore,
                                            semaphore_routine, semaphore_routine) == 1);
    unisort_Handle* kept = nullptr;
    // Taken while the lock still works, since the refused release below needs a file-based handle
    // that exists.
    SCENARIO_CHECK(get_for_scenario(58, &kept) == UNIRC_OK);
    refuse_sort_table_lock = true;
    unisort_Handle* handle = untouched;
    SCENARIO_CHECK(get_for_scenario(58, &handle) == UNIRC_LOCK_FAILED && handle == nullptr);
    SCENARIO_CHECK(unisort_HandleFree(kept) == UNIRC_LOCK_FAILED);  // the handle stays
    SCENARIO_CHECK(unisort_SrtCacheClear() == UNIRC_LOCK_FAILED);
    SCENARIO_CHECK(get_for_scenario(45, &handle) == UNIRC_OK);  // built-in: no lock
    SCENARIO_CHECK(unisort_HandleFree(handle) == UNIRC_OK);
    refuse_sort_table_lock = false;
    // The same handle is released again, which is valid only because the failed release left it
    // whole.
    SCENARIO_CHECK(unisort_HandleFree(kept) == UNIRC_OK);
    // UNIRC_OK, where UNIRC_IN_USE was possible, shows that neither the refused request nor the
    // failed release left a count behind.
    SCENARIO_CHECK(unisort_SrtCacheClear() == UNIRC_OK);
  });
}

TEST(SortTableHeader, SwapReversesTheStatedFieldsOnly) {
  uint8_t header[128];
  // Each byte holds its own offset, so a byte that moved tells where it came from.
  for (int i = 0; i < 128; ++i) header[i] = static_cast<uint8_t>(i);
  unisort_ByteSwapHeader(header);
  uint8_t expected[128];
  for (int i = 0; i < 128; ++i) expected[i] = static_cast<uint8_t>(i);
  // Writes the expected bytes straight from the offsets: for a field at 8 of width 4, bytes 8 to
  // 11 become 11, 10, 9, 8.
  const auto reverse = [&expected](int at, int width) {
    for (int i = 0; i < width; ++i) expected[at + i] = static_cast<uint8_t>(at + width - 1 - i);
  };
  for (int at : {4, 6}) reverse(at, 2);
  for (int at : {8, 12, 80, 84, 96, 100}) reverse(at, 4);
  // All 128 bytes are compared, so a swap that touched anything outside the listed fields would
  // show up too.
  for (int i = 0; i < 128; ++i) EXPECT_EQ(header[i], expected[i]) << "byte " << i;
  // Swapping twice must restore the header, as reversing the same fields again undoes the first
  // pass.
  unisort_ByteSwapHeader(header);
  for (int i = 0; i < 128; ++i) EXPECT_EQ(header[i], i) << "byte " << i;
  // There is no result to check; the call passes by returning.
  unisort_ByteSwapHeader(nullptr);
}

}  // namespace
