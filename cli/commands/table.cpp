// talvek-uni table: compile a conversion table from its mapping source and print one back.
#include <cstdio>

#include "arguments.h"
#include "commands.h"
#include "failure.h"
#include "table_file_commands.h"
#include "uct_reader.h"
#include "uct_writer.h"

namespace talvek_uni {
namespace {

// Both subcommands share this description, which puts the map and uct names together with the
// functions that compile and dump.
const tvu::writer_common::WriterCommand conversion_tables{"table", "map", "uct",
                                                          tvu::uct_writer::compile_mapping_source,
                                                          tvu::uct_writer::dump_conversion_table};

int run(const std::vector<std::string>& arguments) {
  const ParsedArguments parsed = parse_arguments(arguments, {});
  const std::vector<std::string>& operands = parsed.operands();
  // Tested first, because the lines below read operands[0].
  if (operands.empty()) fail_usage("compile or dump is needed");
  // The operands go on whole, so the word compile or dump still stands at index 0 and the file
  // names follow from index 1.
  if (operands[0] == "compile") return compile_table_file(conversion_tables, operands);
  if (operands[0] == "dump") return dump_table_file(conversion_tables, operands);
  // fail_usage must not come back: run has no value to return after it.
  fail_usage("unknown table command '" + operands[0] + "' (compile or dump)");
}

}  // namespace

// run lies in the unnamed namespace, so other files reach it through this object, and its name
// does not clash with the run of other commands.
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
