// talvek-msg-compiler: compiles message sources (NAME.msg) into message files and prints
// message files back as sources.
//
//   talvek-msg-compiler INPUT.msg OUTPUT.lcu
//   talvek-msg-compiler --dump INPUT.lcu [OUTPUT.msg]     (to standard output without OUTPUT)
#include "message_file.h"
#include "table_files.h"
#include "writer_command.h"

namespace {

using namespace tvu::msg_compiler;

bool compile(const std::string& source_path, const std::string& file_path, std::string& error) {
  std::string text;
  MessageSource source;
  if (!tvu::writer_common::read_file(source_path, text, error)) return false;
  if (!parse_message_source(text, source, error) ||
      !compile_message_source(source, file_path, error))
    return error = source_path + ": " + error, false;
  return true;
}

bool dump(const std::string& file_path, std::string& text, std::string& error) {
  MessageSource source;
  if (!dump_message_file(file_path, source, error)) return false;
  text = format_message_source(source);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  return tvu::writer_common::run_writer(argc, argv,
                                        {"talvek-msg-compiler", "msg", "lcu", compile, dump});
}
