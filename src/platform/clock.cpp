/*
 * Takes the C library's calendar time, cut to 32 unsigned bits.
 */
#include "platform/clock.h"

#include <ctime>

namespace tvu::platform {

uint32_t seconds_since_1970() { return static_cast<uint32_t>(std::time(nullptr)); }

}  // namespace tvu::platform
