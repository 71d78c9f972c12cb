#pragma once
// The two directions of Arabic shaping over counted UTF-16 input. Both write at most
// out_size units (at least 1), store the count in *out_length and return UNIRC_OK, or
// UNIRC_OUTPUT_TOO_SMALL when the output is full, even if the input ended there.
#include <cstdint>

namespace tvu::shaping {

// Each letter becomes the presentation form its neighbours call for; ZWJ and ZWNJ are read
// as neighbours and not written.
int32_t shape_letters(uint16_t* out, uint32_t out_size, const uint16_t* in, uint32_t in_length,
                      uint32_t* out_length);

// Each presentation form becomes its letters, with the joiners around them that make shaping
// give the same forms again.
int32_t expand_forms(uint16_t* out, uint32_t out_size, const uint16_t* in, uint32_t in_length,
                     uint32_t* out_length);

}  // namespace tvu::shaping
