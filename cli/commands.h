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

}  // namespace talvek_uni
