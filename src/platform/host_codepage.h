#pragma once
#include <cstdint>

// The host's 8-bit code page for file names: on POSIX hosts UTF-8, the convention of their
// file systems (posix/host_codepage.cpp); on Windows the ANSI code page, converted by the
// system (windows/host_codepage.cpp). Both directions convert the whole string with its NUL,
// like the Windows code-page services: a size of 0 only asks for the size needed.
namespace tvu::platform {

enum class CodePageStatus { ok, too_small, bad_input };

struct CodePageResult {
  CodePageStatus status;
  uint32_t units;  // units needed (size query) or written, NUL included
};

// UTF-16 to the host code page. A character that the code page cannot hold becomes the
// default character '?' (in UTF-8 on POSIX, that is an unpaired surrogate).
CodePageResult wide_to_host(char* output, int32_t output_size, const uint16_t* input);
// The host code page to UTF-16; an ill-formed sequence is bad input.
CodePageResult host_to_wide(uint16_t* output, int32_t output_size, const char* input);

}  // namespace tvu::platform
