/*
 * Puts both conversion directions through one checked routine, which calls the platform's pass
 * with a null output to measure and, if the caller's buffer is large enough, calls it again to
 * write.
 */
#include "platform/host_codepage.h"

#include "platform/host_codepage_passes.h"

namespace tvu::platform {
namespace {

// Measures first, so that a failed conversion leaves the output untouched.
template <class Out, class In, class Pass>
CodePageResult convert(Out* output, int32_t output_size, const In* input, Pass pass) {
  if (output_size < 0 || input == nullptr || (output_size > 0 && output == nullptr))
    return {CodePageStatus::bad_input, 0};
  const uint32_t needed = pass(nullptr, 0, input);
  // Even an empty string measures 1 for its NUL, so 0 can only mean input that the pass refused.
  if (needed == 0) return {CodePageStatus::bad_input, 0};
  if (output_size == 0) return {CodePageStatus::ok, needed};
  if (static_cast<uint32_t>(output_size) < needed) return {CodePageStatus::too_small, needed};
  pass(output, needed, input);
  return {CodePageStatus::ok, needed};
}

}  // namespace

CodePageResult wide_to_host(char* output, int32_t output_size, const uint16_t* input) {
  return convert(output, output_size, input, wide_to_host_pass);
}

CodePageResult host_to_wide(uint16_t* output, int32_t output_size, const char* input) {
  return convert(output, output_size, input, host_to_wide_pass);
}

}  // namespace tvu::platform
