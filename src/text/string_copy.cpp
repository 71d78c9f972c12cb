// Copying and appending UTF-16 strings.
#include "talvekuni.h"
#include "text/utf16.h"

extern "C" TVU_API unichar* TVU_CALL unistrcpy(unichar* dest, const unichar* src) {
  unichar* d = dest;
  while ((*d++ = *src++) != 0) {
  }
  return dest;
}

// Exactly n units: the copy, then zeros up to n.
extern "C" TVU_API unichar* TVU_CALL unistrncpy(unichar* dest, const unichar* src, uint32_t n) {
  uint32_t i = 0;
  for (; i < n && src[i] != 0; ++i) dest[i] = src[i];
  for (; i < n; ++i) dest[i] = 0;
  return dest;
}

// At most n units, and one terminator only when the source ended first.
extern "C" TVU_API unichar* TVU_CALL unistrncpynozip(unichar* dest, const unichar* src,
                                                     uint32_t n) {
  uint32_t i = 0;
  for (; i < n && src[i] != 0; ++i) dest[i] = src[i];
  if (i < n) dest[i] = 0;
  return dest;
}

extern "C" TVU_API unichar* TVU_CALL unistrcat(unichar* dest, const unichar* src) {
  unistrcpy(dest + tvu::text::length(dest), src);
  return dest;
}

extern "C" TVU_API unichar* TVU_CALL unistrncat(unichar* dest, const unichar* src, uint32_t n) {
  if (n == 0) return dest;
  unistrncpynozip(dest + tvu::text::length(dest), src, n);
  return dest;
}
