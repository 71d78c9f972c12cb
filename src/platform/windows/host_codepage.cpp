// The Windows host code page: the ANSI code page (CP_ACP) of the system's 8-bit file
// functions, converted by the system.
#include <windows.h>

#include "platform/host_codepage_passes.h"

namespace tvu::platform {

// A character that the code page cannot hold becomes its default character '?', never a
// character that only looks like it: the names go to the file functions, and a full-width
// solidus must not turn into a separator. (UTF-8, which holds every character, takes no
// such flag; there the system writes U+FFFD for an unpaired surrogate.)
uint32_t wide_to_host_pass(char* output, uint32_t size, const uint16_t* input) {
  static_assert(sizeof(wchar_t) == sizeof(uint16_t), "Windows wide text is UTF-16");
  const DWORD flags = GetACP() == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const int units = WideCharToMultiByte(CP_ACP, flags, reinterpret_cast<const wchar_t*>(input),
                                        -1, output, static_cast<int>(size), nullptr, nullptr);
  return units > 0 ? static_cast<uint32_t>(units) : 0;
}

// A sequence that is not text of the code page is refused.
uint32_t host_to_wide_pass(uint16_t* output, uint32_t size, const char* input) {
  const int units = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, input, -1,
                                        reinterpret_cast<wchar_t*>(output), static_cast<int>(size));
  return units > 0 ? static_cast<uint32_t>(units) : 0;
}

}  // namespace tvu::platform
