/*
 * Compiles a parsed message source into a binary message file and dumps such a file back into a
 * source. Compiling fills NAME.partial.lcu through a library handle, settings first and then
 * items, closes it, writes the source's times over the header bytes and renames it onto the
 * target. Dumping takes keys and settings from the library but owner, times and section numbers
 * from the raw bytes; the two halves are joined by position, so both must list the keys in the
 * same slot order. Reasons for a failure travel up in `error`, with a path or line number put in
 * front on the way.
 */
#include "message_file.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "big_endian.h"
#include "table_files.h"
#include "talvekuni.h"

namespace tvu::msg_compiler {

namespace {

namespace fs = std::filesystem;
using writer_common::get16;
using writer_common::get32;

// Relies on unichar and char16_t having the same width. The pointer carries no length and holds as
// long as the string is neither changed nor destroyed.
const unichar* units(const std::u16string& text) {
  return reinterpret_cast<const unichar*>(text.c_str());
}

std::string describe(int32_t code) {
  switch (code) {
    case UNIRC_BAD_KEY: return "the key is longer than 512 units";
    case UNIRC_BAD_VALUE: return "the value is longer than 8192 units";
    case UNIRC_BAD_SECTION: return "the section name is longer than 512 units";
    case UNIRC_NO_ROOM: return "no room for another key (a file holds at most 65535)";
    case UNIRC_BAD_FILE_FORMAT: return "not a message file";
    case UNIRC_FILE_TOO_SHORT: return "the file is cut short";
    case UNIRC_CANNOT_READ_FILE: return "cannot read the file";
    case UNIRC_CANNOT_WRITE_FILE: return "cannot write the file";
    default: return "refused with code " + std::to_string(code);
  }
}

// A message handle on a file named by its directory and base name (the request's location
// kind 2), freed (and so closed) when it goes.
class MessageHandle {
 public:
  MessageHandle() = default;
  ~MessageHandle() {
    if (handle_ != nullptr) i18nuni_HandleFree(handle_);
  }
  // A copy would hold the same pointer, and both destructors would free it.
  MessageHandle(const MessageHandle&) = delete;
  MessageHandle& operator=(const MessageHandle&) = delete;

  // UNIRC_OK or the code of i18nuni_HandleGet; "cannot name" for a path the library cannot.
  bool get(const fs::path& path, std::string& error) {
    std::u16string directory, name;
    const std::string folder = path.has_parent_path() ? path.parent_path().string() : ".";
    // The library receives directory and stem without the extension, so that is checked here:
    // "out/app.lcu" goes in as "out" and "app".
    if (path.extension() != ".lcu" || !decode_utf8(folder, directory) ||
        !decode_utf8(path.stem().string(), name))
      return error = path.string() + ": a message file is named NAME.lcu", false;
    const i18nuni_Request request{1, 0, 2};  // written back at close; in the given directory
    const int32_t result =
        i18nuni_HandleGet(nullptr, units(directory), units(name), &request, &handle_);
    if (result != UNIRC_OK) return error = path.string() + ": " + describe(result), false;
    return true;
  }
  i18nuni_Handle* operator*() const { return handle_; }
  // Closes and frees it now; the close's result.
  int32_t close() {
    // compile_message_source needs this result, since the file is written at the close and the
    // destructor reports nothing. Clearing the pointer keeps the destructor from freeing the
    // handle again.
    const int32_t closed = i18nuni_FileClose(handle_);
    i18nuni_HandleFree(handle_);
    handle_ = nullptr;
    return closed;
  }

