// The scans of UTF-16 strings: the baseline's loops, and the length by this processor's
// kernel for every caller of length_bounded.
#include "talvekuni.h"
#include "text/kernel_levels.h"
#include "text/kernels.h"
#include "text/utf16.h"

namespace tvu::text {

size_t scalar_length(const unichar* s, size_t limit) { return length_bounded<unichar>(s, limit); }

const unichar* scalar_find(const unichar* s, unichar c) {
  while (*s != 0 && *s != c) ++s;
  return s;
}

const unichar* scalar_find_last(const unichar* s, unichar c) {
  const unichar* last = nullptr;
  for (; *s != 0; ++s) {
    if (*s == c) last = s;
  }
  return last;
}

size_t scalar_mismatch(const unichar* a, const unichar* b, size_t limit) {
  size_t i = 0;
  while (i < limit && a[i] == b[i] && a[i] != 0) ++i;
  return i;
}

size_t scalar_copy(unichar* dest, const unichar* src, size_t limit) {
  size_t i = 0;
  for (; i < limit && src[i] != 0; ++i) dest[i] = src[i];
  return i;
}

size_t length_bounded(const unichar* s, size_t limit) { return kernels().length(s, limit); }

}  // namespace tvu::text
