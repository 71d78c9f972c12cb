/*
 * Converts between UTF-16 and one-byte text by numeric value alone. The two narrowing converters
 * share one template and pass it their upper limit, while widening sends each byte through an
 * identity mapping and takes its stop-or-replace choice from the converter.
 */
#include "convert/families/ascii_latin1.h"

#include "convert/families/single_byte_runs.h"

namespace tvu::convert {

int32_t ascii_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                           const unichar** stop, int32_t* count, const Converter& converter) {
  return narrow_range<0x7F>(output, output_size, input, stop, count, converter);
}

int32_t latin1_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                            const unichar** stop, int32_t* count, const Converter& converter) {
  return narrow_range<0xFF>(output, output_size, input, stop, count, converter);
}

// Every byte, 0x80..0xFF included, becomes the unit of the same value.
int32_t widen_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                         const uint8_t** stop, int32_t* count, const Converter& converter) {
  SingleByteLoop<uint8_t, unichar> loop(output, output_size, input, stop, count,
                                        converter.stops_at_unmapped(), replacement_unit);
  // The mapping returns b itself, so 0xE9 becomes U+00E9, which is within the 0xFF limit of
  // Latin-1 but above the 0x7F limit of ASCII.
  return *loop.convert(SIZE_MAX, widen_run(text::SameBytes{0xFF, 0x100}),
                       [](uint32_t b) { return b; });
}

}  // namespace tvu::convert
