#pragma once
// How a command ends early: a usage fault (exit code 2) or a problem with the input, a file or
// the library (exit code 1), with the message the user sees.
#include <cstdint>
#include <string>

#include "result_codes.h"

namespace talvek_uni {

enum ExitCode : int { exit_success = 0, exit_input_problem = 1, exit_usage = 2 };

struct Failure {
  ExitCode exit_code;
  std::string message;
};

[[noreturn]] void fail_usage(const std::string& message);
[[noreturn]] void fail_input(const std::string& message);
// A library call that returned `code`: "<what>: <name> (<code>): <meaning>", with a hint
// about TALVEK where the code may come from a missing installation tree.
[[noreturn]] void fail_library(const std::string& what, int32_t code,
                               CodeScheme scheme = CodeScheme::library);

// What TALVEK names, or a sentence that says how to set it; for messages about table files.
std::string installation_tree_hint();

}  // namespace talvek_uni
