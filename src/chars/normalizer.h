#pragma once
// The one-pass normaliser and its table lookups, for this layer and the layers above.
#include <cstdint>

namespace tvu::chars {

enum NormalForm : int32_t { form_c = 1, form_d = 2, form_kc = 3, form_kd = 4 };

struct Decomposition {
  const uint16_t* units;   // not terminated
  const uint8_t* classes;  // combining class of the character that starts at each unit
  uint32_t length;         // 0: the character has no table decomposition
};

// The canonical composite of first + second (table pairs, then Hangul), or 0.
uint32_t compose_pair(uint32_t first, uint32_t second);

// Normalises src_length units of src into out (out_size >= 1 units, form 1..4, checked by
// the caller). Stores the output count and, on success or a full output, the source position
// reached. Returns UNIRC_OK or UNIRC_OUTPUT_TOO_SMALL.
int32_t normalize(uint16_t* out, uint32_t out_size, const uint16_t* src, uint32_t src_length,
                  int32_t* out_length, const uint16_t** stop, NormalForm form);

}  // namespace tvu::chars
