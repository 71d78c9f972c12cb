// Ordering UTF-16 strings: by unit value, or in code point order at the first difference.
#include <cstddef>

#include "talvekuni.h"
#include "text/kernels.h"
#include "text/utf16.h"

namespace {

// Compares at most `limit` units; `order` maps the first differing pair of units.
template <class Order>
int32_t compare(const unichar* s1, const unichar* s2, size_t limit, Order order) {
  const size_t i = tvu::text::kernels().mismatch(s1, s2, limit);
  if (i == limit || s1[i] == s2[i]) return 0;  // equal as far as the limit, or both ended
  return order(s1[i]) > order(s2[i]) ? 1 : -1;
}

constexpr uint32_t by_unit(uint32_t u) { return u; }
// No terminated string is this long, so the comparison ends at a difference or a terminator.
constexpr size_t unbounded = SIZE_MAX;

}  // namespace

extern "C" TVU_API int32_t TVU_CALL unistrcmp(const unichar* s1, const unichar* s2) {
  return compare(s1, s2, unbounded, by_unit);
}

extern "C" TVU_API int32_t TVU_CALL unistrncmp(const unichar* s1, const unichar* s2, uint32_t n) {
  return compare(s1, s2, n, by_unit);
}

extern "C" TVU_API int32_t TVU_CALL unistrcmpscalar(const unichar* s1, const unichar* s2) {
  return compare(s1, s2, unbounded, tvu::text::code_point_order);
}

extern "C" TVU_API int32_t TVU_CALL unistrncmpscalar(const unichar* s1, const unichar* s2,
                                                     uint32_t n) {
  return compare(s1, s2, n, tvu::text::code_point_order);
}
