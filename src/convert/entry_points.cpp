// The string and stream conversion exports: each hands the work to the handle's routine for
// the direction asked and passes its result through.
#include "convert/routine_call.h"

namespace {

// char and uint8_t are distinct types, so a cast is needed; it views the same bytes, and codes
// from 0x80 up read as 128 to 255 even where plain char is signed.
const uint8_t* bytes_of(const char* text) { return reinterpret_cast<const uint8_t*>(text); }
uint8_t* bytes_of(char* text) { return reinterpret_cast<uint8_t*>(text); }

}  // namespace

// Passes null for the stop position, so a caller that must know where the input ended uses
// uniconv_unistreamToS.
extern "C" TVU_API int32_t TVU_CALL uniconv_unistrToS(const uniconv_Handle* handle, char* output,
                                                      int32_t output_size, const unichar* input,
                                                      int32_t* count_out) {
  return tvu::convert::convert_from_unicode(handle, bytes_of(output), output_size, input, nullptr,
                                            count_out);
}

extern "C" TVU_API int32_t TVU_CALL uniconv_unistrFromS(const uniconv_Handle* handle,
                                                        unichar* output, int32_t output_size,
                                                        const char* input, int32_t* count_out) {
  return tvu::convert::convert_to_unicode(handle, output, output_size, bytes_of(input), nullptr,
                                          count_out);
}

// The stop pointer already has the unichar type that the routine works with, so the caller's
// pointer goes straight through, null included.
extern "C" TVU_API int32_t TVU_CALL uniconv_unistreamToS(const uniconv_Handle* handle,
                                                         char* output, int32_t output_size,
                                                         const unichar* input,
                                                         const unichar** stop_out,
                                                         int32_t* count_out) {
  return tvu::convert::convert_from_unicode(handle, bytes_of(output), output_size, input,
                                            stop_out, count_out);
}

extern "C" TVU_API int32_t TVU_CALL uniconv_unistreamFromS(const uniconv_Handle* handle,
                                                           unichar* output, int32_t output_size,
                                                           const char* input,
                                                           const char** stop_out,
                                                           int32_t* count_out) {
  // The call reports its position as a uint8_t pointer while the caller holds a char pointer, so a
  // local of the matching type receives it first.
  const uint8_t* stop = nullptr;
  const int32_t result = tvu::convert::convert_to_unicode(handle, output, output_size,
                                                          bytes_of(input), &stop, count_out);
  // A stop that is still null means no position was stored, and the caller's variable then keeps
  // its value. The result is not consulted, so a position stored by a failing call is handed on
  // too.
  if (stop_out != nullptr && stop != nullptr) *stop_out = reinterpret_cast<const char*>(stop);
  return result;
}
