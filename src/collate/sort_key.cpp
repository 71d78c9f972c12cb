// Sort keys: construction, size, and comparison of two keys by the levels of string
// comparison.
#include "collate/sort_key.h"

#include <algorithm>
#include <cstring>

#include "collate/element_cursor.h"
#include "collate/level_comparison.h"
#include "text/utf16.h"

namespace tvu::collate {

namespace {

bool has_tie_break(const unisort_Handle& handle) {
  return (handle.options & option_no_tie_break) == 0;
}

// Calls visit(weights, count, index, first unit) for every element of [s, end) in order,
// counting elements from 0, until it returns false. False when visit stopped the walk.
template <class Visit>
bool for_each_element(const unisort_Handle& handle, const unichar* s, const unichar* end,
                      Visit visit) {
  return with_unit_weights(handle, [&](auto units) {
    ElementCursor<CountedText, decltype(units)> elements(handle, units, s, CountedText{end});
    Weight weights[element_weights_most];
    for (uint32_t index = 0; !elements.at_end(); ++index) {
      const unichar first_unit = elements.position()[0];
      const uint32_t count = elements.read(weights);
      if (!visit(static_cast<const Weight*>(weights), count, index, first_unit)) return false;
    }
    return true;
  });
}

}  // namespace

// The weights go to the front of the buffer as they come; the tail words, which must follow
// all of them, go to its back meanwhile and move behind the separator at the end.
int32_t construct_key(const unisort_Handle& handle, const unichar* s, const unichar* end,
                      Weight* key, uint32_t capacity, uint32_t* length) {
  *length = 0;
  const bool tie_break = has_tie_break(handle);
  uint32_t weights = 0;
  uint32_t tails = 0;
  const bool fitted = for_each_element(
      handle, s, end, [&](const Weight* w, uint32_t count, uint32_t index, unichar unit) {
        const uint32_t room = capacity - weights - tails;
        if (count == 0) {
          if (!tie_break) return true;
          if (room == 0) return false;
          ++tails;
          key[capacity - tails] = (index & 0xFFFFu) << 16 | unit;
          return true;
        }
        if (count > room) return false;
        std::copy(w, w + count, key + weights);
        weights += count;
        return true;
      });
  if (!fitted || (tails != 0 && weights + tails == capacity)) return UNIRC_SORTKEY_TOO_SMALL;
  if (tails != 0) {
    Weight* tail = key + capacity - tails;
    std::reverse(tail, key + capacity);
    std::memmove(key + weights + 1, tail, tails * sizeof(Weight));
    key[weights] = key_separator;
    weights += tails + 1;
  }
  *length = weights;
  return UNIRC_OK;
}

uint32_t key_size(const unisort_Handle& handle, const unichar* s, const unichar* end) {
  uint32_t weights = 0;
  uint32_t ignorable = 0;
  for_each_element(handle, s, end, [&](const Weight*, uint32_t count, uint32_t, unichar) {
    weights += count;
    if (count == 0) ++ignorable;
    return true;
  });
  return weights + (ignorable != 0 && has_tie_break(handle) ? ignorable + 1 : 0);
}

uint32_t weights_part(const Weight* key, uint32_t length) {
  return static_cast<uint32_t>(std::find(key, key + length, key_separator) - key);
}

namespace {

// Two tails: the word whose element comes later sorts first (last under option 0x80), then
// the code units decide; a tail that runs out first sorts first.
int32_t compare_tails(const unisort_Handle& handle, const Weight* t1, uint32_t n1,
                      const Weight* t2, uint32_t n2) {
  const int32_t earlier = (handle.options & option_reverse_tie_break) != 0 ? -1 : 1;
  for (uint32_t i = 0;; ++i) {
    if (i == n1) return i == n2 ? 0 : -1;
    if (i == n2) return 1;
    if (tail_index(t1[i]) != tail_index(t2[i]))
      return tail_index(t1[i]) < tail_index(t2[i]) ? earlier : -earlier;
    if (tail_unit(t1[i]) != tail_unit(t2[i])) return tail_unit(t1[i]) < tail_unit(t2[i]) ? -1 : 1;
  }
}

// Walks both weights parts at once: the first word 3 of a key (or its end) ends its part.
int32_t compare_keys(const unisort_Handle& handle, const Weight* k1, uint32_t n1,
                     const Weight* k2, uint32_t n2) {
  if (n1 == 0) return n2 > 0 ? -1 : 0;
  if (n2 == 0) return 1;
  LevelComparison levels(handle);
  // Equal words leave the levels as they are: skip the equal start of the weights parts.
  const uint32_t shorter = n1 < n2 ? n1 : n2;
  uint32_t i = 0;
  while (i < shorter && k1[i] == k2[i] && k1[i] != key_separator) ++i;
  for (;; ++i) {
    const bool weights_end_1 = i == n1 || k1[i] == key_separator;
    const bool weights_end_2 = i == n2 || k2[i] == key_separator;
    if (weights_end_1) {
      if (!weights_end_2) return -1;
      break;
    }
    if (weights_end_2) return 1;
    const int32_t order = levels.compare(k1[i], k2[i]);
    if (order != 0) return order;
  }
  if (levels.lower_levels() != 0) return levels.lower_levels();
  if (!has_tie_break(handle)) return 0;
  // Both weights parts hold i words.
  const bool tail_1 = i < n1;
  const bool tail_2 = i < n2;
  if (!tail_1) return tail_2 ? -1 : 0;
  if (!tail_2) return 1;
  return compare_tails(handle, k1 + i + 1, n1 - i - 1, k2 + i + 1, n2 - i - 1);
}

const unichar* end_of(const unichar* s) { return s + text::length(s); }

// A null key, or a negative length, is the empty key.
uint32_t key_length(const Weight* key, int32_t length) {
  return key == nullptr || length < 0 ? 0 : static_cast<uint32_t>(length);
}

}  // namespace

}  // namespace tvu::collate

