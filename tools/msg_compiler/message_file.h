#pragma once
// Message files (.lcu) from sources and back, through the library's own functions: a file is
// made with i18nuni_FileCreate, filled with the edit functions and written by
// i18nuni_FileClose; a dump reads the keys with the iteration functions and the settings with
// the header getters.
#include <string>

#include "message_source.h"

namespace tvu::msg_compiler {

// Writes the source into a message file at `path` (ending in ".lcu"). The file is made
// beside it under a temporary name and put in its place only when complete, so a source the
// library refuses leaves an existing file as it was. False with the reason in `error`, led
// by "line N: " when an item of the source is refused.
bool compile_message_source(const MessageSource& source, const std::string& path,
                            std::string& error);

// The source of the message file at `path`: its settings and, in slot order, its keys with
// the section headers that put each into its section. Compiling it gives the same file.
bool dump_message_file(const std::string& path, MessageSource& source, std::string& error);

// The steps of the command lines that compile and dump (talvek-msg-compiler, talvek-uni
// msg): a source file read, parsed and compiled into a message file; a message file's source
// text. False with the reason, led by the path at fault.
bool compile_message_source_file(const std::string& source_path, const std::string& file_path,
                                 std::string& error);
bool dump_message_source_text(const std::string& file_path, std::string& text, std::string& error);

}  // namespace tvu::msg_compiler
