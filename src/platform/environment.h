#pragma once
#include <cstdint>

namespace tvu::platform {

// Copies the value of the environment variable `name` with its NUL into `buffer` (at most
// `size` bytes). Returns the value's length without the NUL; 0 when the variable is unset or
// empty; more than size - 1 when the value does not fit (then nothing is copied).
uint32_t get_environment(const char* name, char* buffer, uint32_t size);

}  // namespace tvu::platform
