/*
 * Checks the operand count, then runs the format's own compile or dump callback and turns its
 * false return into an input failure carrying the callback's error text.
 */
#include "table_file_commands.h"

#include "failure.h"
#include "file_io.h"

namespace talvek_uni {

int compile_table_file(const tvu::writer_common::WriterCommand& format,
                       const std::vector<std::string>& operands) {
  // The count includes the subcommand name in operands[0], and the indexing below relies on
  // fail_usage not returning.
  if (operands.size() != 3)
    fail_usage(std::string("expected ") + format.name + " compile SOURCE." +
               format.source_extension + " FILE." + format.table_extension);
  std::string error;
  if (!format.compile(operands[1], operands[2], error)) fail_input(error);
  return exit_success;
}

int dump_table_file(const tvu::writer_common::WriterCommand& format,
                    const std::vector<std::string>& operands) {
  if (operands.size() != 2 && operands.size() != 3)
    fail_usage(std::string("expected ") + format.name + " dump FILE." + format.table_extension +
               " [SOURCE." + format.source_extension + "]");
  std::string text, error;
  if (!format.dump(operands[1], text, error)) fail_input(error);
  // Constructed only once the dump has succeeded, so a failed dump never gets as far as the
  // output.
  OutputFile output(operands.size() == 3 ? std::optional<std::string>(operands[2]) : std::nullopt);
  output.write(text.data(), text.size());
  output.close();
  return exit_success;
}

}  // namespace talvek_uni
