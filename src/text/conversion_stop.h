#pragma once
// Why a conversion stopped: the one vocabulary of the UTF cores here and of the character-set
// converters above them.
#include <cstdint>

namespace tvu::text {

enum class Stop : uint8_t {
  input_end,    // the input was used up (its end, or its NUL)
  output_full,  // the output cannot take the next character
  unmapped,     // option bit 0: before a character that the target set does not hold
  bad_input,    // before input that cannot be converted at all (ill-formed, or no code for it)
};

}  // namespace tvu::text
