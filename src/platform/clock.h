#pragma once
#include <cstdint>

namespace tvu::platform {
// The current calendar time in seconds since 1970.
uint32_t seconds_since_1970();
}
