// talvek-uni msg: compile and print message files, look a message up (composing its
// arguments) and set one.
#include <cstdio>
#include <filesystem>
#include <vector>

#include "arguments.h"
#include "commands.h"
#include "failure.h"
#include "message_file.h"
#include "table_file_commands.h"
#include "unicode_text.h"

namespace talvek_uni {
namespace {

namespace fs = std::filesystem;

// Used by get and set alone; compile and dump are parsed without options.
constexpr OptionRule lookup_options[] = {{"section", 's', true}, {"number", 'n', false}};

// Converts text for library calls that take terminated strings, where a 0 inside would cut the
// value short without notice. where names the operand in the error message.
Units terminated(const std::string& text, const std::string& where) {
  Units units = units_of_utf8(text, where);
  if (units.find(unichar{0}) != Units::npos) fail_usage(where + " holds a NUL");
  return units;
}

// A message handle on FILE.lcu (by its folder and base name) or on OUTER/INNER/NAME of the
// installation tree, freed (and closed) when it goes.
class MessageHandle {
 public:
  // Only obtains the handle; open() is a separate step because get and set need different modes.
  explicit MessageHandle(const std::string& file) : name_(file) {
    i18nuni_Request request;
    i18nuni_RequestSetDefaults(&request);
    // Declared outside the branches because the call that obtains the handle reads their buffers
    // after the branches have ended.
    Units outer, inner, base;
    const fs::path path(file);
    // A path is split into folder and base name: dir/app.lcu gives inner "dir" and base "app", and
    // a bare app.lcu gets "." as its folder. outer stays empty and is passed as a null pointer.
    if (path.extension() == ".lcu") {
      request.location_kind = 2;
      inner = terminated(path.has_parent_path() ? path.parent_path().string() : ".", "FILE");
      base = terminated(path.stem().string(), "FILE");
    } else {
      const size_t first = file.find('/');
      // The name must have exactly two slashes: eng/win32/dbmsgs splits into eng, win32 and
      // dbmsgs. Without a first slash second is npos as well, so the one test below covers too few
      // slashes and too many.
      const size_t second = first == std::string::npos ? first : file.find('/', first + 1);
      if (second == std::string::npos || file.find('/', second + 1) != std::string::npos)
        fail_usage("a message file is FILE.lcu or OUTER/INNER/NAME of the installation tree");
      outer = terminated(file.substr(0, first), "FILE");
      inner = terminated(file.substr(first + 1, second - first - 1), "FILE");
      base = terminated(file.substr(second + 1), "FILE");
    }
    const int32_t result = i18nuni_HandleGet(outer.empty() ? nullptr : outer.c_str(), inner.c_str(),
                                             base.c_str(), &request, &handle_);
    if (result != UNIRC_OK) fail_library(file, result);
  }
  ~MessageHandle() {
    if (handle_ != nullptr) i18nuni_HandleFree(handle_);
  }
  // Each object owns its handle; a copy would free the same handle a second time.
  MessageHandle(const MessageHandle&) = delete;
  MessageHandle& operator=(const MessageHandle&) = delete;

