// talvek-msg-compiler: compiles message sources (NAME.msg) into message files and prints
// message files back as sources.
//
//   talvek-msg-compiler INPUT.msg OUTPUT.lcu
//   talvek-msg-compiler --dump INPUT.lcu [OUTPUT.msg]     (to standard output without OUTPUT)
#include <cstdio>
#include <string>
#include <vector>

#include "message_file.h"
#include "table_files.h"

namespace {

int fail(const std::string& error) {
  std::fprintf(stderr, "talvek-msg-compiler: %s\n", error.c_str());
  return 1;
}

int compile(const std::string& source_path, const std::string& file_path) {
  std::string text, error;
  tvu::msg_compiler::MessageSource source;
  if (!tvu::writer_common::read_file(source_path, text, error)) return fail(error);
  if (!tvu::msg_compiler::parse_message_source(text, source, error))
    return fail(source_path + ": " + error);
  if (!tvu::msg_compiler::compile_message_source(source, file_path, error))
    return fail(source_path + ": " + error);
  return 0;
}

int dump(const std::string& file_path, const char* source_path) {
  std::string error;
  tvu::msg_compiler::MessageSource source;
  if (!tvu::msg_compiler::dump_message_file(file_path, source, error)) return fail(error);
  const std::string text = tvu::msg_compiler::format_message_source(source);
  if (source_path == nullptr) {
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : fail("cannot write the standard output");
  }
  if (!tvu::writer_common::write_file_atomically(
          source_path, std::vector<uint8_t>(text.begin(), text.end()), error))
    return fail(error);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "--dump" && (argc == 3 || argc == 4))
    return dump(argv[2], argc == 4 ? argv[3] : nullptr);
  if (argc != 3 || first.starts_with("--")) {
    std::fprintf(stderr,
                 "usage: %s INPUT.msg OUTPUT.lcu\n       %s --dump INPUT.lcu [OUTPUT.msg]\n",
                 argv[0], argv[0]);
    return 2;
  }
  return compile(argv[1], argv[2]);
}
