// Comparing two strings under a collation: all levels in one walk over both strings, then,
// for strings whose weights are all equal, the places and units of their ignorable
// characters.
#include "collate/string_compare.h"

#include "collate/element_reader.h"
#include "collate/level_comparison.h"
#include "collate/weight_stream.h"
#include "text/utf16.h"

namespace tvu::collate {

namespace {

// One string in the tie-break: its position and the elements read so far.
struct IgnorableWalk {
  const unichar* p;
  const unichar* end;
  uint32_t elements = 0;

  // Passes the elements with weights up to the next ignorable one (staying on it) or the end;
  // returns how many it passed. Every element read counts in `elements`.
  uint32_t pass_weighted(const unisort_Handle& handle) {
    uint32_t weighted = 0;
    while (p != end) {
      uint32_t count = 0;
      const uint32_t units = count_element(handle, p, end, &count);
      ++elements;
      if (count == 0) break;
      ++weighted;
      p += units;
    }
    return weighted;
  }
};

// Strings with equal weights: the one whose ignorable character comes after fewer elements
// sorts after (before under option 0x80); at the same place the ignorable units decide; the
// walk goes on one unit past them.
int32_t tie_break(const unisort_Handle& handle, IgnorableWalk first, IgnorableWalk second) {
  const int32_t earlier = (handle.options & option_reverse_tie_break) != 0 ? -1 : 1;
  for (;;) {
    const uint32_t weighted_1 = first.pass_weighted(handle);
    const uint32_t weighted_2 = second.pass_weighted(handle);
    if (first.p == first.end) return second.p == second.end ? 0 : -1;
    if (second.p == second.end) return weighted_1 == weighted_2 ? compare_prefix : 1;
    if (first.elements != second.elements) return first.elements < second.elements ? earlier : -earlier;
    if (*first.p != *second.p) return *first.p < *second.p ? -1 : 1;
    ++first.p;
    ++second.p;
  }
}

}  // namespace

int32_t compare(const unisort_Handle& handle, const unichar* first, size_t first_length,
                const unichar* second, size_t second_length) {
  const unichar* first_end = first + first_length;
  const unichar* second_end = second + second_length;
  WeightStream s1(handle, first, first_end);
  WeightStream s2(handle, second, second_end);
  LevelComparison levels(handle);
  Weight w1 = 0;
  Weight w2 = 0;
  for (;;) {
    if (s1.exhausted()) {
      if (s2.next(&w2)) return -1;
      break;
    }
    if (s2.exhausted()) {
      if (!s1.next(&w1)) break;
      return levels.lower_levels() != 0 ? 1 : compare_prefix;
    }
    const bool has_1 = s1.next(&w1);
    const bool has_2 = s2.next(&w2);
    if (!has_1) {
      if (has_2) return -1;
      break;
    }
    if (!has_2) return levels.lower_levels() != 0 ? 1 : compare_prefix;
    const int32_t order = levels.compare(w1, w2);
    if (order != 0) return order;
  }
  if (levels.lower_levels() != 0) return levels.lower_levels();
  if ((handle.options & option_no_tie_break) != 0) return 0;
  return tie_break(handle, {first, first_end}, {second, second_end});
}

}  // namespace tvu::collate

namespace {

// A null string, or a negative length, is the empty string.
size_t length_of(const unichar* s, int32_t length) {
  return s == nullptr || length < 0 ? 0 : static_cast<size_t>(length);
}

const unichar empty_string[1] = {0};

const unichar* or_empty(const unichar* s) { return s != nullptr ? s : empty_string; }

}  // namespace

// Without a handle there is no order: every pair compares 0, and no string is a prefix.
extern "C" TVU_API int32_t TVU_CALL unisort_DataCompare(const unisort_Handle* handle,
                                                        const unichar* first,
                                                        int32_t first_length,
                                                        const unichar* second,
                                                        int32_t second_length) {
  if (handle == nullptr) return 0;
  return tvu::collate::compare(*handle, or_empty(first), length_of(first, first_length),
                               or_empty(second), length_of(second, second_length));
}

extern "C" TVU_API int32_t TVU_CALL unisort_StringCompare(const unisort_Handle* handle,
                                                          const unichar* first,
                                                          const unichar* second) {
  if (handle == nullptr) return 0;
  first = or_empty(first);
  second = or_empty(second);
  return tvu::collate::compare(*handle, first, tvu::text::length(first), second,
                               tvu::text::length(second));
}

extern "C" TVU_API int32_t TVU_CALL unisort_DataPrefix(const unisort_Handle* handle,
                                                       const unichar* first,
                                                       int32_t first_length,
                                                       const unichar* second,
                                                       int32_t second_length) {
  if (handle == nullptr) return 0;
  const int32_t order = unisort_DataCompare(handle, first, first_length, second, second_length);
  return order == 0 || order == tvu::collate::compare_prefix ? 1 : 0;
}