// A null string has the empty key.
extern "C" TVU_API int32_t TVU_CALL unisort_SortkeyConstruct(const unisort_Handle* handle,
                                                             const unichar* string,
                                                             uint32_t* key, int32_t capacity,
                                                             int32_t* length_out) {
  if (length_out != nullptr) *length_out = 0;
  if (handle == nullptr) return UNIRC_BAD_COLLATION_HANDLE;
  if (length_out == nullptr || (key == nullptr && capacity > 0)) return UNIRC_BAD_BUFFER;
  if (string == nullptr) return UNIRC_OK;
  uint32_t length = 0;
  const int32_t result =
      tvu::collate::construct_key(*handle, string, tvu::collate::end_of(string), key,
                                  capacity < 0 ? 0 : static_cast<uint32_t>(capacity), &length);
  *length_out = static_cast<int32_t>(length);
  return result;
}

extern "C" TVU_API int32_t TVU_CALL unisort_SortkeySize(const unisort_Handle* handle,
                                                        const unichar* string,
                                                        int32_t* size_out) {
  if (size_out != nullptr) *size_out = 0;
  if (handle == nullptr) return UNIRC_BAD_COLLATION_HANDLE;
  if (size_out == nullptr) return UNIRC_BAD_BUFFER;
  if (string == nullptr) return UNIRC_OK;
  *size_out = static_cast<int32_t>(
      tvu::collate::key_size(*handle, string, tvu::collate::end_of(string)));
  return UNIRC_OK;
}

// Without a handle there is no order: every pair of keys compares 0.
extern "C" TVU_API int32_t TVU_CALL unisort_SortkeyCompare(const unisort_Handle* handle,
                                                           const uint32_t* key1,
                                                           int32_t length1,
                                                           const uint32_t* key2,
                                                           int32_t length2) {
  if (handle == nullptr) return 0;
  return tvu::collate::compare_keys(*handle, key1, tvu::collate::key_length(key1, length1), key2,
                                    tvu::collate::key_length(key2, length2));
}

extern "C" TVU_API int32_t TVU_CALL unisort_SortkeyElmtCompare(const unisort_Handle* handle,
                                                               uint32_t element1,
                                                               uint32_t element2) {
  if (handle == nullptr || element1 == element2) return 0;
  return element1 > element2 ? 1 : -1;
}
