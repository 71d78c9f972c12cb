// Every function that allocates, swept with each of its allocations failing in turn. A row
// is one representative call: a name, the codes an allocation failure gives, whether the call
// may overcome a failure, the files it touches, and a lambda. A subsystem adds its calls as
// rows of its own table below and names the table in the test.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "collate/collation_handle.h"
#include "collate/sort_table_fixture.h"
#include "convert/registry.h"
#include "convert/table_names.h"
#include "convert_tables/loaded_table.h"
#include "hardening/allocation_sweep.h"
#include "messages/message_file_bytes.h"
#include "messages/message_files_fixture.h"
#include "support/fresh_process.h"
#include "support/scratch_directory.h"
#include "support/utf16_strings.h"

namespace {

using allocation_sweep::FailureCodes;
using allocation_sweep::Outcome;
using allocation_sweep::SweptCall;

// A conversion-handle request fails with its own code for the handle, the cache entry and
// the loaded-table record; a table block is tried again after the cache gave back its unused
// tables, and only when that fails too does the request give the loader's code.
const FailureCodes handle_failure{{UNIRC_CVT_NO_MEMORY}, {}, false};
const FailureCodes table_handle_failure{{UNIRC_CVT_NO_MEMORY}, {UNIRC_NO_MEMORY}, true};
const FailureCodes table_load_failure{{UNIRC_NO_MEMORY}, {}, true};

std::string table_file(const std::string& name) {
  return std::string(TVU_ROOT_DIR) + "/charsets/unicode/" + name + ".uct";
}

// Text long enough that the table families move to their direct arrays, the one allocation
// of a conversion: Latin, Greek, Cyrillic, kana, ideographs, Hangul and a surrogate pair.
const Units& long_text() {
  static const Units text = [] {
    const Units piece = utf16({'A', 'z', '0', ' ', 0xE9, 0x20AC, 0x3B1, 0x410, 0x3000, 0x3001,
                               0x3042, 0x30A2, 0xFF71, 0x4E00, 0x4E01, 0x65E5, 0x672C, 0xAC00,
                               0xD55C, 0x20000});
    Units units;
    while (units.size() < 40000) units.insert(units.end(), piece.begin(), piece.end());
    return terminated(units);
  }();
  return text;
}

// Room for the long text in any set, and more than a direct array needs.
constexpr int32_t output_room = 4 * 40000 + 64;

// Converts the long text into the handle's set and that back, noting every result, count and
// element.
void convert_long_text(const uniconv_Handle* handle, Outcome& outcome) {
  std::vector<char> bytes(output_room);
  int32_t count = 0;
  outcome.note(uniconv_unistrToS(handle, bytes.data(), output_room, long_text().data(), &count));
  outcome.note(count);
  outcome.note(bytes.data(), static_cast<size_t>(count));
  std::vector<unichar> back(output_room);
  outcome.note(uniconv_unistrFromS(handle, back.data(), output_room, bytes.data(), &count));
  outcome.note(count);
  outcome.note(back.data(), static_cast<size_t>(count) * sizeof(unichar));
}

// Records a handle request's result; false when it failed.
bool granted(Outcome& outcome, int32_t result, const uniconv_Handle* handle) {
  outcome.result = result;
  if (result == UNIRC_OK) return true;
  if (handle != nullptr) outcome.flaw = "a failed request left a handle";
  return false;
}

bool get(Outcome& outcome, uniconv_Handle*& handle, int32_t id,
         const char16_t* table_name = nullptr) {
  i18nuni_Request request;
  i18nuni_RequestSetDefaults(&request);
  handle = nullptr;
  const unichar* name = table_name != nullptr ? units(table_name) : nullptr;
  return granted(outcome, uniconv_HandleGetU(id, &request, nullptr, name, &handle), handle);
}

// Gets a handle, gives it to `use` and frees it, noting all in `outcome`.
template <class Use>
void with_handle(Outcome& outcome, int32_t id, const char16_t* table_name, Use use) {
  uniconv_Handle* handle = nullptr;
  if (!get(outcome, handle, id, table_name)) return;
  use(handle);
  outcome.note(uniconv_HandleFree(handle));
}

void no_use(const uniconv_Handle*) {}

// A handle used on the long text and freed.
Outcome use_handle(int32_t id, const char16_t* table_name = nullptr) {
  Outcome outcome;
  with_handle(outcome, id, table_name, [&](auto* handle) { convert_long_text(handle, outcome); });
  return outcome;
}

// A second handle on a cached table shares its entry.
Outcome share_cached_table() {
  Outcome outcome;
  with_handle(outcome, 936, nullptr, [&](auto*) {
    with_handle(outcome, 936, nullptr, [&](auto* second) { convert_long_text(second, outcome); });
  });
  return outcome;
}

// A table loaded while another lies unused in the cache: short of memory, the loader gives
// the unused one back and tries again.
Outcome load_beside_unused_table() {
  Outcome unused;
  with_handle(unused, 1252, nullptr, no_use);
  return unused.result == UNIRC_OK ? use_handle(936) : unused;
}

// A cache clear keeps the table in use and releases the other.
Outcome clear_with_one_table_in_use() {
  Outcome outcome;
  with_handle(outcome, 936, nullptr, [&](auto* kept) {
    with_handle(outcome, 1252, nullptr, no_use);
    if (outcome.result != UNIRC_OK) return;
    outcome.note(uniconv_CvtCacheClear());
    convert_long_text(kept, outcome);
  });
  outcome.note(uniconv_CvtCacheClear());
  return outcome;
}

// The conversion-table loader on its own: a failed load keeps none of its blocks.
Outcome load_table(const std::string& name) {
  const LoadedTable loaded(table_file(name));
  Outcome outcome;
  outcome.result = loaded.result();
  if (loaded.entry() == nullptr || loaded.entry()->payload == nullptr) return outcome;
  const auto& table = loaded.table();
  const bool blocks_kept = table.to_unicode_index != nullptr ||
                           table.from_unicode_index != nullptr ||
                           table.to_unicode_data != nullptr || table.from_unicode_data != nullptr;
  if (outcome.result != UNIRC_OK && blocks_kept) outcome.flaw = "a failed load kept a block";
  if (outcome.result == UNIRC_OK) outcome.note(&table.header, sizeof table.header);
  return outcome;
}

// The custom routines copy every unit or byte as it is.
template <class Out, class In>
int32_t copy_elements(Out* output, int32_t output_size, const In* input, int32_t* count_out) {
  int32_t n = 0;
  for (; n < output_size - 1 && input[n] != 0; ++n)
    output[n] = static_cast<Out>(static_cast<std::make_unsigned_t<In>>(input[n]));
  output[n] = 0;
  *count_out = n + 1;
  return UNIRC_OK;
}
int32_t TVU_CALL custom_from_unicode(char* output, int32_t output_size, const unichar* input,
                                     int32_t* count_out, void*) {
  return copy_elements(output, output_size, input, count_out);
}
int32_t TVU_CALL custom_to_unicode(unichar* output, int32_t output_size, const char* input,
                                   int32_t* count_out, void*) {
  return copy_elements(output, output_size, input, count_out);
}

Outcome use_custom_handle() {
  Outcome outcome;
  uniconv_Handle* handle = nullptr;
  const int32_t result =
      uniconv_HandleGetCustom(77, custom_from_unicode, custom_to_unicode, nullptr, 1, &handle);
  if (!granted(outcome, result, handle)) return outcome;
  convert_long_text(handle, outcome);
  outcome.note(uniconv_HandleFree(handle));
  return outcome;
}

// A row for every registry id: the built-in converters allocate their handle alone; the
// others load their table (the generic id -2 one named by the caller, a request by table
// name).
SweptCall registry_row(int32_t id) {
  const std::string name = "handle of id " + std::to_string(id);
  const tvu::convert::Converter* descriptor = nullptr;
  tvu::convert::find_descriptor(id, &descriptor);
  if (descriptor->built_in != 0) return {name, handle_failure, {}, [id] { return use_handle(id); }};
  if (id == tvu::convert::generic_table_id)
    return {name, table_handle_failure, {table_file("cp1250")},
            [id] { return use_handle(id, u"cp1250"); }};
  char table[tvu::convert::table_name_bytes] = {};
  tvu::convert::table_name_of(id, table);
  return {name, table_handle_failure, {table_file(table)}, [id] { return use_handle(id); }};
}

std::vector<SweptCall> conversion_calls() {
  std::vector<SweptCall> calls;
  uint32_t rows = 0;
  const tvu::convert::Converter* registry = tvu::convert::registry_rows(&rows);
  for (uint32_t i = 0; i < rows; ++i) calls.push_back(registry_row(registry[i].charset_id));
  const std::vector<SweptCall> more = {
      {"handle of an id without a row", table_handle_failure, {table_file("cp1252")},
       [] { return use_handle(1252); }},
      {"handle by table name with an id", table_handle_failure, {table_file("sjis")},
       [] { return use_handle(5000, u"sjis"); }},
      {"custom handle", handle_failure, {}, use_custom_handle},
      {"second handle on a cached table", table_handle_failure, {table_file("cp936")},
       share_cached_table},
      {"table load beside an unused table", table_handle_failure,
       {table_file("cp1252"), table_file("cp936")}, load_beside_unused_table},
      {"cache clear with a table in use", table_handle_failure,
       {table_file("cp1252"), table_file("cp936")}, clear_with_one_table_in_use},
      {"conversion table load", table_load_failure, {table_file("cp932")},
       [] { return load_table("cp932"); }},
  };
  calls.insert(calls.end(), more.begin(), more.end());
  return calls;
}

// A collation-handle request fails with UNIRC_NO_MEMORY for the handle, the cache entry,
// the loaded-table record and the page table; a table block is tried again after the cache
// gave back its unused tables.
const FailureCodes collation_handle_failure{{UNIRC_NO_MEMORY}, {}, false};
const FailureCodes sort_table_handle_failure{{UNIRC_NO_MEMORY}, {}, true};

// Notes what a collation handle holds: its id, options and mask, and the words of every page
// of its page table.
void note_collation(const unisort_Handle* handle, Outcome& outcome) {
  outcome.note(handle->collation_id);
  outcome.note(handle->options);
  outcome.note(handle->level_mask);
  const tvu::collate::PageTable* table = handle->page_table;
  outcome.note(table->highest_page);
  for (int32_t high = 0; high <= table->highest_page; ++high) {
    const tvu::collate::Page page = table->pages[high];
    if (page != nullptr) outcome.note(page, (2 + page[1] - page[0] + 1) * sizeof(uint32_t));
  }
}

// Notes the group sort key of a long text, with the result of its construction as the
// call's result.
void note_group_key_of_long_text(const unisort_Handle* handle, Outcome& outcome) {
  static const Units text = terminated(Units(long_text().begin(), long_text().begin() + 400));
  int32_t size = 0;
  outcome.note(unisort_SortkeySize(handle, text.data(), &size));
  outcome.note(size);
  if (size <= 256) outcome.flaw = "the sort key fits the work area";
  std::vector<uint16_t> units(4096);
  int32_t length = 0;
  outcome.result = unisort_GroupSortkeyConstruct(handle, text.data(), units.data(),
                                                 static_cast<int32_t>(units.size()), &length);
  outcome.note(length);
  outcome.note(units.data(), static_cast<size_t>(length) * sizeof(uint16_t));
}

// The sort tables of the sweep, in a directory of their own.
struct SortTables {
  ScratchDirectory directory{"tvu_sweep_sort_tables"};
  std::u16string folder = u16(directory.path().string());
  std::string path(const std::string& name) const {
    return (directory.path() / (name + ".ust")).string();
  }
};

// The folder of the build's installed sort tables.
const std::string installed_sort_tables = std::string(TVU_ROOT_DIR) + "/collate/unicode";

// Gets a collation handle of a sort table in `folder` (by `name`, or the one the id's row
// names when it is null), or of a built-in id when there is no folder, gives it to `use` and
// frees it, noting all in `outcome`.
template <class Use>
void with_collation(Outcome& outcome, const std::u16string* folder, int32_t id,
                    const char16_t* name, Use use) {
  const i18nuni_Request request{1, 0, 2};  // in the directory given
  unisort_Handle* handle = nullptr;
  outcome.result = unisort_HandleGetById(id, folder != nullptr ? &request : nullptr,
                                         folder != nullptr ? units(*folder) : nullptr,
                                         name ? units(name) : nullptr, &handle);
  if (outcome.result != UNIRC_OK) {
    if (handle != nullptr) outcome.flaw = "a failed request left a handle";
    return;
  }
  use(handle);
  outcome.note(unisort_HandleFree(handle));
}

std::vector<SweptCall> collation_calls(const SortTables& tables) {
  const auto use = [](Outcome& outcome) {
    return [&outcome](const unisort_Handle* handle) { note_collation(handle, outcome); };
  };
  const std::u16string* folder = &tables.folder;
  const auto built_in = [use] {
    Outcome outcome;
    with_collation(outcome, nullptr, 258, nullptr, use(outcome));
    return outcome;
  };
  const auto file_based = [folder, use] {
    Outcome outcome;
    with_collation(outcome, folder, 58, u"first", use(outcome));
    return outcome;
  };
  // The row of id 259 names the installed table sjisbin, of many pages; the handle's group
  // key of the long text (kana and ideographs among it) meets them.
  const auto installed = [installed_folder = u16(installed_sort_tables)] {
    Outcome outcome;
    with_collation(outcome, &installed_folder, 259, nullptr, [&outcome](const unisort_Handle* h) {
      note_collation(h, outcome);
      note_group_key_of_long_text(h, outcome);
    });
    return outcome;
  };
  const auto second_on_cached = [folder, use] {
    Outcome outcome;
    with_collation(outcome, folder, -2, u"first", [&](const unisort_Handle* first) {
      with_collation(outcome, folder, 72, u"first", use(outcome));
      note_collation(first, outcome);
    });
    return outcome;
  };
  const auto beside_unused = [folder, use] {
    Outcome unused;
    with_collation(unused, folder, -2, u"second", [](const unisort_Handle*) {});
    if (unused.result != UNIRC_OK) return unused;
    Outcome outcome;
    with_collation(outcome, folder, -2, u"first", use(outcome));
    return outcome;
  };
  // The group sort key of a text whose sort key is longer than the 256 words of its work area
  // allocates a work copy, the one allocation of comparison and sort keys.
  const auto long_group_key = [] {
    Outcome outcome;
    with_collation(outcome, nullptr, 0, nullptr, [&outcome](const unisort_Handle* handle) {
      note_group_key_of_long_text(handle, outcome);
    });
    return outcome;
  };
  return {
      {"built-in collation handle", collation_handle_failure, {}, built_in},
      {"group sort key of a long text", collation_handle_failure, {}, long_group_key},
      {"file-based collation handle", sort_table_handle_failure, {tables.path("first")},
       file_based},
      {"collation handle of an installed sort table by its id", sort_table_handle_failure,
       {installed_sort_tables + "/sjisbin.ust"}, installed},
      {"second collation handle on a cached table", sort_table_handle_failure,
       {tables.path("first")}, second_on_cached},
      {"sort table load beside an unused table", sort_table_handle_failure,
       {tables.path("first"), tables.path("second")}, beside_unused},
  };
}

// --- Message files: handles, loads, write-backs and creates. A call that writes restores its
// file first and checks itself that a failed run left the file as it was.

const FailureCodes message_failure{{UNIRC_NO_MEMORY}, {}, false};

message_file_bytes::File message_sample() {
  message_file_bytes::File file;
  file.sections = {{1, u"alpha"}, {2, u"beta"}};
  for (int i = 0; i < 70; ++i)  // two key blocks
    file.keys.push_back({static_cast<uint16_t>(i % 3), u"key" + u16(std::to_string(i)), u"text"});
  return file;
}

// Gets a handle on `name`, gives it to `use` and frees it, noting the results; a failed
// request is the call's result.
template <class Use>
void with_message_handle(Outcome& outcome, const MessageFiles& files, const std::string& name,
                         Use use) {
  i18nuni_Handle* handle = nullptr;
  const int32_t result = files.get(name, &handle);
  if (result != UNIRC_OK) {
    outcome.result = result;
    if (handle != nullptr) outcome.flaw = "a failed request left a handle";
    return;
  }
  use(handle);
  outcome.note(i18nuni_HandleFree(handle));
}

// Opens the handle, taking a failed open as the call's result.
bool opened(Outcome& outcome, i18nuni_Handle* handle, int32_t mode) {
  const int32_t result = i18nuni_FileOpen(handle, mode);
  outcome.note(result);
  if (result != UNIRC_OK) outcome.result = result;
  return result == UNIRC_OK;
}

// What a read handle sees of the loaded file.
void note_image(Outcome& outcome, i18nuni_Handle* handle) {
  const tvu::messages::MessageImage& image = image_of(handle);
  outcome.note(image.header.key_count);
  outcome.note(image.section_table_size);
  outcome.note(image.pool_allocated);
  outcome.note(image.pool, image.pool_allocated);
  for (const auto* section = image.sections; section != nullptr; section = section->next)
    outcome.note(section->number);
}

// Runs a call that writes `name`, from the file's original bytes (null: no file), and notes
// what it left; a run that failed must have left the original.
Outcome writing_call(const MessageFiles& files, const std::string& name,
                     const std::vector<uint8_t>* original,
                     const std::function<void(Outcome&)>& call) {
  if (original != nullptr) files.write(name, *original);
  else std::filesystem::remove(files.path(name));
  Outcome outcome;
  call(outcome);
  const bool there = files.exists(name);
  const std::vector<uint8_t> now = files.contents(name);
  if (outcome.result != UNIRC_OK &&
      (there != (original != nullptr) || (original != nullptr && now != *original)))
    outcome.flaw = "a failed call changed " + name;
  outcome.note(static_cast<int64_t>(now.size()));
  if (now.size() >= 124) outcome.note(message_file_bytes::get32(now, message_file_bytes::module_id_at));
  return outcome;
}
Outcome writing_call(const MessageFiles& files, const std::string& name, bool from_sample,
                     const std::function<void(Outcome&)>& call) {
  const std::vector<uint8_t> sample = message_sample().bytes();
  return writing_call(files, name, from_sample ? &sample : nullptr, call);
}

std::vector<SweptCall> message_calls(const MessageFiles& files) {
  files.write("sample", message_sample().bytes());
  const std::vector<std::string> sample = {files.path("sample")};
  const auto read_sample = [](Outcome& outcome, i18nuni_Handle* handle) {
    if (!opened(outcome, handle, I18NUNI_MODE_READ)) return;
    note_image(outcome, handle);
    outcome.note(i18nuni_FileClose(handle));
  };
  const auto update = [&files](Outcome& outcome) {
    with_message_handle(outcome, files, "work", [&](i18nuni_Handle* handle) {
      if (!opened(outcome, handle, I18NUNI_MODE_UPDATE)) return;
      outcome.note(i18nuni_SetModuleId(handle, 31));
      outcome.note(i18nuni_FileClose(handle));
    });
  };
  return {
      {"message handle", message_failure, {},
       [&files] {
         Outcome outcome;
         with_message_handle(outcome, files, "sample", [](i18nuni_Handle*) {});
         return outcome;
       }},
      {"second message handle on a cached file", message_failure, sample,
       [&files, read_sample] {
         Outcome outcome;
         with_message_handle(outcome, files, "sample", [&](i18nuni_Handle* first) {
           read_sample(outcome, first);
           if (outcome.result != UNIRC_OK) return;
           with_message_handle(outcome, files, "sample",
                               [&](i18nuni_Handle* second) { read_sample(outcome, second); });
         });
         return outcome;
       }},
      {"message file read", message_failure, sample,
       [&files, read_sample] {
         Outcome outcome;
         with_message_handle(outcome, files, "sample",
                             [&](i18nuni_Handle* handle) { read_sample(outcome, handle); });
         return outcome;
       }},
      {"message file updated and written back", message_failure, {},
       [&files, update] { return writing_call(files, "work", true, update); }},
      {"open message handle freed and written back", message_failure, {},
       [&files] {
         return writing_call(files, "work", true, [&files](Outcome& outcome) {
           with_message_handle(outcome, files, "work", [&](i18nuni_Handle* handle) {
             if (!opened(outcome, handle, I18NUNI_MODE_UPDATE)) return;
             outcome.note(i18nuni_SetModuleId(handle, 32));
           });
         });
       }},
      {"message file created", message_failure, {},
       [&files] {
         return writing_call(files, "made", false, [&files](Outcome& outcome) {
           with_message_handle(outcome, files, "made", [&](i18nuni_Handle* handle) {
             outcome.note(i18nuni_FileCreate(handle, 0, "sweep"));
             outcome.note(i18nuni_SetModuleId(handle, 33));
             outcome.note(i18nuni_FileClose(handle));
           });
         });
       }},
      {"message cache clear with a file in use", message_failure, sample,
       [&files] {
         Outcome outcome;
         with_message_handle(outcome, files, "sample", [&](i18nuni_Handle* kept) {
           with_message_handle(outcome, files, "other", [](i18nuni_Handle*) {});
           if (outcome.result != UNIRC_OK || !opened(outcome, kept, I18NUNI_MODE_READ)) return;
           outcome.note(i18nuni_MsgCacheClear());
           outcome.note(i18nuni_FileClose(kept));
         });
         outcome.note(i18nuni_MsgCacheClear());
         return outcome;
       }},
  };
}

// --- Message keys: lookups and iteration on a file read, the one-call lookups, and each
// edit on its own, written back. A search builds the key index and does without it when
// memory is short, with the same answers; a store that cannot grow the pool or make a page
// gives UNIRC_NO_ROOM and leaves the image, and so the file, as it was.

const FailureCodes message_lookup_failure{{UNIRC_NO_MEMORY}, {}, true};
const FailureCodes message_edit_failure{{UNIRC_NO_MEMORY, UNIRC_NO_ROOM}, {}, true};

// Looks up keys in and out of sections, present and absent, and walks every key and the keys
// of one section, noting every result and text.
void look_up_keys(Outcome& outcome, i18nuni_Handle* handle) {
  unichar value[64] = {};
  uint32_t length = 0;
  for (const char16_t* key : {u"key0", u"key1", u"key69", u"new", u"absent"}) {
    outcome.note(i18nuni_LookupByKey(handle, units(key), value, 64));
    outcome.note(value, sizeof value);
    outcome.note(i18nuni_LookupBySection(handle, units(u"alpha"), units(key), value, 64));
    outcome.note(i18nuni_StrLenByKey(handle, units(key), &length));
    outcome.note(length);
  }
  outcome.note(i18nuni_LookupByKeyNum(handle, 0x1234, value, 64));
  unichar key[64] = {};
  for (const char16_t* section : {static_cast<const char16_t*>(nullptr), u"beta"}) {
    i18nuni_KeyIteration record{section != nullptr ? units(section) : nullptr, key, value, 0, 64,
                                64, section != nullptr, 0, 0};
    for (int32_t r = i18nuni_GetFirstKey(handle, &record); r == UNIRC_OK;
         r = i18nuni_GetNextKey(handle, &record))
      outcome.note(key, sizeof key);
    outcome.note(i18nuni_GetLastKey(handle, &record));
  }
}

// A sample of 64 keys: the next key needs a new key page.
std::vector<uint8_t> full_page_sample() {
  message_file_bytes::File file;
  for (int i = 0; i < 64; ++i) file.keys.push_back({0, u"key" + u16(std::to_string(i)), u"t"});
  return file.bytes();
}

// Opens `name` for update, makes one edit, looks up what it changed and closes. A refused
// edit is the call's result; it changed nothing, so the close writes nothing.
SweptCall edit_row(const std::string& row, const MessageFiles& files, const std::string& name,
                   const std::vector<uint8_t>& original,
                   const std::function<int32_t(i18nuni_Handle*)>& edit) {
  return {row, message_edit_failure, {}, [&files, name, original, edit] {
            return writing_call(files, name, &original, [&](Outcome& outcome) {
              with_message_handle(outcome, files, name, [&](i18nuni_Handle* handle) {
                if (!opened(outcome, handle, I18NUNI_MODE_UPDATE)) return;
                const int32_t result = edit(handle);
                outcome.note(result);
                if (result != UNIRC_OK) outcome.result = result;
                look_up_keys(outcome, handle);
                outcome.note(i18nuni_FileClose(handle));
              });
              // All of the file but its time stamps, which follow the clock.
              const std::vector<uint8_t> written = files.contents(name);
              if (written.size() > 16) outcome.note(written.data() + 16, written.size() - 16);
            });
          }};
}

std::vector<SweptCall> message_key_calls(const MessageFiles& files) {
  files.write("keys", message_sample().bytes());
  const std::vector<uint8_t> sample = message_sample().bytes();
  // The one-call lookups read the English messages the build puts into the installation tree.
  const std::string in_tree = std::string(TVU_ROOT_DIR) + "/locales/unicode/eng/win32/dbmsgs.lcu";
  return {
      {"message lookups and iteration", message_lookup_failure, {files.path("keys")},
       [&files] {
         Outcome outcome;
         with_message_handle(outcome, files, "keys", [&](i18nuni_Handle* handle) {
           if (!opened(outcome, handle, I18NUNI_MODE_READ)) return;
           look_up_keys(outcome, handle);
           outcome.note(i18nuni_FileClose(handle));
         });
         return outcome;
       }},
      {"one-call message lookups", message_lookup_failure, {in_tree},
       [] {
         Outcome outcome;
         unichar value[64] = {};
         const unichar* eng = units(u"eng");
         const unichar* win32 = units(u"win32");
         const unichar* messages = units(u"dbmsgs");
         const int32_t results[] = {
             i18nuni_LookupByKeyImmed(eng, win32, messages, units(u"banner"), value, 64),
             i18nuni_LookupByKeyNumImmed(eng, win32, messages, 0x101, value, 64),
             i18nuni_LookupBySectionImmed(eng, win32, messages, units(u"tools"), units(u"yes"),
                                          value, 64)};
         for (const int32_t result : results) {
           outcome.note(result);
           if (result != UNIRC_OK) outcome.result = result;
         }
         outcome.note(value, sizeof value);
         return outcome;
       }},
      edit_row("message key added", files, "edited", sample,
               [](i18nuni_Handle* h) { return i18nuni_AddKey(h, units(u"new"), units(u"value")); }),
      edit_row("message key added in a new section", files, "edited", sample,
               [](i18nuni_Handle* h) {
                 return i18nuni_AddKeyBySection(h, units(u"gamma"), units(u"new"), units(u"v"));
               }),
      edit_row("message key updated", files, "edited", sample,
               [](i18nuni_Handle* h) {
                 return i18nuni_UpdateKey(h, units(u"key1"), units(u"a longer value than before"));
               }),
      edit_row("message key deleted", files, "edited", sample,
               [](i18nuni_Handle* h) { return i18nuni_DeleteKey(h, units(u"key0")); }),
      edit_row("message key added on a new key page", files, "edited", full_page_sample(),
               [](i18nuni_Handle* h) { return i18nuni_AddKeyNum(h, 0x1234, units(u"v")); }),
      edit_row("message section added", files, "edited", sample,
               [](i18nuni_Handle* h) { return i18nuni_AddSection(h, units(u"gamma")); }),
      edit_row("message section renamed", files, "edited", sample,
               [](i18nuni_Handle* h) {
                 return i18nuni_UpdateSection(h, units(u"alpha"), units(u"alpha renamed"));
               }),
      edit_row("message section deleted", files, "edited", sample,
               [](i18nuni_Handle* h) { return i18nuni_DeleteSection(h, units(u"beta")); }),
  };
}

TEST(AllocationSweep, EveryAllocationOfEveryCallFailsCleanly) {
  run_in_fresh_process([] {
    SCENARIO_CHECK(allocation_sweep::install());
    SortTables tables;
    SCENARIO_CHECK(tables.directory.made());
    // Two pages of different spans, and a file of one page.
    tables.directory.write("first.ust", sort_table_fixture::file_of(
                                            {{0, 0x20, {0x02096402, 0x02376402, 0x025C6402}},
                                             {1, 0x00, {0x08650408, 0x08650402}}},
                                            1));
    tables.directory.write("second.ust", sort_table_fixture::small_file());
    const MessageFiles message_files("tvu_sweep_messages");
    SCENARIO_CHECK(message_files.made());
    std::vector<SweptCall> calls;
    for (const std::vector<SweptCall>& table :
         {conversion_calls(), collation_calls(tables), message_calls(message_files),
          message_key_calls(message_files)})
      calls.insert(calls.end(), table.begin(), table.end());
    const allocation_sweep::Figures figures = allocation_sweep::sweep(calls);
    std::printf("allocation sweep: %" PRIu64 " calls, %" PRIu64 " failure points tried, %" PRIu64
                " leaks, %" PRIu64 " faults\n",
                figures.calls, figures.points, figures.leaks, figures.faults);
    std::fflush(stdout);
    SCENARIO_CHECK(figures.faults == 0);
  });
}

}  // namespace
