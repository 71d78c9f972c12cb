// Many threads on the shared caches at once, with the host's semaphores and with none
// registered: every result stays what one thread alone gets, and at the end no reference,
// lock or block is left over.
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <latch>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "collate/sort_table_cache.h"
#include "convert/conversion_table.h"
#include "messages/message_cache.h"
#include "messages/message_file_bytes.h"
#include "support/fresh_process.h"
#include "support/scratch_directory.h"
#include "support/utf16_strings.h"
#include "talvekuni.h"

namespace {

constexpr int thread_count = 32;
constexpr auto stress_time = std::chrono::seconds(1);

// --- The host: semaphores are pthread mutexes behind the words create hands out; memory is
// the C heap with a count of live blocks. Counts are kept under the semaphore itself, or
// relaxed, so that the host adds no ordering of its own between the library's threads.

namespace host {

constexpr int32_t semaphore_capacity = 8;
pthread_mutex_t semaphores[semaphore_capacity];
int64_t locks_taken[semaphore_capacity];  // written under the semaphore
int64_t locks_given_back[semaphore_capacity];
int32_t semaphores_made = 0;  // create runs in the registering thread only
std::atomic<int64_t> live_blocks{0};

int32_t TVU_CALL create(int32_t* word) {
  if (semaphores_made == semaphore_capacity) return 0;
  if (pthread_mutex_init(&semaphores[semaphores_made], nullptr) != 0) return 0;
  *word = semaphores_made++;
  return 1;
}
int32_t TVU_CALL destroy(int32_t word) { return pthread_mutex_destroy(&semaphores[word]) == 0; }
int32_t TVU_CALL lock(int32_t word) {
  if (pthread_mutex_lock(&semaphores[word]) != 0) return 0;
  ++locks_taken[word];
  return 1;
}
int32_t TVU_CALL unlock(int32_t word) {
  ++locks_given_back[word];
  return pthread_mutex_unlock(&semaphores[word]) == 0;
}
int32_t TVU_CALL fourth(int32_t) { return 1; }

void* TVU_CALL allocate(uint32_t size) {
  void* block = std::malloc(size);
  if (block != nullptr) live_blocks.fetch_add(1, std::memory_order_relaxed);
  return block;
}
void* TVU_CALL reallocate(void* block, uint32_t size) {
  void* moved = std::realloc(block, size);
  if (block == nullptr && moved != nullptr) live_blocks.fetch_add(1, std::memory_order_relaxed);
  return moved;
}
void TVU_CALL release(void* block) {
  if (block != nullptr) live_blocks.fetch_sub(1, std::memory_order_relaxed);
  std::free(block);
}

void register_routines() {
  unimem_RegisterCallbacks(allocate, reallocate, release);
  SCENARIO_CHECK(unisem_RegisterCallbacks(create, destroy, lock, fourth, unlock) == 1);
}

// Every lock given back, none held.
void check_semaphores_balanced() {
  SCENARIO_CHECK(semaphores_made == 4);
  for (int32_t word = 0; word < semaphores_made; ++word) {
    SCENARIO_CHECK(locks_taken[word] == locks_given_back[word]);
    SCENARIO_CHECK(pthread_mutex_trylock(&semaphores[word]) == 0);
    pthread_mutex_unlock(&semaphores[word]);
  }
}

}  // namespace host

// --- What the threads share: tables named by id and by name, several of them the same file,
// so that entries are shared, evicted by each other's loads and loaded again.

struct SharedTable {
  int32_t charset_id;
  const char16_t* name;  // null: the table of the id
};

constexpr SharedTable shared_tables[] = {
    {1252, nullptr}, {-2, u"cp1252"}, {850, nullptr},   {-2, u"cp850"},
    {12, nullptr},   {-2, u"iso88592"}, {37, nullptr},  {-2, u"koi8"},
    {932, nullptr},  {936, nullptr},  {949, nullptr},   {950, nullptr},
};
constexpr int table_count = sizeof shared_tables / sizeof shared_tables[0];

constexpr char16_t converted_text[] = u"Thread stress: 0123456789 ABCDEFG abcdefg.";
constexpr char16_t normalised_text[] = u"e\u0301 \u1E0B\u0323 \uFB01 \u00C5\u0327 \uAC00 A";
constexpr int form_count = 4;

// The messages the build puts into the installation tree, read by the one-call lookups.
constexpr const char16_t* message_languages[] = {u"eng", u"deu", u"jpn", u"ara"};
constexpr int message_language_count = 4;
// Collations by built-in id, by file-based id (several ids of one file) and by table name,
// so that sort tables are shared, evicted and loaded again too.
struct SharedCollation {
  int32_t id;
  const char16_t* name;  // null: the collation of the id
};

constexpr SharedCollation shared_collations[] = {
    {0, nullptr},  {55, nullptr}, {258, nullptr},  {58, nullptr},  {59, nullptr},
    {-2, u"rusdict"}, {63, nullptr}, {72, nullptr}, {74, nullptr}, {-2, u"turdict"},
    {259, nullptr}, {263, nullptr}, {264, nullptr},
};
constexpr int collation_count = sizeof shared_collations / sizeof shared_collations[0];

constexpr char16_t collated_text[] = u"\u00e7ay \u0401\u043b\u043a\u0430 \u0131l\u0131k "
                                     u"\u65e5\u672c ch-ab \u3042\u30a2";
constexpr char16_t other_collated_text[] = u"cay \u0415\u043b\u043a\u0430 Ilik \u65e5\u672c "
                                           u"chab \u3042\u30a2";

// What a collation makes of the texts: their order both ways, the sort key of one and the
// group key of the other.
struct Collated {
  int32_t forward;
  int32_t backward;
  std::vector<uint32_t> key;
  std::vector<uint16_t> group_key;
  bool operator==(const Collated&) const = default;
};

// What one thread alone gets, worked out before the threads start.
struct Expected {
  std::string bytes[table_count];
  std::u16string forms[form_count];
  std::u16string messages[message_language_count];
  Collated collated[collation_count];
};
Expected expected;

int32_t get_handle(int table, uniconv_Handle** handle) {
  const SharedTable& t = shared_tables[table];
  if (t.name == nullptr) return uniconv_HandleGet(t.charset_id, handle);
  i18nuni_Request request;
  i18nuni_RequestSetDefaults(&request);
  return uniconv_HandleGetU(t.charset_id, &request, nullptr, units(t.name), handle);
}

std::string narrowed(const uniconv_Handle* handle) {
  char out[128];
  const unichar* stop = nullptr;
  int32_t count = 0;
  SCENARIO_CHECK(uniconv_unistreamToS(handle, out, sizeof out, units(converted_text), &stop,
                                      &count) == UNIRC_OK);
  return std::string(out, static_cast<size_t>(count > 0 ? count - 1 : 0));
}

std::u16string widened(const uniconv_Handle* handle, const std::string& bytes) {
  char16_t out[128];
  const char* stop = nullptr;
  int32_t count = 0;
  SCENARIO_CHECK(uniconv_unistreamFromS(handle, reinterpret_cast<unichar*>(out), 128,
                                        bytes.c_str(), &stop, &count) == UNIRC_OK);
  return std::u16string(out, static_cast<size_t>(count > 0 ? count - 1 : 0));
}

std::u16string normalised(int32_t form) {
  char16_t out[64];
  int32_t length = 0;
  const unichar* stop = nullptr;
  SCENARIO_CHECK(unictfrm_Normalize(reinterpret_cast<unichar*>(out), 64, units(normalised_text),
                                    &length, &stop, form) == UNIRC_OK);
  return std::u16string(out, static_cast<size_t>(length));
}

// Message 0x101 of the database messages in one language, by a one-call lookup.
std::u16string tree_message(int language) {
  char16_t value[128];
  SCENARIO_CHECK(i18nuni_LookupByKeyNumImmed(units(message_languages[language]), units(u"win32"),
                                             units(u"dbmsgs"), 0x101,
                                             reinterpret_cast<unichar*>(value), 128) == UNIRC_OK);
  return value;
}

int32_t get_collation(int collation, unisort_Handle** handle) {
  const SharedCollation& c = shared_collations[collation];
  i18nuni_Request request;
  i18nuni_RequestSetDefaults(&request);
  return unisort_HandleGetById(c.id, &request, nullptr, c.name ? units(c.name) : nullptr, handle);
}

Collated collate(const unisort_Handle* handle) {
  Collated out;
  out.forward = unisort_StringCompare(handle, units(collated_text), units(other_collated_text));
  out.backward = unisort_StringCompare(handle, units(other_collated_text), units(collated_text));
  uint32_t key[64];
  int32_t length = 0;
  SCENARIO_CHECK(unisort_SortkeyConstruct(handle, units(collated_text), key, 64, &length) ==
                 UNIRC_OK);
  out.key.assign(key, key + length);
  uint16_t group_key[128];
  SCENARIO_CHECK(unisort_GroupSortkeyConstruct(handle, units(other_collated_text), group_key, 128,
                                               &length) == UNIRC_OK);
  out.group_key.assign(group_key, group_key + length);
  return out;
}

void work_out_expected() {
  for (int table = 0; table < table_count; ++table) {
    uniconv_Handle* handle = nullptr;
    SCENARIO_CHECK(get_handle(table, &handle) == UNIRC_OK);
    expected.bytes[table] = narrowed(handle);
    SCENARIO_CHECK(widened(handle, expected.bytes[table]) == converted_text);
    SCENARIO_CHECK(uniconv_HandleFree(handle) == UNIRC_OK);
  }
  for (int32_t form = 1; form <= form_count; ++form)
    expected.forms[form - 1] = normalised(form);
  for (int language = 0; language < message_language_count; ++language)
    expected.messages[language] = tree_message(language);
  for (int collation = 0; collation < collation_count; ++collation) {
    unisort_Handle* handle = nullptr;
    SCENARIO_CHECK(get_collation(collation, &handle) == UNIRC_OK);
    expected.collated[collation] = collate(handle);
    SCENARIO_CHECK(unisort_HandleFree(handle) == UNIRC_OK);
  }
}

// Message files: a few shared by every thread, read only, each with its module id set to its
// number; and one of its own for each thread, made and written back over and over.
constexpr int shared_message_files = 4;
std::u16string message_directory;

void make_shared_message_files(const ScratchDirectory& directory) {
  message_directory = u16(directory.path().string());
  for (int i = 0; i < shared_message_files; ++i) {
    message_file_bytes::File file;
    file.sections = {{1, u"section"}};
    for (int k = 0; k < 100; ++k)
      file.keys.push_back({static_cast<uint16_t>(k % 2), u"key" + u16(std::to_string(k)), u"value"});
    std::vector<uint8_t> bytes = file.bytes();
    message_file_bytes::put32(bytes, message_file_bytes::module_id_at, static_cast<uint32_t>(i));
    directory.write("shared" + std::to_string(i) + ".lcu", bytes);
  }
}

i18nuni_Handle* get_message_handle(const std::string& name) {
  const i18nuni_Request request{1, 0, 2};
  i18nuni_Handle* handle = nullptr;
  SCENARIO_CHECK(i18nuni_HandleGet(nullptr, units(message_directory), units(u16(name)), &request,
                                   &handle) == UNIRC_OK);
  return handle;
}

uint32_t module_id(const i18nuni_Handle* handle) {
  uint32_t id = 0xFFFFFFFF;
  SCENARIO_CHECK(i18nuni_GetModuleId(handle, &id) == UNIRC_OK);
  return id;
}

// --- The operations a thread runs in turn. A later subsystem adds its handles here in a line.

struct Worker {
  std::minstd_rand random;
  int index;
  // Handles kept from one turn to the next, so that entries stay in use while other threads
  // load, evict and clear.
  uniconv_Handle* kept[2] = {nullptr, nullptr};
  unsigned next_kept = 0;
  i18nuni_Handle* kept_message = nullptr;  // open for reading
  unisort_Handle* kept_collation = nullptr;
  uint32_t own_writes = 0;
  uint32_t own_edits = 0;
};

int pick(Worker& worker, int count) {
  return static_cast<int>(worker.random() % static_cast<unsigned>(count));
}

void convert_on_a_shared_table(Worker& worker) {
  const int table = pick(worker, table_count);
  uniconv_Handle* handle = nullptr;
  SCENARIO_CHECK(get_handle(table, &handle) == UNIRC_OK);
  SCENARIO_CHECK(uniconv_SetSubstituteChar(handle, 0x3F) == UNIRC_OK);
  const std::string bytes = narrowed(handle);
  SCENARIO_CHECK(bytes == expected.bytes[table]);
  SCENARIO_CHECK(widened(handle, bytes) == converted_text);
  uniconv_Handle*& slot = worker.kept[worker.next_kept++ % 2];
  if (slot != nullptr) SCENARIO_CHECK(uniconv_HandleFree(slot) == UNIRC_OK);
  slot = handle;
}

// A collation handle compares and builds keys; it is kept until the next turn frees it.
void collate_on_a_shared_table(Worker& worker) {
  const int collation = pick(worker, collation_count);
  unisort_Handle* handle = nullptr;
  SCENARIO_CHECK(get_collation(collation, &handle) == UNIRC_OK);
  SCENARIO_CHECK(collate(handle) == expected.collated[collation]);
  if (worker.kept_collation != nullptr)
    SCENARIO_CHECK(unisort_HandleFree(worker.kept_collation) == UNIRC_OK);
  worker.kept_collation = handle;
}

// A shared file read through a new handle, which is kept open until the next turn frees it
// (closing it as it goes).
void read_a_shared_message_file(Worker& worker) {
  const int file = pick(worker, shared_message_files);
  i18nuni_Handle* handle = get_message_handle("shared" + std::to_string(file));
  SCENARIO_CHECK(i18nuni_FileOpen(handle, I18NUNI_MODE_READ) == UNIRC_OK);
  SCENARIO_CHECK(module_id(handle) == static_cast<uint32_t>(file));
  if (worker.kept_message != nullptr) SCENARIO_CHECK(i18nuni_HandleFree(worker.kept_message) == UNIRC_OK);
  worker.kept_message = handle;
}

// The thread's own file made anew, changed, written back and read again.
void rewrite_own_message_file(Worker& worker) {
  const std::string name = "own" + std::to_string(worker.index);
  i18nuni_Handle* handle = get_message_handle(name);
  const uint32_t id = ++worker.own_writes;
  SCENARIO_CHECK(i18nuni_FileCreate(handle, 1, "stress") == UNIRC_OK);
  SCENARIO_CHECK(i18nuni_SetModuleId(handle, id) == UNIRC_OK);
  SCENARIO_CHECK(i18nuni_FileClose(handle) == UNIRC_OK);
  SCENARIO_CHECK(i18nuni_FileOpen(handle, I18NUNI_MODE_READ) == UNIRC_OK);
  SCENARIO_CHECK(module_id(handle) == id);
  SCENARIO_CHECK(i18nuni_FileClose(handle) == UNIRC_OK);
  SCENARIO_CHECK(i18nuni_HandleFree(handle) == UNIRC_OK);
}

// Keys of a shared file looked up and walked through a handle of its own, while other threads
// read the same image (and build its key index) at once; and a one-call lookup in the tree.
void look_up_shared_messages(Worker& worker) {
  const int file = pick(worker, shared_message_files);
  i18nuni_Handle* handle = get_message_handle("shared" + std::to_string(file));
  SCENARIO_CHECK(i18nuni_FileOpen(handle, I18NUNI_MODE_READ) == UNIRC_OK);
  const int key = pick(worker, 100);
  const std::u16string name = u"key" + u16(std::to_string(key));
  unichar value[16];
  SCENARIO_CHECK(i18nuni_LookupByKey(handle, units(name), value, 16) == UNIRC_OK);
  SCENARIO_CHECK(u16(value) == u"value");
  // Odd keys are in the section, even ones in none.
  SCENARIO_CHECK(i18nuni_LookupBySection(handle, units(u"section"), units(name), value, 16) ==
                 (key % 2 == 1 ? UNIRC_OK : UNIRC_KEY_NOT_FOUND));
  SCENARIO_CHECK(i18nuni_LookupByKey(handle, units(u"absent"), value, 16) == UNIRC_KEY_NOT_FOUND);
  unichar walked_key[16];
  i18nuni_KeyIteration record{units(u"section"), walked_key, value, 0, 16, 16, 1, 0, 0};
  int keys_in_section = 0;
  for (int32_t r = i18nuni_GetFirstKey(handle, &record); r == UNIRC_OK;
       r = i18nuni_GetNextKey(handle, &record))
    ++keys_in_section;
  SCENARIO_CHECK(keys_in_section == 50);
  SCENARIO_CHECK(i18nuni_HandleFree(handle) == UNIRC_OK);
  const int language = pick(worker, message_language_count);
  SCENARIO_CHECK(tree_message(language) == expected.messages[language]);
}

// The thread's own file edited in update mode, written back and read again: each turn adds a
// key, replaces the one before, removes the one before that, and moves keys through a
// section; every few turns the file starts anew.
void edit_own_message_file(Worker& worker) {
  const std::string name = "edited" + std::to_string(worker.index);
  i18nuni_Handle* handle = get_message_handle(name);
  const uint32_t turn = worker.own_edits++ % 32;
  SCENARIO_CHECK((turn == 0 ? i18nuni_FileCreate(handle, 1, "stress")
                            : i18nuni_FileOpen(handle, I18NUNI_MODE_UPDATE)) == UNIRC_OK);
  const std::u16string value = u"turn " + u16(std::to_string(turn));
  SCENARIO_CHECK(i18nuni_AddKeyNum(handle, turn, units(value)) == UNIRC_OK);
  if (turn >= 1) SCENARIO_CHECK(i18nuni_UpdateKeyNum(handle, turn - 1, units(u"again")) == UNIRC_OK);
  if (turn >= 2) SCENARIO_CHECK(i18nuni_DeleteKeyNum(handle, turn - 2) == UNIRC_OK);
  SCENARIO_CHECK(i18nuni_AddKeyBySection(handle, units(u"s"), units(value), units(u"in s")) ==
                 UNIRC_OK);
  if (turn % 4 == 3) SCENARIO_CHECK(i18nuni_DeleteSection(handle, units(u"s")) == UNIRC_OK);
  SCENARIO_CHECK(i18nuni_FileClose(handle) == UNIRC_OK);
  SCENARIO_CHECK(i18nuni_FileOpen(handle, I18NUNI_MODE_READ) == UNIRC_OK);
  unichar found[16];
  SCENARIO_CHECK(i18nuni_LookupByKeyNum(handle, turn, found, 16) == UNIRC_OK && u16(found) == value);
  if (turn >= 1)
    SCENARIO_CHECK(i18nuni_LookupByKeyNum(handle, turn - 1, found, 16) == UNIRC_OK &&
                   u16(found) == u"again");
  if (turn >= 2) SCENARIO_CHECK(i18nuni_LookupByKeyNum(handle, turn - 2, found, 16) == UNIRC_KEY_NOT_FOUND);
  // The section holds the keys added since it was last removed.
  unichar key[16];
  i18nuni_KeyIteration record{units(u"s"), key, found, 0, 16, 16, 1, 0, 0};
  uint32_t in_section = 0;
  int32_t r = i18nuni_GetFirstKey(handle, &record);
  for (; r == UNIRC_OK; r = i18nuni_GetNextKey(handle, &record)) ++in_section;
  SCENARIO_CHECK(turn % 4 == 3 ? r == UNIRC_SECTION_NOT_FOUND : in_section == turn % 4 + 1);
  SCENARIO_CHECK(i18nuni_HandleFree(handle) == UNIRC_OK);
}

void normalise(Worker& worker) {
  const int form = pick(worker, form_count);
  SCENARIO_CHECK(normalised(form + 1) == expected.forms[form]);
}

bool is_fixed_state(const unidebug_CacheState& state) {
  const unidebug_CacheState fixed{{0, 0, 0, 0, 0, 1, 0}};
  for (int i = 0; i < 7; ++i)
    if (state.word[i] != fixed.word[i]) return false;
  return true;
}

void clear_caches(Worker&) {
  const int32_t conversion = uniconv_CvtCacheClear();
  SCENARIO_CHECK(conversion == UNIRC_OK || conversion == UNIRC_CVT_IN_USE);
  for (const int32_t result : {unisort_SrtCacheClear(), i18nuni_MsgCacheClear()})
    SCENARIO_CHECK(result == UNIRC_OK || result == UNIRC_IN_USE);
  unidebug_CacheState state{};
  SCENARIO_CHECK(unidebug_GetMsgCacheState(&state) == UNIRC_OK && is_fixed_state(state));
}

struct Operation {
  const char* name;
  void (*run)(Worker&);
};

constexpr Operation operations[] = {
    {"conversion handles", convert_on_a_shared_table},
    {"collation handles", collate_on_a_shared_table},
    {"shared message files read", read_a_shared_message_file},
    {"own message files written", rewrite_own_message_file},
    {"shared message keys looked up", look_up_shared_messages},
    {"own message files edited", edit_own_message_file},
    {"normalisations", normalise},
    {"cache clears", clear_caches},
};
constexpr int operation_count = sizeof operations / sizeof operations[0];

// --- The caches checked at the end: no entry referenced, the clear complete, the state
// export agreeing.

struct SharedCache {
  tvu::tablefiles::TableCache& (*cache)();
  decltype(&uniconv_CvtCacheClear) clear;
  decltype(&unidebug_GetCvtCacheState) state;
};

const SharedCache shared_caches[] = {
    {tvu::convert::conversion_cache, uniconv_CvtCacheClear, unidebug_GetCvtCacheState},
    {tvu::collate::sort_table_cache, unisort_SrtCacheClear, unidebug_GetSrtCacheState},
    {tvu::messages::message_cache, i18nuni_MsgCacheClear, unidebug_GetMsgCacheState},
};

void check_caches_released() {
  for (const SharedCache& shared : shared_caches) {
    for (auto* entry = shared.cache().head; entry != nullptr; entry = entry->next)
      SCENARIO_CHECK(entry->reference_count == 0 && entry->reader_count == 0 &&
                     entry->writer_count == 0);
    SCENARIO_CHECK(shared.clear() == UNIRC_OK);
    SCENARIO_CHECK(shared.cache().head == nullptr);
    unidebug_CacheState state{};
    SCENARIO_CHECK(shared.state(&state) == UNIRC_OK && is_fixed_state(state));
  }
}

// --- The run.

void stress(const char* scenario) {
  work_out_expected();
  const ScratchDirectory directory("tvu_stress_messages");
  SCENARIO_CHECK(directory.made());
  make_shared_message_files(directory);
  std::atomic<uint64_t> done[operation_count] = {};
  std::latch start(thread_count);
  std::vector<std::thread> threads;
  for (int t = 0; t < thread_count; ++t) {
    threads.emplace_back([&, t] {
      Worker worker{std::minstd_rand(static_cast<unsigned>(t + 1)), t};
      start.arrive_and_wait();
      const auto deadline = std::chrono::steady_clock::now() + stress_time;
      uint64_t turns = 0;
      do {
        const int op = static_cast<int>(turns++ % operation_count);
        operations[op].run(worker);
        done[op].fetch_add(1, std::memory_order_relaxed);
      } while (turns < operation_count || std::chrono::steady_clock::now() < deadline);
      for (uniconv_Handle* handle : worker.kept)
        if (handle != nullptr) SCENARIO_CHECK(uniconv_HandleFree(handle) == UNIRC_OK);
      if (worker.kept_message != nullptr)
        SCENARIO_CHECK(i18nuni_HandleFree(worker.kept_message) == UNIRC_OK);
      if (worker.kept_collation != nullptr)
        SCENARIO_CHECK(unisort_HandleFree(worker.kept_collation) == UNIRC_OK);
    });
  }
  for (std::thread& thread : threads) thread.join();

  std::string figures;
  uint64_t total = 0;
  for (int op = 0; op < operation_count; ++op) {
    const uint64_t count = done[op].load();
    total += count;
    figures += std::string(op == 0 ? "" : ", ") + operations[op].name + " " +
               std::to_string(count);
  }
  std::printf("thread stress %s: %d threads, %" PRIu64 " operations (%s)\n", scenario,
              thread_count, total, figures.c_str());
  std::fflush(stdout);
  check_caches_released();
}

TEST(ThreadStress, WithTheHostsSemaphoresAndMemory) {
  run_in_fresh_process([] {
    host::register_routines();
    stress("with host semaphores");
    host::check_semaphores_balanced();
    SCENARIO_CHECK(host::live_blocks.load() == 0);
  });
}

// With nothing registered the library guards its caches with locks of its own; the rule
// that a lock used before registration closes it still holds.
TEST(ThreadStress, WithNothingRegistered) {
  run_in_fresh_process([] {
    stress("without registration");
    SCENARIO_CHECK(unisem_RegisterCallbacks(host::create, host::destroy, host::lock,
                                            host::fourth, host::unlock) == 0);
    SCENARIO_CHECK(host::semaphores_made == 0);
  });
}

}  // namespace
