#include "platform/environment.h"

#include <windows.h>

namespace tvu::platform {

uint32_t get_environment(const char* name, char* buffer, uint32_t size) {
  // Asked for its size first: a value that does not fit leaves the buffer untouched, which
  // the system's call does not promise. Unset and empty both give 0 (an empty value needs
  // only the NUL).
  const DWORD needed = GetEnvironmentVariableA(name, nullptr, 0);
  if (needed <= 1) return 0;
  if (needed > size) return needed - 1;
  // A value that grew in between is reported by its new size, like one that did not fit.
  const DWORD length = GetEnvironmentVariableA(name, buffer, size);
  return length >= size ? length - 1 : length;
}

}  // namespace tvu::platform
