/*
 * Runs one conversion through the routine stored in a handle. Both public directions go through
 * call_routine, which picks the custom or the built-in routine by the handle's custom flag. The
 * two kinds take different arguments, so each has a wrapper that checks what it needs, calls the
 * routine and hands back the count and stop position through report.
 */
#include "convert/routine_call.h"

namespace tvu::convert {
namespace {

template <class In>
void report(const In* stop_value, int32_t count_value, const In** stop, int32_t* count) {
  // Both outputs are optional here, so the routines themselves can always be given valid pointers.
  if (stop != nullptr) *stop = stop_value;
  if (count != nullptr) *count = count_value;
}

// A custom routine gets (output, size, input, count, context) and reports no stop position:
// the stop is the input itself. Its buffers are the caller's business.
template <class CustomOut, class CustomIn, class Routine, class Out, class In>
int32_t call_custom(Routine routine, const Converter& handle, Out* output, int32_t output_size,
                    const In* input, const In** stop, int32_t* count) {
  if (routine == nullptr) return UNIRC_CVT_NO_CONVERTER;
  // Starts at 0 so that a custom routine that never sets the count still yields a defined one.
  int32_t written = 0;
  const int32_t result =
      routine(reinterpret_cast<CustomOut*>(output), output_size,
              reinterpret_cast<const CustomIn*>(input), &written, handle.table_entry);
  report(input, written, stop, count);
  return result;
}

template <class Routine, class Out, class In>
int32_t call_builtin(Routine routine, const Converter& handle, Out* output, int32_t output_size,
                     const In* input, const In** stop, int32_t* count) {
  if (routine == nullptr) return UNIRC_CVT_NO_CONVERTER;
  if (output == nullptr || input == nullptr) return UNIRC_CVT_BAD_BUFFER;
  // A routine always writes a terminator, which takes one element, so size 0 cannot be passed on.
  // Nothing is converted: the stop is the start of the input.
  if (output_size < 1) {
    report(input, 0, stop, count);
    return UNIRC_CVT_OUTPUT_TOO_SMALL;
  }
  // Locals stand in for the caller's pointers because finish writes through stop and count without
  // testing them, and convert_one passes null for both.
  const In* stopped = input;
  int32_t written = 0;
  const int32_t result = routine(output, output_size, input, &stopped, &written, handle);
  report(stopped, written, stop, count);
  return result;
}

// One direction: the handle's custom routine word, whose routine sees CustomOut and CustomIn
// elements, or its built-in one.
template <class CustomOut, class CustomIn, auto custom_routine, auto builtin_routine, class Out,
          class In>
int32_t call_routine(const Converter* handle, Out* output, int32_t output_size, const In* input,
                     const In** stop, int32_t* count) {
  if (handle == nullptr) return UNIRC_CVT_BAD_HANDLE;
  // Decides which routine word is read. The custom call also receives table_entry as its context,
  // so that word is the custom routine's own data in such a handle.
  if (handle->custom != 0)
    return call_custom<CustomOut, CustomIn>(handle->*custom_routine, *handle, output,
                                            output_size, input, stop, count);
  return call_builtin(handle->*builtin_routine, *handle, output, output_size, input, stop, count);
}

}  // namespace

int32_t convert_from_unicode(const Converter* handle, uint8_t* output, int32_t output_size,
                             const unichar* input, const unichar** stop, int32_t* count) {
  // Custom routines see char where the library uses uint8_t; the element types swap places in the
  // other direction.
  return call_routine<char, unichar, &Converter::custom_from_unicode, &Converter::from_unicode>(
      handle, output, output_size, input, stop, count);
}

int32_t convert_to_unicode(const Converter* handle, unichar* output, int32_t output_size,
                           const uint8_t* input, const uint8_t** stop, int32_t* count) {
  return call_routine<unichar, char, &Converter::custom_to_unicode, &Converter::to_unicode>(
      handle, output, output_size, input, stop, count);
}

}  // namespace tvu::convert
