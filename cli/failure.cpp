/*
 * Ends a command by throwing a Failure that pairs an exit code with the user's message. Library
 * faults are first turned into text by describe_result and then leave through fail_input; codes
 * that an absent or damaged tree can cause also get a hint, built from the environment or from the
 * tool's own location.
 */
#include "failure.h"

#include <cstdlib>
#include <filesystem>

#include "result_codes.h"
#include "talvekuni.h"

namespace talvek_uni {
namespace {

// The tree beside the tool: <prefix>/share/talvek when installed, build/root in a build.
std::string tree_beside_the_tool() {
  std::error_code error;
  // The error_code overloads keep a failed lookup from throwing, so the hint merely loses its
  // suggestion. A tool at /opt/t/bin/talvek-uni gives /opt/t, and /opt/t/share/talvek is tried
  // first.
  const std::filesystem::path tool = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const std::filesystem::path above = tool.parent_path().parent_path();
  for (const std::filesystem::path& tree : {above / "share" / "talvek", above / "root"})
    if (std::filesystem::is_directory(tree / "charsets", error)) return tree.string();
  return {};
}

bool may_come_from_the_tree(int32_t code) {
  return code == UNIRC_CANNOT_READ_FILE || code == UNIRC_BAD_LOCATION ||
         code == UNIRC_FILE_TOO_SHORT || code == UNIRC_BAD_FILE_FORMAT;
}

}  // namespace

void fail_usage(const std::string& message) { throw Failure{exit_usage, message}; }

void fail_input(const std::string& message) { throw Failure{exit_input_problem, message}; }

void fail_library(const std::string& what, int32_t code, CodeScheme scheme) {
  std::string message = what + ": " + describe_result(code, scheme);
  if (may_come_from_the_tree(code)) message += "\n" + installation_tree_hint();
  fail_input(message);
}

std::string installation_tree_hint() {
  const char* override_root = std::getenv("TALVEKTEST");
  // An empty TALVEKTEST counts as unset; the pointer comparison below tells which variable
  // supplied the root.
  const char* root =
      override_root != nullptr && *override_root != 0 ? override_root : std::getenv("TALVEK");
  if (root != nullptr && *root != 0)
    return std::string("the installation tree is ") + root + " (from TALVEK" +
           (root == override_root ? "TEST" : "") + ")";
  std::string hint =
      "TALVEK is not set: it must name the installation tree, the folder that holds "
      "charsets/unicode";
  const std::string beside = tree_beside_the_tool();
  if (!beside.empty()) hint += "; for this tool: export TALVEK=" + beside;
  return hint;
}

}  // namespace talvek_uni
