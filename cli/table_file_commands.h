#pragma once
// The compile and dump subcommands of a file format that a writer compiles from its source
// and prints back (conversion tables, message files): "compile SOURCE FILE" and
// "dump FILE [SOURCE]" (to the standard output without SOURCE).
#include <string>
#include <vector>

#include "writer_command.h"

namespace talvek_uni {

// operands[0] is the subcommand's own name.
int compile_table_file(const tvu::writer_common::WriterCommand& format,
                       const std::vector<std::string>& operands);
int dump_table_file(const tvu::writer_common::WriterCommand& format,
                    const std::vector<std::string>& operands);

}  // namespace talvek_uni
