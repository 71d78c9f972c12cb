/*
 * Copies the separately defined command objects into one array on the first call and keeps it for
 * the rest of the program, so the returned span stays valid.
 */
#include "commands.h"

namespace talvek_uni {

std::span<const Command> commands() {
  static const Command* const list[] = {
      &convert_command,  &charsets_command, &info_command,  &normalize_command, &case_command,
      &soundex_command,  &table_command,    &sort_command,  &compare_command,   &msg_command,
      &compress_command, &expand_command,   &shape_command, &unshape_command};
  static const std::vector<Command> all = [] {
    std::vector<Command> result;
    for (const Command* command : list) result.push_back(*command);
    return result;
  }();
  return all;
}

}  // namespace talvek_uni
