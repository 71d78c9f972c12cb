// talvek-uni case: texts in upper or lower case.
#include <cstdio>

#include "arguments.h"
#include "commands.h"
#include "failure.h"
#include "unicode_text.h"

namespace talvek_uni {
namespace {

int run(const std::vector<std::string>& arguments) {
  const ParsedArguments parsed = parse_arguments(arguments, {});
  if (parsed.operands().empty()) fail_usage("upper or lower is needed");
  const std::string direction = parsed.operands()[0];
  if (direction != "upper" && direction != "lower")
    fail_usage("unknown case '" + direction + "' (upper or lower)");
  // Operand 0 is the direction and the rest are texts; an empty list makes for_each_text take the
  // lines of the standard input.
  const std::vector<std::string> texts(parsed.operands().begin() + 1, parsed.operands().end());
  for_each_text(texts, [upper = direction == "upper"](const Units& text) {
    // The mapping overwrites the units in place, so it works on a copy. For the five units a b 0 c
    // d the loop maps from 0, then from 3, and ends at 6. With at equal to the size it sees just
    // the closing 0, an empty string.
    Units mapped = text;
    // The string functions stop at a 0 unit: each part between them is mapped on its own.
    for (size_t at = 0; at <= mapped.size();
         at += std::char_traits<unichar>::length(mapped.c_str() + at) + 1)
      upper ? unictfrm_StrToUpper(mapped.data() + at) : unictfrm_StrToLower(mapped.data() + at);
    std::printf("%s\n", utf8_of_units(mapped).c_str());
  });
  return exit_success;
}

}  // namespace

const Command case_command{
    "case", "map text to upper or lower case",
    "usage: talvek-uni case upper|lower [TEXT...]\n"
    "\n"
    "Writes each TEXT (UTF-8), or each line of the standard input without a TEXT, with every\n"
    "character mapped to its upper or lower case: the one-to-one simple case mapping of the\n"
    "Unicode 3.1 data (the sharp s stays as it is).\n",
    run};

}  // namespace talvek_uni
