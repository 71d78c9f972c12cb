// talvek-uni table: compile a conversion table from its mapping source and print one back.
#include <cstdio>

#include "arguments.h"
#include "commands.h"
#include "failure.h"
#include "file_io.h"
#include "uct_reader.h"
#include "uct_writer.h"

namespace talvek_uni {
namespace {

int compile(const std::vector<std::string>& operands) {
  if (operands.size() != 3) fail_usage("expected table compile INPUT.map OUTPUT.uct");
  std::string error;
  if (!tvu::uct_writer::compile_mapping_source(operands[1], operands[2], error)) fail_input(error);
  return exit_success;
}

int dump(const std::vector<std::string>& operands) {
  if (operands.size() != 2 && operands.size() != 3)
    fail_usage("expected table dump INPUT.uct [OUTPUT.map]");
  std::string text, error;
  if (!tvu::uct_writer::dump_conversion_table(operands[1], text, error)) fail_input(error);
  OutputFile output(operands.size() == 3 ? std::optional<std::string>(operands[2]) : std::nullopt);
  output.write(text.data(), text.size());
  output.close();
  return exit_success;
}

int run(const std::vector<std::string>& arguments) {
  const ParsedArguments parsed = parse_arguments(arguments, {});
  const std::vector<std::string>& operands = parsed.operands();
  if (operands.empty()) fail_usage("compile or dump is needed");
  if (operands[0] == "compile") return compile(operands);
  if (operands[0] == "dump") return dump(operands);
  fail_usage("unknown table command '" + operands[0] + "' (compile or dump)");
}

}  // namespace

const Command table_command{
    "table", "compile a conversion table, or print one as its source",
    "usage: talvek-uni table compile INPUT.map OUTPUT.uct\n"
    "       talvek-uni table dump INPUT.uct [OUTPUT.map]\n"
    "\n"
    "compile reads a mapping source (one mapping a line, '0xCODE 0xUNIT', with |3 for a\n"
    "mapping to Unicode only and |1 for one from Unicode only, under the header lines\n"
    "'# table: NAME', '# kind: single-byte|double-byte|multibyte' and\n"
    "'# family: ascii|ebcdic') and writes the conversion table file. dump prints a table\n"
    "file back as such a source (to the standard output without OUTPUT.map); compiling it\n"
    "again gives the same file. A table placed in <TALVEK>/charsets/unicode/NAME.uct is\n"
    "converted by its name: 'talvek-uni convert -f NAME ...' (as a single-byte set unless a\n"
    "library id uses the table).\n",
    run};

}  // namespace talvek_uni