 private:
  i18nuni_Handle* handle_ = nullptr;
};

// --- Compiling.

int32_t apply_settings(i18nuni_Handle* handle, const MessageSettings& s) {
  // Once a setter fails, the tests on `result` skip the rest, so the first failing code comes
  // back. Fields without a value make no call.
  int32_t result = UNIRC_OK;
  if (s.list_separator && result == UNIRC_OK)
    result = i18nuni_SetListSeparator(handle, *s.list_separator);
  if (s.escape && result == UNIRC_OK) result = i18nuni_SetEscape(handle, *s.escape);
  if (s.store_type && result == UNIRC_OK) result = i18nuni_SetStoreType(handle, *s.store_type);
  if (s.module_id && result == UNIRC_OK) result = i18nuni_SetModuleId(handle, *s.module_id);
  return result;
}

// Adds the items in order: a section header makes its section the first time and puts the
// keys after it there.
bool apply_items(i18nuni_Handle* handle, const std::vector<SourceItem>& items,
                 std::string& error) {
  // Points into `items`, which outlives the loop. Null means that keys go in without a section, as
  // before the first header and after "[]".
  const std::u16string* section = nullptr;
  for (const SourceItem& item : items) {
    int32_t result = UNIRC_OK;
    std::string why;
    if (item.kind == SourceItem::Kind::section) {
      section = item.no_section ? nullptr : &item.section;
      if (section != nullptr) result = i18nuni_AddSection(handle, units(*section));
      // With headers [a], [b], [a], the last one just points `section` at that name again, and the
      // keys after it are added to a.
      if (result == UNIRC_SECTION_EXISTS) result = UNIRC_OK;  // the section goes on
    } else if (section != nullptr) {
      result = i18nuni_AddKeyBySection(handle, units(*section), units(item.key), units(item.value));
      if (result == UNIRC_KEY_EXISTS) why = "the key is given twice in this section";
    } else {
      result = i18nuni_AddKey(handle, units(item.key), units(item.value));
      if (result == UNIRC_KEY_EXISTS)
        why = "the key is given twice, or in a section before (a key without a section comes "
              "before the same key in sections)";
    }
    if (result == UNIRC_OK) continue;
    error = "line " + std::to_string(item.line) + ": " + (why.empty() ? describe(result) : why);
    return false;
  }
  return true;
}

// The times a source gives, over those the library wrote.
bool stamp_times(const fs::path& path, const MessageSettings& s, std::string& error) {
  if (!s.created && !s.modified) return true;
  std::vector<uint8_t> bytes;
  if (!writer_common::read_file(path.string(), bytes, error)) return false;
  // The two times take bytes 8 to 11 and 12 to 15, where read_facts looks for them, so 16 bytes
  // are enough.
  if (bytes.size() < 16) return error = path.string() + ": cut short", false;
  if (s.created) writer_common::put32(bytes, 8, *s.created);
  if (s.modified) writer_common::put32(bytes, 12, *s.modified);
  return writer_common::write_file_atomically(path.string(), bytes, error);
}

// --- Dumping: what the library has no function for, read from the file itself (its loader
// has checked every offset by then): the owner and the times in the header, the sections
// with their numbers, and the section number of each key in slot order.

struct FileFacts {
  std::string owner, owner_again;
  uint32_t created = 0, modified = 0;
  uint32_t first_entry = 0;
  std::map<uint16_t, std::u16string> sections;  // by number
  // Parallel to the result of iterate_keys: element i is the section number of key i, 0 for no
  // section.
  std::vector<uint16_t> key_sections;           // of the keys in scan order
};

// Stops at the first zero byte or after 16. `bytes` must reach at + 16; read_facts makes sure of
// that by asking for 128 bytes first.
std::string ascii_field(const std::vector<uint8_t>& bytes, size_t at) {
  std::string text;
  for (size_t i = at; i < at + 16 && bytes[i] != 0; ++i) text.push_back(static_cast<char>(bytes[i]));
  return text;
}

bool read_facts(const std::vector<uint8_t>& bytes, FileFacts& facts) {
  if (bytes.size() < 128) return false;
  facts.owner = ascii_field(bytes, 64);
  facts.owner_again = ascii_field(bytes, 80);
  facts.created = get32(bytes, 8);
  facts.modified = get32(bytes, 12);
  facts.first_entry = get16(bytes, 118);
  const uint32_t key_count = get16(bytes, 96);
  const uint32_t blocks = get16(bytes, 98);
  const size_t table = 128 + size_t{get32(bytes, 100)};
  const size_t pool = 128 + size_t{get32(bytes, 104)};
  // The entries fill the space between header and section table: 64 entries of 12 bytes make a
  // block of 768, so with 2 blocks the table must start at 128 + 1536 = 1664. This also keeps the
  // entry reads below inside `bytes`.
  if (pool > bytes.size() || table > pool || table != 128 + 768 * size_t{blocks}) return false;
  // A section record is a number, a length, that many units and two more bytes: a name of 5 units
  // takes 6 + 10 = 16 bytes. Fewer than 6 bytes before the pool end the walk.
  for (size_t at = table; at + 6 <= pool;) {
    const uint16_t number = static_cast<uint16_t>(get16(bytes, at));
    const size_t length = get16(bytes, at + 2);
    if (at + 6 + 2 * length > pool) return false;
    std::u16string name;
    for (size_t i = 0; i < length; ++i) name.push_back(static_cast<char16_t>(get16(bytes, at + 4 + 2 * i)));
    facts.sections[number] = name;
    at += 6 + 2 * length;
  }
  // Stops when key_count keys are found or the entries run out. Finding fewer is no failure here;
  // dump_message_file compares the count with the keys it iterated.
  for (uint32_t entry = facts.first_entry;
       entry < 64 * blocks && facts.key_sections.size() < key_count; ++entry) {
    const size_t at = 128 + 12 * size_t{entry};
    if (bytes[at + 11] == 1) facts.key_sections.push_back(static_cast<uint16_t>(get16(bytes, at + 8)));
  }
  return true;
}

struct KeyAndValue {
  std::u16string key, value;
};

// Every key and value in slot order, by the iteration functions.
std::vector<KeyAndValue> iterate_keys(i18nuni_Handle* handle) {
  // Both buffers are reused by the next call, so the loop copies each text out first, up to its
  // first zero unit.
  std::vector<unichar> key(65536), value(65536);
  i18nuni_KeyIteration record{nullptr, key.data(), value.data(), 0, 65536, 65536, 0, 0, 0};
  std::vector<KeyAndValue> keys;
  for (int32_t r = i18nuni_GetFirstKey(handle, &record); r == UNIRC_OK;
       r = i18nuni_GetNextKey(handle, &record))
    keys.push_back({reinterpret_cast<const char16_t*>(key.data()),
                    reinterpret_cast<const char16_t*>(value.data())});
  return keys;
}

SourceItem section_header(const std::u16string* name) {
  return {SourceItem::Kind::section, 0, name == nullptr, name != nullptr ? *name : u"", {}, {}};
}

// The items of the keys in slot order. A section's first header comes once every section of
// a lower number has had its own, so that compiling the items numbers the sections as the
// file does; sections without keys get their header where their number falls.
std::vector<SourceItem> items_of(const FileFacts& facts, const std::vector<KeyAndValue>& keys) {
  std::vector<SourceItem> items;
  std::set<uint16_t> declared;
  // The map runs in ascending order and insert().second is true just the first time. If sections
  // 1, 2 and 3 exist and the first key with a section is in 3, headers 1, 2 and 3 come out; the
  // last is the one wanted, so the key can follow directly.
  const auto declare_up_to = [&](uint32_t number) {
    for (const auto& [n, name] : facts.sections) {
      if (n > number) break;
      if (declared.insert(n).second) items.push_back(section_header(&name));
    }
  };
  // Starting at 0 lets keys without a section come first with no "[]" header.
  uint16_t current = 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    const uint16_t section = facts.key_sections[i];
    if (section != current) {
      if (section == 0) items.push_back(section_header(nullptr));
      else if (declared.count(section) != 0) items.push_back(section_header(&facts.sections.at(section)));
      else declare_up_to(section);
      current = section;
    }
    items.push_back({SourceItem::Kind::key, 0, false, {}, keys[i].key, keys[i].value});
  }
  // Sections numbered above those the keys use still lack a header; the bound exceeds any
  // uint16_t, so none is left out.
  declare_up_to(UINT32_MAX);
  return items;
}

// What a source cannot say: sections it would merge, and fields a compile sets its own way.
bool check_expressible(const FileFacts& facts, MessageSource& source, uint16_t version,
                       std::string& error) {
  std::set<std::u16string> names;
  for (const auto& [number, name] : facts.sections) {
    // An empty name would be printed as "[]", which the parser reads as no section.
    if (name.empty()) return error = "a section without a name cannot be written as a source", false;
    // apply_items accepts UNIRC_SECTION_EXISTS and goes on with the first section, so the keys of
    // both would land together.
    if (!names.insert(name).second)
      return error = "two sections have the same name; a source cannot tell them apart", false;
  }
  if (version != 1)
    source.notes.push_back("format version " + std::to_string(version) + "; a compiled file has 1");
  if (facts.first_entry != 0)
    source.notes.push_back("scans start at entry " + std::to_string(facts.first_entry) +
                           "; in a compiled file at 0");
  const auto printable = [](const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
  };
  if (!printable(facts.owner) || !printable(facts.owner_again)) {
    source.notes.push_back("the owner fields hold more than printable ASCII");
  } else {
    source.settings.owner = facts.owner;
    if (facts.owner_again != facts.owner)
      source.notes.push_back("second owner field: " + facts.owner_again);
  }
  return true;
}

}  // namespace

