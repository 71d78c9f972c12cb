// Shaping: base letters to the presentation forms their neighbours call for.
#include "shaping/joining.h"
#include "shaping/letter_forms.h"
#include "shaping/shaping.h"
#include "talvekuni.h"

namespace tvu::shaping {

int32_t shape_letters(uint16_t* out, uint32_t out_size, const uint16_t* in, uint32_t in_length,
                      uint32_t* out_length) {
  const uint16_t* const end = in + in_length;
  uint32_t written = 0;
  for (const uint16_t* p = in; p != end && written < out_size; ++p) {
    const uint16_t u = *p;
    if (u == zero_width_non_joiner || u == zero_width_joiner) continue;
    // The context is the input: a neighbour's class is that of its base letter.
    const uint16_t* row = presentation_row(u);
    out[written++] = row == nullptr
                         ? u
                         : form_in_row(row, form_between(previous_neighbour_class(in, p),
                                                         next_neighbour(p + 1, end).cls));
  }
  *out_length = written;
  return written < out_size ? UNIRC_OK : UNIRC_OUTPUT_TOO_SMALL;
}

}  // namespace tvu::shaping
