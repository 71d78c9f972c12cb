// talvek-uni: the command-line tool over the TALVEK Unicode library's C interface.
#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "failure.h"
#include "talvekuni.h"

namespace {

using talvek_uni::Command;

const char tool_usage[] =
    "usage: talvek-uni [--help | --version] COMMAND [ARGUMENTS]\n"
    "       talvek-uni help COMMAND\n"
    "       talvek-uni COMMAND --help\n"
    "\n"
    "Converts text between character sets and shows what the TALVEK Unicode library knows\n"
    "about characters. Conversion tables are read from the installation tree that the\n"
    "environment variable TALVEK names (<prefix>/share/talvek).\n"
    "\n"
    "commands:\n";

const char tool_epilogue[] =
    "\n"
    "Exit status: 0 success, 1 a problem with the input, a file or the library, 2 a usage\n"
    "fault. Messages name the library's result code and what it means.\n";

void print_tool_help(std::FILE* out) {
  std::fputs(tool_usage, out);
  // The list comes from the same commands() that find_command searches, so the help and the
  // dispatch agree.
  for (const Command& command : talvek_uni::commands())
    std::fprintf(out, "  %-10s %s\n", command.name, command.summary);
  std::fputs(tool_epilogue, out);
}

void print_version() {
  uint16_t major = 0, minor = 0;
  universn_GetLibVersion(&major, &minor);
  std::printf("talvek-uni %s (library %u.%u, Unicode 3.1 character data)\n", TVU_VERSION_STRING,
              major, minor);
}

// Matches the whole name, case included. Null means an unknown command, which run turns into a
// usage fault.
const Command* find_command(const std::string& name) {
  for (const Command& command : talvek_uni::commands())
    if (name == command.name) return &command;
  return nullptr;
}

// Scans from the left and stops at "--", so that operands after it may be spelled like options:
// "-- --help" gives false, "--help --" gives true.
bool asks_for_help(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--") return false;
    if (argument == "--help" || argument == "-h") return true;
  }
  return false;
}

int run(const std::vector<std::string>& arguments) {
  if (arguments.empty()) talvek_uni::fail_usage("a command is needed");
  const std::string& first = arguments[0];
  // The tool's own options count only in first place; later ones belong to the command.
  if (first == "--help" || first == "-h") {
    print_tool_help(stdout);
    return talvek_uni::exit_success;
  }
  if (first == "--version") {
    print_version();
    return talvek_uni::exit_success;
  }
  if (first == "help") {
    if (arguments.size() == 1) {
      print_tool_help(stdout);
      return talvek_uni::exit_success;
    }
    const Command* command = find_command(arguments[1]);
    if (command == nullptr) talvek_uni::fail_usage("unknown command '" + arguments[1] + "'");
    std::fputs(command->help, stdout);
    return talvek_uni::exit_success;
  }
  const Command* command = find_command(first);
  if (command == nullptr) talvek_uni::fail_usage("unknown command '" + first + "'");
  const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
  // Checked before the command runs, so a request for help wins even when the other arguments are
  // faulty.
  if (asks_for_help(rest)) {
    std::fputs(command->help, stdout);
    return talvek_uni::exit_success;
  }
  return command->run(rest);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  try {
    const int status = run(arguments);
    // stdio holds back what was printed, so a full disk may show only at this flush; without the
    // check the tool would report success with output lost.
    if (std::fflush(stdout) != 0) {
      std::fputs("talvek-uni: cannot write the standard output\n", stderr);
      return talvek_uni::exit_input_problem;
    }
    return status;
  } catch (const talvek_uni::Failure& failure) {
    // Output already buffered goes out ahead of the message, so the two keep their order on a
    // terminal.
    std::fflush(stdout);
    // Only a known command is named in front: "nosuch x" gives "talvek-uni: unknown command
    // 'nosuch'" and then "see 'talvek-uni --help'". The empty test guards arguments[0], since run
    // also fails when there are no arguments.
    const std::string where =
        !arguments.empty() && find_command(arguments[0]) != nullptr ? arguments[0] + ": " : "";
    std::fprintf(stderr, "talvek-uni: %s%s\n", where.c_str(), failure.message.c_str());
    if (failure.exit_code == talvek_uni::exit_usage)
      std::fprintf(stderr, "see 'talvek-uni %s--help'\n",
                   where.empty() ? "" : (arguments[0] + " ").c_str());
    return failure.exit_code;
  }
}