bool compile_message_source(const MessageSource& source, const std::string& path,
                            std::string& error) {
  const fs::path target(path);
  // It lies in the target's directory, so the rename does not cross file systems, and it still
  // ends in ".lcu", as MessageHandle::get demands: "a/app.lcu" is built as "a/app.partial.lcu".
  const fs::path partial = target.parent_path() / (target.stem().string() + ".partial.lcu");
  MessageHandle handle;
  if (target.extension() != ".lcu") return error = path + ": a message file is named NAME.lcu", false;
  if (!handle.get(partial, error)) return false;
  const MessageSettings& s = source.settings;
  int32_t result = i18nuni_FileCreate(*handle, 1, s.owner.empty() ? nullptr : s.owner.c_str());
  if (result == UNIRC_OK) result = apply_settings(*handle, s);
  if (result != UNIRC_OK) return error = path + ": " + describe(result), false;
  const bool applied = apply_items(*handle, source.items, error);
  // Closed even when an item was refused, so that the file is no longer held when it is removed.
  result = handle.close();
  std::error_code ignored;
  if (!applied) return fs::remove(partial, ignored), false;
  if (result != UNIRC_OK) return fs::remove(partial, ignored), error = path + ": " + describe(result), false;
  // Must follow the close, which writes the file and with it the library's own times.
  if (!stamp_times(partial, s, error)) return fs::remove(partial, ignored), false;
  std::error_code renamed;
  fs::rename(partial, target, renamed);
  if (renamed) return fs::remove(partial, ignored), error = path + ": cannot write", false;
  return true;
}

