/*
 * Splits the words of a command line into options, stored by long name, and operands, kept in
 * their order. Each option word is cut into a name and perhaps an attached value, then looked up
 * in the caller's rules, which decide whether a value is required or refused. Operands are only
 * collected here; a command checks their number afterwards with expect_operands.
 */
#include "arguments.h"

#include "failure.h"

namespace talvek_uni {
namespace {

const OptionRule* find_long(std::span<const OptionRule> rules, const std::string& name) {
  for (const OptionRule& rule : rules)
    if (name == rule.long_name) return &rule;
  return nullptr;
}

const OptionRule* find_short(std::span<const OptionRule> rules, char name) {
  for (const OptionRule& rule : rules)
    if (rule.short_name != 0 && rule.short_name == name) return &rule;
  return nullptr;
}

}  // namespace

// An option that was not given yields nullopt, while a flag that was given yields an empty string.
std::optional<std::string> ParsedArguments::value(const std::string& long_name) const {
  const auto found = options_.find(long_name);
  if (found == options_.end()) return std::nullopt;
  return found->second;
}

ParsedArguments parse_arguments(const std::vector<std::string>& arguments,
                                std::span<const OptionRule> rules) {
  ParsedArguments parsed;
  bool options_end = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // An empty word counts as an operand. After "--" every word does, even one like "-f".
    if (options_end || argument == "-" || argument.empty() || argument[0] != '-') {
      parsed.operands_.push_back(argument);
      continue;
    }
    if (argument == "--") {
      options_end = true;
      continue;
    }
    const bool is_long = argument.starts_with("--");
    // A short name is one character and the rest of the word is its value: "-fX" gives "f" and
    // "X". Short flags therefore cannot be grouped, as "-ab" would attach "b" to "a".
    std::string name = is_long ? argument.substr(2) : argument.substr(1, 1);
    std::optional<std::string> attached;
    if (is_long) {
      const auto equals = name.find('=');
      if (equals != std::string::npos) {
        // Only the first equals sign splits: "--from=a=b" gives the value "a=b". "--from="
        // attaches an empty value, which still counts as given.
        attached = name.substr(equals + 1);
        name = name.substr(0, equals);
      }
    } else if (argument.size() > 2) {
      attached = argument.substr(2);
    }
    const OptionRule* rule = is_long ? find_long(rules, name) : find_short(rules, name[0]);
    // The rule is dereferenced below, so this relies on fail_usage not returning.
    if (rule == nullptr) fail_usage("unknown option " + (is_long ? "--" + name : "-" + name));
    std::string value;
    if (rule->takes_value) {
      if (attached) {
        value = *attached;
      } else if (i + 1 < arguments.size()) {
        // Takes the next word whatever it looks like, so "-f --" gives the value "--" and does not
        // end the options.
        value = arguments[++i];
      } else {
        fail_usage(std::string("option --") + rule->long_name + " needs a value");
      }
    } else if (attached) {
      fail_usage(std::string("option --") + rule->long_name + " takes no value");
    }
    // Short and long spellings share one key, and a repeated option keeps its last value.
    parsed.options_[rule->long_name] = value;
  }
  return parsed;
}

void expect_operands(const ParsedArguments& parsed, size_t least, size_t most, const char* what) {
  const size_t count = parsed.operands().size();
  if (count < least || count > most) fail_usage(std::string("expected ") + what);
}

}  // namespace talvek_uni
