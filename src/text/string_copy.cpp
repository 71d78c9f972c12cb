// Copying and appending UTF-16 strings.
#include "talvekuni.h"
#include "text/kernels.h"
#include "text/utf16.h"

namespace {

size_t copy_units(unichar* dest, const unichar* src, size_t limit) {
  return tvu::text::kernels().copy(dest, src, limit);
}

}  // namespace

extern "C" TVU_API unichar* TVU_CALL unistrcpy(unichar* dest, const unichar* src) {
  dest[copy_units(dest, src, SIZE_MAX)] = 0;
  return dest;
}

// Exactly n units: the copy, then zeros up to n.
extern "C" TVU_API unichar* TVU_CALL unistrncpy(unichar* dest, const unichar* src, uint32_t n) {
  for (size_t i = copy_units(dest, src, n); i < n; ++i) dest[i] = 0;
  return dest;
}

// At most n units, and one terminator only when the source ended first.
extern "C" TVU_API unichar* TVU_CALL unistrncpynozip(unichar* dest, const unichar* src,
                                                     uint32_t n) {
  const size_t i = copy_units(dest, src, n);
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