bool dump_message_file(const std::string& path, MessageSource& source, std::string& error) {
  source = MessageSource{};
  MessageHandle handle;
  if (!handle.get(fs::path(path), error)) return false;
  const int32_t opened = i18nuni_FileOpen(*handle, I18NUNI_MODE_READ);
  if (opened != UNIRC_OK) return error = path + ": " + describe(opened), false;
  uint16_t version = 0, separator = 0, escape = 0, store_type = 0;
  uint32_t module_id = 0;
  i18nuni_GetVersion(*handle, &version);
  i18nuni_GetListSeparator(*handle, &separator);
  i18nuni_GetEscape(*handle, &escape);
  i18nuni_GetStoreType(*handle, &store_type);
  i18nuni_GetModuleId(*handle, &module_id);
  const std::vector<KeyAndValue> keys = iterate_keys(*handle);

  std::vector<uint8_t> bytes;
  FileFacts facts;
  if (!writer_common::read_file(path, bytes, error)) return false;
  // The library read the file earlier, so the two readings can differ if it was replaced in
  // between. items_of indexes key_sections by key position and needs equal lengths.
  if (!read_facts(bytes, facts) || facts.key_sections.size() != keys.size())
    return error = path + ": the file changed while it was read", false;
  if (!check_expressible(facts, source, version, error)) return error = path + ": " + error, false;

  MessageSettings& s = source.settings;
  // A value that a new file has anyway is left out, so separator ',' gives no @list-separator
  // line. The times below are set without a test, since a compile would otherwise put in the time
  // of writing.
  if (separator != default_list_separator) s.list_separator = separator;
  if (escape != default_escape) s.escape = escape;
  if (store_type != 0) s.store_type = store_type;
  if (module_id != 0) s.module_id = module_id;
  s.created = facts.created;
  s.modified = facts.modified;
  source.items = items_of(facts, keys);
  return true;
}

bool compile_message_source_file(const std::string& source_path, const std::string& file_path,
                                 std::string& error) {
  std::string text;
  MessageSource source;
  if (!writer_common::read_file(source_path, text, error)) return false;
  if (!parse_message_source(text, source, error) ||
      !compile_message_source(source, file_path, error))
    return error = source_path + ": " + error, false;
  return true;
}

bool dump_message_source_text(const std::string& file_path, std::string& text,
                              std::string& error) {
  MessageSource source;
  if (!dump_message_file(file_path, source, error)) return false;
  text = format_message_source(source);
  return true;
}

}  // namespace tvu::msg_compiler
