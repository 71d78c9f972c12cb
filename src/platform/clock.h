#pragma once
#include <cstdint>

namespace tvu::platform {

// The current calendar time in whole seconds since 1970-01-01 00:00 UTC.
uint32_t seconds_since_1970();

}  // namespace tvu::platform
