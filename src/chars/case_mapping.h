#pragma once
// Simple case mappings of code points, for this layer and the layers above.
#include <cstdint>

namespace tvu::chars {

uint32_t to_upper(uint32_t code_point);
uint32_t to_lower(uint32_t code_point);
// Maps every character of the terminated string s in place (never changes its length).
void map_string_case(uint16_t* s, bool upper);

}  // namespace tvu::chars
