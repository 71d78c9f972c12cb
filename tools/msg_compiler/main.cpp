// talvek-msg-compiler: compiles message sources (NAME.msg) into message files and prints
// message files back as sources.
//
//   talvek-msg-compiler INPUT.msg OUTPUT.lcu
//   talvek-msg-compiler --dump INPUT.lcu [OUTPUT.msg]     (to standard output without OUTPUT)
#include "message_file.h"
#include "writer_command.h"

int main(int argc, char** argv) {
  return tvu::writer_common::run_writer(
      argc, argv,
      {"talvek-msg-compiler", "msg", "lcu", tvu::msg_compiler::compile_message_source_file,
       tvu::msg_compiler::dump_message_source_text});
}
