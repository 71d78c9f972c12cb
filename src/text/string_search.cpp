// Searching and measuring UTF-16 strings.
#include <cstddef>

#include "talvekuni.h"
#include "text/kernels.h"
#include "text/utf16.h"

namespace {

unichar* writable(const unichar* p) { return const_cast<unichar*>(p); }

bool in_set(unichar u, const unichar* set) {
  for (; *set != 0; ++set) {
    if (*set == u) return true;
  }
  return false;
}

// Number of leading units of s whose membership in set equals `member`.
uint32_t span(const unichar* s, const unichar* set, bool member) {
  const unichar* p = s;
  while (*p != 0 && in_set(*p, set) == member) ++p;
  return static_cast<uint32_t>(p - s);
}

}  // namespace

extern "C" TVU_API unichar* TVU_CALL unistrchr(const unichar* s, uint32_t c) {
  const auto unit = static_cast<unichar>(c);
  if (unit == 0) return nullptr;
  const unichar* found = tvu::text::kernels().find(s, unit);
  return *found != 0 ? writable(found) : nullptr;
}

extern "C" TVU_API unichar* TVU_CALL unistrrchr(const unichar* s, uint32_t c) {
  const auto unit = static_cast<unichar>(c);
  if (unit == 0) return nullptr;
  return writable(tvu::text::kernels().find_last(s, unit));
}

extern "C" TVU_API uint32_t TVU_CALL unistrspn(const unichar* s, const unichar* set) {
  return span(s, set, true);
}

extern "C" TVU_API uint32_t TVU_CALL unistrcspn(const unichar* s, const unichar* set) {
  return span(s, set, false);
}

extern "C" TVU_API unichar* TVU_CALL unistrpbrk(const unichar* s, const unichar* set) {
  const unichar* p = s + span(s, set, false);
  return *p != 0 ? writable(p) : nullptr;
}

// An empty sub is found at the start of s, as with the byte-string search.
extern "C" TVU_API unichar* TVU_CALL unistrstr(const unichar* s, const unichar* sub) {
  const size_t sub_length = tvu::text::length(sub);
  if (sub_length == 0) return writable(s);
  const size_t s_length = tvu::text::length(s);
  if (sub_length > s_length) return nullptr;
  const tvu::text::Kernels& kernels = tvu::text::kernels();
  const size_t last_start = s_length - sub_length;
  for (size_t start = 0;; ++start) {
    // The next place where sub's first unit stands, then the rest of sub there.
    start = static_cast<size_t>(kernels.find(s + start, sub[0]) - s);
    if (start > last_start) return nullptr;
    const size_t rest = sub_length - 1;
    if (kernels.mismatch(s + start + 1, sub + 1, rest) == rest) return writable(s + start);
  }
}

extern "C" TVU_API uint32_t TVU_CALL unistrlen(const unichar* s) {
  return static_cast<uint32_t>(tvu::text::length(s));
}
