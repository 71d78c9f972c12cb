// The uniarbsn exports: the counted functions check their arguments and call the shaping
// layer; the terminated ones measure the input, call them and terminate the output.
#include "shaping/shaping.h"
#include "talvekuni.h"
#include "text/utf16.h"

namespace {

using Direction = int32_t (*)(uint16_t*, uint32_t, const uint16_t*, uint32_t, uint32_t*);

// Runs one direction after the argument checks. The direction writes no terminator and treats an
// exact fill as too small: four plain letters into four units are all written, *output_length is 4
// and the code is UNIRC_OUTPUT_TOO_SMALL.
int32_t counted(Direction direction, unichar* output, int32_t output_size, const unichar* input,
                uint32_t input_length, uint32_t* output_length) {
  // The size is tested before the pointers, so a size of 0 or less gives this code even with null
  // pointers. Past this test the size is at least 1, which keeps the later cast to unsigned exact.
  if (output_size < 1) {
    if (output_length != nullptr) *output_length = 0;
    return UNIRC_OUTPUT_TOO_SMALL;
  }
  // Null input is accepted with length 0, since the direction then has nothing to read.
  if (output == nullptr || output_length == nullptr || (input == nullptr && input_length > 0))
    return UNIRC_NULL_POINTER;
  return direction(output, static_cast<uint32_t>(output_size), input, input_length, output_length);
}

int32_t terminated(Direction direction, unichar* output, int32_t output_size, const unichar* input,
                   uint32_t* output_length) {
  // A null input counts as empty text, so the result is just a terminator.
  const auto length =
      static_cast<uint32_t>(input == nullptr ? 0 : tvu::text::length_bounded(input, UINT32_MAX));
  const int32_t result = counted(direction, output, output_size, input, length, output_length);
  // In both cases the pointers may be null or there is no unit to write, so nothing below may
  // touch them.
  if (output_size < 1 || result == UNIRC_NULL_POINTER) return result;
  // With output_size 4, three written units leave output[3] for the terminator. Four written units
  // fall through: the last is overwritten and the length becomes 3.
  if (*output_length < static_cast<uint32_t>(output_size)) {
    output[*output_length] = 0;
    return result;
  }
  // No room for the terminator: it takes the last unit, and the length counts the units that
  // stay before it.
  output[output_size - 1] = 0;
  *output_length = static_cast<uint32_t>(output_size - 1);
  return UNIRC_OUTPUT_TOO_SMALL;
}

}  // namespace

extern "C" TVU_API int32_t TVU_CALL uniarbsn_DataToPosShape(unichar* output, int32_t output_size,
                                                            const unichar* input,
                                                            uint32_t input_length,
                                                            uint32_t* output_length) {
  return counted(tvu::shaping::shape_letters, output, output_size, input, input_length,
                 output_length);
}

// The output needs one unit more than the shaped text, or its last unit is lost to the terminator.
extern "C" TVU_API int32_t TVU_CALL uniarbsn_ToPosShape(unichar* output, int32_t output_size,
                                                        const unichar* input,
                                                        uint32_t* output_length) {
  return terminated(tvu::shaping::shape_letters, output, output_size, input, output_length);
}

extern "C" TVU_API int32_t TVU_CALL uniarbsn_DataToBaseForm(unichar* output, int32_t output_size,
                                                            const unichar* input,
                                                            uint32_t input_length,
                                                            uint32_t* output_length) {
  return counted(tvu::shaping::expand_forms, output, output_size, input, input_length,
                 output_length);
}

extern "C" TVU_API int32_t TVU_CALL uniarbsn_ToBaseForm(unichar* output, int32_t output_size,
                                                        const unichar* input,
                                                        uint32_t* output_length) {
  return terminated(tvu::shaping::expand_forms, output, output_size, input, output_length);
}