  void open(int32_t mode) {
    const int32_t result = i18nuni_FileOpen(handle_, mode);
    if (result != UNIRC_OK) fail_library("cannot open " + name_, result);
  }
  // Closes the file, writing it back when it was changed.
  void close() {
    // The result is checked here, whereas the destructor drops that of its own call, so a caller
    // that changed the file has to use this to learn of a failed write.
    const int32_t result = i18nuni_FileClose(handle_);
    if (result != UNIRC_OK) fail_library("cannot write " + name_ + " back", result);
  }
  i18nuni_Handle* get() const { return handle_; }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  i18nuni_Handle* handle_ = nullptr;
};

// A key given as text, or with --number as the hexadecimal number of a numbered key.
struct Key {
  Units text;
  Units section;
  bool numbered = false;
  uint32_t number = 0;
};

Key key_of(const ParsedArguments& parsed, const std::string& text) {
  Key key;
  if (const std::optional<std::string> section = parsed.value("section"))
    key.section = terminated(*section, "the section");
  key.numbered = parsed.has("number");
  if (key.numbered) {
    // used receives how many characters stoul read. It throws when there are no digits or the
    // number is too large, and the handler turns both into 0, which the check below refuses.
    size_t used = 0;
    try {
      key.number = static_cast<uint32_t>(std::stoul(text, &used, 16));
    } catch (...) {
      used = 0;
    }
    // Comparing used with the size refuses trailing characters, as in 10x, and eight digits are
    // the most that fit in 32 bits. The text 101 becomes 0x101, the key 00000101.
    if (used == 0 || used != text.size() || text.size() > 8 || !key.section.empty())
      fail_usage("--number takes a key number of up to eight hexadecimal digits, no section");
  }
  // Filled for a numbered key as well, because look_up quotes it when there is no such message.
  key.text = terminated(text, "the key");
  return key;
}

// Asks for the length first and then reads the value into a buffer of that size. Both calls must
// choose the key in the same way: by number, else by name alone, else by section and name. The
// file has to be open already.
Units look_up(const MessageHandle& file, const Key& key) {
  uint32_t length = 0;
  const i18nuni_Handle* handle = file.get();
  int32_t result = key.numbered          ? i18nuni_StrLenByKeyNum(handle, key.number, &length)
                   : key.section.empty() ? i18nuni_StrLenByKey(handle, key.text.c_str(), &length)
                                         : i18nuni_StrLenBySection(handle, key.section.c_str(),
                                                                   key.text.c_str(), &length);
  if (result != UNIRC_OK)
    fail_library(file.name() + ": no message " + utf8_of_units(key.text), result);
  // length leaves out the closing 0, hence the extra unit here and the plain length in the result.
  std::vector<unichar> value(length + 1);
  const auto size = static_cast<int32_t>(value.size());
  result = key.numbered          ? i18nuni_LookupByKeyNum(handle, key.number, value.data(), size)
           : key.section.empty() ? i18nuni_LookupByKey(handle, key.text.c_str(), value.data(), size)
                                 : i18nuni_LookupBySection(handle, key.section.c_str(),
                                                           key.text.c_str(), value.data(), size);
  if (result != UNIRC_OK) fail_library(file.name() + ": cannot read the message", result);
  return Units(value.data(), length);
}

// The template with %1..%9 replaced by the arguments; the output grows until it fits.
Units compose(const Units& message, const std::vector<Units>& arguments) {
  // The list receives the addresses of the argument strings, so these must stay alive and
  // unchanged until the last compose call.
  i18nargs_List list;
  i18nargs_init(&list);
  // Enough when each argument is used at most once. A repeated one can need more: "%1%1" with an
  // argument of 10 units starts with room for 15, needs 21, and fits on the second round with 30.
  size_t room = message.size() + 1;
  for (const Units& argument : arguments) {
    i18nargs_add_arg(&list, reinterpret_cast<uintptr_t>(argument.c_str()));
    room += argument.size();
  }
  for (;; room *= 2) {
    std::vector<unichar> out(room);
    const int32_t result =
        i18nstrb_Compose(out.data(), static_cast<uint32_t>(room), message.c_str(), &list);
    if (result == UNIRC_OK) return Units(out.data());
    // Only a buffer that is too small leads to another round; other errors end the loop, which
    // would otherwise never stop.
    if (result != UNIRC_BUFFER_TOO_SMALL) fail_library("cannot compose the message", result);
  }
}

int get(const std::vector<std::string>& arguments) {
  const ParsedArguments parsed = parse_arguments(arguments, lookup_options);
  const std::vector<std::string>& operands = parsed.operands();
  // The limit on arguments is that of the library's list, so compose can add each one without
  // checking for room.
  if (operands.size() < 2 || operands.size() > 2 + I18NARGS_MAX_ARGS)
    fail_usage("expected msg get FILE KEY [ARGUMENT...] (at most nine arguments)");
  MessageHandle file(operands[0]);
  file.open(I18NUNI_MODE_READ);
  const Units message = look_up(file, key_of(parsed, operands[1]));
  std::vector<Units> values;
  // Operands 0 and 1 are the file and the key, so operand 2 is reported as argument 1.
  for (size_t i = 2; i < operands.size(); ++i)
    values.push_back(terminated(operands[i], "argument " + std::to_string(i - 1)));
  // Without arguments the stored text is printed untouched, with any %1 still in it.
  std::printf("%s\n", utf8_of_units(values.empty() ? message : compose(message, values)).c_str());
  return exit_success;
}

int set(const std::vector<std::string>& arguments) {
  const ParsedArguments parsed = parse_arguments(arguments, lookup_options);
  if (parsed.operands().size() != 3) fail_usage("expected msg set FILE KEY VALUE");
  MessageHandle file(parsed.operands()[0]);
  // The key and the value are checked before the file is opened for update, so a mistake in either
  // ends the command first.
  const Key key = key_of(parsed, parsed.operands()[1]);
  const Units value = terminated(parsed.operands()[2], "the value");
  file.open(I18NUNI_MODE_UPDATE);
  i18nuni_Handle* handle = file.get();
  const unichar* k = key.text.c_str();
  const unichar* s = key.section.c_str();
  // Updating comes first and adding is the fallback, because the caller need not know whether the
  // key exists. Only the two "not found" results lead to the add; other errors go straight to the
  // check after it.
  int32_t result = key.numbered          ? i18nuni_UpdateKeyNum(handle, key.number, value.c_str())
                   : key.section.empty() ? i18nuni_UpdateKey(handle, k, value.c_str())
                                         : i18nuni_UpdateKeyBySection(handle, s, k, value.c_str());
  if (result == UNIRC_KEY_NOT_FOUND || result == UNIRC_SECTION_NOT_FOUND)
    result = key.numbered          ? i18nuni_AddKeyNum(handle, key.number, value.c_str())
             : key.section.empty() ? i18nuni_AddKey(handle, k, value.c_str())
                                   : i18nuni_AddKeyBySection(handle, s, k, value.c_str());
  if (result != UNIRC_OK) fail_library(file.name() + ": cannot set the message", result);
  // Needed for the write to be checked: leaving it to the destructor would report success even
  // when the file could not be written.
  file.close();
  return exit_success;
}

// Hands the message compiler and dumper to the table file routines that run compile and dump, so
// neither has code of its own here.
const tvu::writer_common::WriterCommand message_files{
    "msg", "msg", "lcu", tvu::msg_compiler::compile_message_source_file,
    tvu::msg_compiler::dump_message_source_text};

int run(const std::vector<std::string>& arguments) {
  if (arguments.empty()) fail_usage("compile, dump, get or set is needed");
  const std::string& what = arguments[0];
  // get and set receive the arguments without their own name and parse them with their own
  // options. They are therefore dispatched before the parse below, which knows no options and
  // would not recognise -s or -n.
  const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
  if (what == "get") return get(rest);
  if (what == "set") return set(rest);
  // Parses the full list, so the operands passed on still begin with the word compile or dump.
  const ParsedArguments parsed = parse_arguments(arguments, {});
  if (what == "compile") return compile_table_file(message_files, parsed.operands());
  if (what == "dump") return dump_table_file(message_files, parsed.operands());
  fail_usage("unknown msg command '" + what + "' (compile, dump, get or set)");
}

}  // namespace

const Command msg_command{
    "msg", "compile, print, look up and set messages",
    "usage: talvek-uni msg compile SOURCE.msg FILE.lcu\n"
    "       talvek-uni msg dump FILE.lcu [SOURCE.msg]\n"
    "       talvek-uni msg get [-s SECTION] [-n] FILE KEY [ARGUMENT...]\n"
    "       talvek-uni msg set [-s SECTION] [-n] FILE KEY VALUE\n"
    "\n"
    "compile writes a message file from its source (docs/msg_format.md: '@owner NAME' and\n"
    "the other settings, '[section]' headers and 'key = value' lines, UTF-8); dump prints a\n"
    "message file back as a source. get writes the message of KEY, with %1 to %9 replaced\n"
    "by the ARGUMENTs when there are any; set stores VALUE under KEY, adding the key when\n"
    "it is new, and writes the file back.\n"
    "\n"
    "FILE is a path ending in .lcu, or OUTER/INNER/NAME for the file\n"
    "locales/unicode/OUTER/INNER/NAME.lcu of the installation tree (eng/win32/dbmsgs).\n"
    "\n"
    "options:\n"
    "  -s, --section SECTION  the key of that section (without it, get finds the first key\n"
    "                         of that name in any section, set stores it without a section)\n"
    "  -n, --number           KEY is a message number in hexadecimal (101 is the key\n"
    "                         00000101)\n",
    run};

}  // namespace talvek_uni
