// The message compiler on arbitrary sources: a text the parser takes compiles through the
// library or is refused with the line at fault, and a file it compiles comes back through a
// dump and a second compile to the same bytes. Sources that fail to parse give a line too.
//
// Input: the source text.
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_input.h"
#include "message_file.h"
#include "message_source.h"

namespace {

using namespace tvu::msg_compiler;

std::string directory;

void remove_directory() {
  unlink((directory + "/first.lcu").c_str());
  unlink((directory + "/again.lcu").c_str());
  rmdir(directory.c_str());
}

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool names_a_line(const std::string& error) { return error.rfind("line ", 0) == 0; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/tvu_fuzz_msg_compiler_XXXXXX";
  FUZZ_CHECK(mkdtemp(pattern) != nullptr);
  directory = pattern;
  atexit(remove_directory);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  MessageSource source;
  std::string error;
  if (!parse_message_source(text, source, error)) {
    FUZZ_CHECK(names_a_line(error));
    return 0;
  }
  const std::string first = directory + "/first.lcu";
  const std::string again = directory + "/again.lcu";
  if (!compile_message_source(source, first, error)) {
    FUZZ_CHECK(names_a_line(error));
    return 0;
  }
  MessageSource dumped;
  FUZZ_CHECK(dump_message_file(first, dumped, error));
  const std::string printed = format_message_source(dumped);
  MessageSource reread;
  FUZZ_CHECK(parse_message_source(printed, reread, error));
  FUZZ_CHECK(compile_message_source(reread, again, error));
  FUZZ_CHECK(contents(first) == contents(again));
  FUZZ_CHECK(i18nuni_MsgCacheClear() == UNIRC_OK);
  return 0;
}
