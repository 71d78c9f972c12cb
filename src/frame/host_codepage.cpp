// Names in the host's 8-bit code page, for the host's file functions.
#include "platform/host_codepage.h"
#include "talvekuni.h"

namespace {

// bad_input shares the return after the switch, so a status outside the three named values is also
// reported as a failure and never as UNIRC_OK.
int32_t result_of(tvu::platform::CodePageStatus status) {
  switch (status) {
    case tvu::platform::CodePageStatus::ok: return UNIRC_OK;
    case tvu::platform::CodePageStatus::too_small: return UNIRC_CVT_OUTPUT_TOO_SMALL;
    case tvu::platform::CodePageStatus::bad_input: break;
  }
  return UNIRC_CVT_BAD_INPUT;
}

}  // namespace

// Only the status is passed on: a caller learns that the output was too small, not how much room
// it needs.
extern "C" TVU_API int32_t TVU_CALL uniconv_ToASCII(char* output, int32_t output_size,
                                                    const unichar* input) {
  return result_of(tvu::platform::wide_to_host(output, output_size, input).status);
}

extern "C" TVU_API int32_t TVU_CALL uniconv_FromASCII(unichar* output, int32_t output_size,
                                                      const char* input) {
  return result_of(tvu::platform::host_to_wide(output, output_size, input).status);
}
