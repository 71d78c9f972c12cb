#pragma once
#include <cstdint>

#include "platform/files.h"

// What the hosts' file services (posix/files.cpp, windows/files.cpp) share about names.
namespace tvu::platform {

// Copies `path` into `out` with every `separator` turned into the host's `host_separator`;
// false when it does not fit.
bool host_form_of(const char* path, char separator, char host_separator,
                  char (&out)[max_path_bytes]);

// The number for the next temporary file of a replacement. Temporary names carry the process
// id and this count, so that processes and threads replacing the same file never share one,
// and not the target's name, so that a name as long as the system allows can still be
// replaced. A name taken (a leftover of a process gone whose id came back) moves on to the
// next number, at most this many times.
uint32_t next_temporary_number();
constexpr int temporary_name_attempts = 16;

}  // namespace tvu::platform
