/*
 * Looks up an environment variable and copies it out whole or not at all.
 */
#include "platform/environment.h"

#include <cstdlib>
#include <cstring>

namespace tvu::platform {

uint32_t get_environment(const char* name, char* buffer, uint32_t size) {
  const char* value = std::getenv(name);
  if (value == nullptr) return 0;
  const size_t length = std::strlen(value);
  // Equal does not fit: the NUL needs a byte.
  if (length >= size) return length > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(length);
  std::memcpy(buffer, value, length + 1);
  return static_cast<uint32_t>(length);
}

}  // namespace tvu::platform
