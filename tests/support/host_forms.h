#pragma once
// What the tests see differ between hosts in the library's 8-bit text and paths: the host's
// code page (on POSIX hosts UTF-8, on Windows the ANSI code page, which wine takes from the
// locale: 1252 for English, 932 for Japanese), and whether a leading slash makes a path
// absolute (on POSIX hosts only; a backslash or a drive letter does everywhere).
#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdint>

constexpr uint32_t utf8_code_page = 65001;

inline uint32_t host_code_page() {
#ifdef _WIN32
  return GetACP();
#else
  return utf8_code_page;
#endif
}

#ifdef _WIN32
constexpr bool slash_is_absolute = false;
#else
constexpr bool slash_is_absolute = true;
#endif
