#pragma once
// The transliteration table of the fallback conversion: ASCII (or Latin-1) look-alikes for
// Latin letters, ligatures, fullwidth forms and a few symbols, in four forms.
#include <cstdint>

#include "talvekuni.h"

namespace tvu::convert {

enum class FallbackForm : uint8_t { latin1, descriptive, one_character, letters_only };

// The entry of `unit` in `form`: a NUL-terminated string of one to three bytes, or null when
// the table has none.
const char* fallback_entry(unichar unit, FallbackForm form);

}  // namespace tvu::convert
