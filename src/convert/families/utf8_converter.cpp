#include "convert/families/utf8_converter.h"

#include "convert/families/family_outcome.h"
#include "text/kernels.h"
#include "text/transcode.h"

namespace tvu::convert {
namespace {

// Ends a routine after the text layer's terminated kernel `t` ran over the input.
template <class In, class Out>
int32_t finish(Out* output, const In* input, const In** stop, int32_t* count,
               const text::Transcoded& t) {
  // An overlong form is ill-formed UTF-8. The decoder stores its value and goes on, and the
  // caller is told however the conversion ends: at the input's end as bad input, and when
  // the output filled after it as a substitution beside the short output, so that a caller
  // converting in pieces learns of it and still goes on from the stop.
  const bool overlong_at_end = t.overlong && t.stop == Stop::input_end;
  const bool overlong_before_full = t.overlong && t.stop == Stop::output_full;
  return end_conversion(output, output + t.written, input + t.read, stop, count,
                        overlong_at_end ? Stop::bad_input : t.stop, overlong_before_full);
}

}  // namespace

int32_t utf8_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                          const unichar** stop, int32_t* count, const Converter&) {
  const auto room = static_cast<size_t>(output_size - 1);
  return finish(output, input, stop, count,
                text::kernels().terminated_utf16_to_utf8(input, output, room, SIZE_MAX));
}

int32_t utf8_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                        const uint8_t** stop, int32_t* count, const Converter&) {
  const auto room = static_cast<size_t>(output_size - 1);
  return finish(output, input, stop, count,
                text::kernels().terminated_utf8_to_utf16(input, SIZE_MAX, output, room));
}

}  // namespace tvu::convert
