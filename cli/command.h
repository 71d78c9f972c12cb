#pragma once
// A subcommand of talvek-uni: its name, the line the tool's help shows for it, its own help
// and the routine that runs it on the arguments after its name.
#include <span>
#include <string>
#include <vector>

namespace talvek_uni {

struct Command {
  const char* name;
  const char* summary;
  const char* help;  // starts with the usage lines
  int (*run)(const std::vector<std::string>& arguments);
};

// Every subcommand, in the order the tool's help lists them.
std::span<const Command> commands();

}  // namespace talvek_uni
