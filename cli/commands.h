/*
 * Declares the command objects extern, because a const at namespace scope is otherwise private to
 * its source file and the list that gathers the subcommands could not refer to them.
 */
#pragma once
// The subcommands, each defined in commands/<name>.cpp.
#include "command.h"

namespace talvek_uni {

extern const Command convert_command;
extern const Command charsets_command;
extern const Command info_command;
extern const Command normalize_command;
extern const Command case_command;
extern const Command soundex_command;
extern const Command table_command;
extern const Command sort_command;
extern const Command compare_command;
extern const Command msg_command;
extern const Command compress_command;
extern const Command expand_command;
extern const Command shape_command;
extern const Command unshape_command;

}  // namespace talvek_uni
