#pragma once
#include <cstdint>

// Which host path forms name a place independently of the current directory. The library
// forms its paths with backslashes; both Windows forms (a leading backslash, a drive letter
// and colon) count everywhere, and on POSIX hosts a leading slash as well.
namespace tvu::platform {

// `first_upper` is the path's first unit in upper case (the caller's case rule decides what
// counts as a drive letter), `second` its second unit.
constexpr bool is_absolute_path(uint32_t first_upper, uint32_t second) {
  if (first_upper == '\\') return true;
#ifndef _WIN32
  if (first_upper == '/') return true;
#endif
  return first_upper >= 'A' && first_upper <= 'Z' && second == ':';
}

}  // namespace tvu::platform
