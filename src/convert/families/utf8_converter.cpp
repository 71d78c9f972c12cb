#include "convert/families/utf8_converter.h"

#include "text/terminated_strings.h"
#include "text/transcode.h"

namespace tvu::convert {
namespace {

// The text layer's results in the converters' terms. An overlong form is ill-formed UTF-8:
// the decoder completes the output, but the caller is told that the input was not clean.
int32_t converter_result(int32_t text_result) {
  if (text_result >= 0) return UNIRC_OK;
  switch (text_result) {
    case text::utf_output_too_small: return UNIRC_CVT_OUTPUT_TOO_SMALL;
    case text::utf_ill_formed:
    case text::utf_overlong:
    default: break;
  }
  return UNIRC_CVT_BAD_INPUT;
}

// Runs a text-layer core over the terminated input and records how much it wrote, which
// the count (terminator included) is made of.
template <class In, class Out, class Core>
int32_t run(Out* output, int32_t output_size, const In* input, const In** stop, int32_t* count,
            size_t input_per_output, Core core) {
  size_t written = 0;
  const int32_t result = text::convert_terminated(
      output, output_size, input, stop, SIZE_MAX, input_per_output, true,
      [&written, core](const In* in, size_t in_size, Out* out, size_t room) {
        const text::Transcoded t = core(in, in_size, out, room);
        written = t.written;
        return t;
      });
  *count = static_cast<int32_t>(written) + 1;
  return converter_result(result);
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
