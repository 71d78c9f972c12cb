#include "convert/families/utf8_converter.h"

#include "convert/families/family_outcome.h"
#include "text/terminated_strings.h"
#include "text/transcode.h"

namespace tvu::convert {
namespace {

// Runs a text-layer core over the terminated input, measured first as far as the output can
// take characters from it.
template <class In, class Out, class Core>
int32_t run(Out* output, int32_t output_size, const In* input, const In** stop, int32_t* count,
            size_t input_per_output, Core core) {
  const auto room = static_cast<size_t>(output_size - 1);
  const text::Transcoded t =
      core(input, text::measured_length(input, SIZE_MAX, room, input_per_output), output, room);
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
  return run(output, output_size, input, stop, count, 1,
             [](const unichar* in, size_t in_size, uint8_t* out, size_t room) {
               return text::utf16_to_utf8(in, in_size, out, room);
             });
}

int32_t utf8_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                        const uint8_t** stop, int32_t* count, const Converter&) {
  return run(output, output_size, input, stop, count, 4, text::utf8_to_utf16);
}

}  // namespace tvu::convert
