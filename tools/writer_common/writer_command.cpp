/*
 * Turns the command line into one call of the writer's own compile or dump function and the
 * outcome into an exit code. Failures of either function pass through one helper, which prints the
 * reason after the program's name.
 */
#include "writer_command.h"

#include <cstdio>
#include <vector>

#include "table_files.h"

namespace tvu::writer_common {

namespace {

int fail(const WriterCommand& command, const std::string& error) {
  std::fprintf(stderr, "%s: %s\n", command.name, error.c_str());
  return 1;
}

int dump(const WriterCommand& command, const std::string& table, const char* source) {
  std::string text, error;
  if (!command.dump(table, text, error)) return fail(command, error);
  if (source == nullptr) {
    std::fputs(text.c_str(), stdout);
    // Text may still sit in the buffer after fputs, so the flush is checked to report output that
    // cannot be delivered.
    return std::fflush(stdout) == 0 ? 0 : fail(command, "cannot write the standard output");
  }
  if (!write_file_atomically(source, std::vector<uint8_t>(text.begin(), text.end()), error))
    return fail(command, error);
  return 0;
}

}  // namespace

int run_writer(int argc, char** argv, const WriterCommand& command) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "--dump" && (argc == 3 || argc == 4))
    return dump(command, argv[2], argc == 4 ? argv[3] : nullptr);
  // A --dump with a wrong argument count ends here, and so does an unknown option, which would
  // otherwise be opened as the input file.
  if (argc != 3 || first.starts_with("--")) {
    std::fprintf(stderr, "usage: %s INPUT.%s OUTPUT.%s\n       %s --dump INPUT.%s [OUTPUT.%s]\n",
                 argv[0], command.source_extension, command.table_extension, argv[0],
                 command.table_extension, command.source_extension);
    return 2;
  }
  std::string error;
  if (!command.compile(argv[1], argv[2], error)) return fail(command, error);
  return 0;
}

}  // namespace tvu::writer_common
