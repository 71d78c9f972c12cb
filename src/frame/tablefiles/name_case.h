#pragma once
#include <cstdint>

// The two case questions that path forming asks, answered from the simple case mappings of
// the character database (the frame sits below the character layer and carries its own copy
// of this small table).
namespace tvu::frame {

// True when the unit's upper-case mapping is a letter A..Z.
bool upper_cases_to_ascii_letter(uint16_t unit);

// Lower-cases a terminated UTF-16 string in place, unit by unit; a surrogate pair is mapped
// as one character, an unpaired surrogate is left as it is. The length never changes.
void lower_case_in_place(uint16_t* text);

}  // namespace tvu::frame
