#pragma once
#include <cstdint>

// One host's conversions between UTF-16 and its 8-bit code page, under the checks of
// host_codepage.cpp. A pass converts the whole string with its NUL into `output` (`size`
// units), or with a null output only measures; it returns the units of the whole string
// with its NUL, 0 for input that the code page cannot take. The caller measures first, so a
// pass that writes always has room.
namespace tvu::platform {

uint32_t wide_to_host_pass(char* output, uint32_t size, const uint16_t* input);
uint32_t host_to_wide_pass(uint16_t* output, uint32_t size, const char* input);

}  // namespace tvu::platform
