/*
 * Rewrites path separators into a caller's buffer and hands out temporary-file numbers from one
 * atomic counter shared by all threads.
 */
#include "platform/file_names.h"

#include <atomic>

namespace tvu::platform {
namespace {
constinit std::atomic<uint32_t> temporaries_made{0};
}  // namespace

bool host_form_of(const char* path, char separator, char host_separator,
                  char (&out)[max_path_bytes]) {
  uint32_t i = 0;
  for (; path[i] != '\0'; ++i) {
    // Keeps a byte for the NUL; on failure out is left unterminated.
    if (i + 1 >= max_path_bytes) return false;
    out[i] = path[i] == separator ? host_separator : path[i];
  }
  out[i] = '\0';
  return true;
}

uint32_t next_temporary_number() { return temporaries_made.fetch_add(1, std::memory_order_relaxed); }

}  // namespace tvu::platform
