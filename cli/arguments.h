#pragma once
// The options and operands of a command line: "-f X", "--from X", "--from=X", flags without a
// value, "--" before operands that begin with a dash, and "-" as an operand (the standard
// input).
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace talvek_uni {

struct OptionRule {
  const char* long_name;  // without the dashes
  char short_name;        // 0 for none
  bool takes_value;
};

class ParsedArguments {
 public:
  bool has(const std::string& long_name) const { return options_.count(long_name) != 0; }
  std::optional<std::string> value(const std::string& long_name) const;
  const std::vector<std::string>& operands() const { return operands_; }

 private:
  friend ParsedArguments parse_arguments(const std::vector<std::string>&,
                                         std::span<const OptionRule>);
  std::map<std::string, std::string> options_;
  std::vector<std::string> operands_;
};

// Fails with a usage fault on an option the command does not know or a missing value.
ParsedArguments parse_arguments(const std::vector<std::string>& arguments,
                                std::span<const OptionRule> rules);

// Fails with a usage fault unless the operand count lies in [least, most].
void expect_operands(const ParsedArguments& parsed, size_t least, size_t most, const char* what);

}  // namespace talvek_uni
