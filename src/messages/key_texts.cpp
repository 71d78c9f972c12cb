// Key texts of key numbers.
#include "messages/key_texts.h"

namespace tvu::messages {

KeyNumberText key_number_text(uint32_t number) {
  KeyNumberText text{};
  // Eight digits of radix 16 always fit nine units: the call cannot fail.
  unictfrm_IntToStr(text.units, key_number_units, number, 16, 8);
  return text;
}

}  // namespace tvu::messages
