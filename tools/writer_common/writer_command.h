#pragma once
// The command line of a writer that also dumps:
//
//   WRITER INPUT.SRC OUTPUT.EXT
//   WRITER --dump INPUT.EXT [OUTPUT.SRC]     (to standard output without OUTPUT)
#include <functional>
#include <string>

namespace tvu::writer_common {

struct WriterCommand {
  const char* name;              // the program's name in its messages
  const char* source_extension;  // "src", "msg"
  const char* table_extension;   // "ust", "lcu"
  // Writes the source file into the table file; false with the reason.
  std::function<bool(const std::string& source, const std::string& table, std::string& error)>
      compile;
  // The source text of the table file; false with the reason.
  std::function<bool(const std::string& table, std::string& text, std::string& error)> dump;
};

// Runs the command line: 0 on success, 1 with the reason on the standard error, 2 for a
// wrong command line.
int run_writer(int argc, char** argv, const WriterCommand& command);

}  // namespace tvu::writer_common
