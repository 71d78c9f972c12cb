// Comparing two strings under a collation: all levels in one walk over both strings, then,
// for strings whose weights are all equal, the places and units of their ignorable
// characters.
#include "collate/string_compare.h"

#include <utility>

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
    if (first.elements != second.elements)
      return first.elements < second.elements ? earlier : -earlier;
    if (*first.p != *second.p) return *first.p < *second.p ? -1 : 1;
    ++first.p;
    ++second.p;
  }
}

// The places in the common start of the two strings (their first `equal` units) where the
// walks may begin with nothing lost: no element of either string begins before them and ends
// after them. The unit there must be one that cannot be absorbed (and no low surrogate, which
// belongs to the unit before), the unit before no reordering character that takes it and no
// contraction start whose suffix begins with it, the unit two before no contraction start
// with a suffix of two units that begins with the unit before (no suffix is longer). A string
// that ends at `equal` has nothing there.
template <class Text, class Units>
[[gnu::always_inline]] inline void walk_start(UnitWalk<Text, Units>& walk1,
                                              UnitWalk<Text, Units>& walk2, const unichar* first,
                                              const unichar* second, size_t equal,
                                              bool first_ends, bool second_ends, Place* a,
                                              Place* b) {
  const unisort_Handle& handle = *walk1.handle;
  Units& units = walk1.units;
  for (size_t k = equal; k > 0; --k) {
    const unichar before = first[k - 1];
    const uint32_t type_before = type_of(units.weight(before));
    // The weight at k of each string, for its place.
    Weight here_1 = 0;
    Weight here_2 = 0;
    const auto boundary_in = [&](const unichar* s, bool ends, Weight* here) {
      if (k == equal && ends) return true;
      const unichar unit = s[k];
      *here = units.weight(unit);
      if (text::is_low_surrogate(unit) || may_join(*here)) return false;
      if (type_before == type_contraction_start)
        return !contractions_beyond_a_mark(handle, before).may_take(unit, 1);
      return type_before != type_reorder || !reorders_with(handle, before, unit);
    };
    if (!boundary_in(first, first_ends, &here_1) || !boundary_in(second, second_ends, &here_2))
      continue;
    if (k >= 2 && type_of(units.weight(first[k - 2])) == type_contraction_start &&
        contractions_beyond_a_mark(handle, first[k - 2]).may_take(before, 2))
      continue;
    *a = {first + k, walk1.tables ? here_1 : 0};
    *b = {second + k, walk2.tables ? here_2 : 0};
    return;
  }
  *a = walk1.place_at(first);
  *b = walk2.place_at(second);
}

// The final step, once the levels have seen every weight of both strings: ends() gives the
// ends of the strings, which only the tie-break needs (a terminated string is measured then).
template <class Ends>
int32_t finish(const unisort_Handle& handle, const LevelComparison& levels,
               const unichar* first, const unichar* second, Ends ends) {
  if (levels.lower_levels() != 0) return levels.lower_levels();
  if ((handle.options & option_no_tie_break) != 0) return 0;
  const std::pair<const unichar*, const unichar*> end = ends();
  return tie_break(handle, {first, end.first}, {second, end.second});
}

// What the fast path of comparison found.
enum class Walk { decided, both_ended, stopped };

// The fast path of the main loop while no weight of either string waits: walks both strings
// along elements of one weight (see UnitWalk::step), passing single ignorable units, and
// compares the weights pairwise. Decided (the order in *order) when a primary decides or one
// string ends while the other goes on with such an element, and also when a lower level has
// decided and both strings go on with the same units: the rest gives equal weights. Else
// both_ended when both end, or stopped, with a and b at the first elements it did not take.
template <class Text, class Units>
[[gnu::always_inline]] inline Walk compare_single_weights(UnitWalk<Text, Units>& walk1, Place& a,
                                                          UnitWalk<Text, Units>& walk2, Place& b,
                                                          LevelComparison& levels,
                                                          int32_t* order) {
  Place p = a;  // in registers while the loop runs
  Place q = b;
  Walk found = Walk::stopped;
  for (;;) {
    const Step s1 = walk1.pass_ignorables(p);
    const Step s2 = walk2.pass_ignorables(q);
    if ((s1.kind | s2.kind) != Step::weighted) {  // one branch: weighted is 0
      const bool ended_1 = walk1.text.at_end(p.p);
      const bool ended_2 = walk2.text.at_end(q.p);
      if (ended_1 && ended_2) {
        found = Walk::both_ended;
      } else if (ended_1 && s2.kind == Step::weighted) {
        *order = -1;
        found = Walk::decided;
      } else if (ended_2 && s1.kind == Step::weighted) {
        *order = levels.lower_levels() != 0 ? 1 : compare_prefix;
        found = Walk::decided;
      }
      break;
    }
    p = s1.next(p);
    q = s2.next(q);
    if (s1.weight != s2.weight) {
      *order = levels.compare(s1.weight, s2.weight);
      if (*order == 0 && levels.lower_levels() != 0 && walk1.text.same_rest(p.p, walk2.text, q.p))
        *order = levels.lower_levels();
      if (*order != 0) {
        found = Walk::decided;
        break;
      }
    }
  }
  a = p;
  b = q;
  return found;
}

// The main loop with weight streams from a and b (element starts, where the fast path
// stopped), taking the fast path again whenever no weight of either string waits.
template <class Text, class Units>
int32_t compare_streams(const unisort_Handle& handle, LevelComparison& levels,
                        const unichar* first, const UnitWalk<Text, Units>& walk1, Place a,
                        const unichar* second, const UnitWalk<Text, Units>& walk2, Place b) {
  WeightStream<Text, Units> s1(walk1, a);
  WeightStream<Text, Units> s2(walk2, b);
  for (bool stopped_here = true;; stopped_here = false) {
    int32_t order = 0;
    if (!stopped_here && s1.idle() && s2.idle()) {
      Place p = s1.elements().place();
      Place q = s2.elements().place();
      const Walk found = compare_single_weights(s1.elements().walk(), p, s2.elements().walk(), q,
                                                levels, &order);
      if (found == Walk::decided) return order;
      s1.elements().put_back(p);
      s2.elements().put_back(q);
      if (found == Walk::both_ended) break;
    }
    Weight w1 = 0;
    Weight w2 = 0;
    const bool has_1 = s1.next(&w1);
    const bool has_2 = s2.next(&w2);
    if (!has_1) {
      if (has_2) return -1;
      break;
    }
    if (!has_2) return levels.lower_levels() != 0 ? 1 : compare_prefix;
    order = levels.compare(w1, w2);
    if (order != 0) return order;
  }
  return finish(handle, levels, first, second, [&] { return std::pair(s1.end(), s2.end()); });
}

// The main loop from the walk start in the first `equal` units, which are the same in both
// strings (equal weights leave the levels as they are), to the first weight that decides, or
// to the end and the final step.
template <class Text, class Units>
int32_t compare_from(const unisort_Handle& handle, Units units, const unichar* first,
                     Text text1, const unichar* second, Text text2, size_t equal) {
  LevelComparison levels(handle);
  UnitWalk<Text, Units> walk1(handle, text1, units);
  UnitWalk<Text, Units> walk2(handle, text2, units);
  Place a{};
  Place b{};
  walk_start(walk1, walk2, first, second, equal, text1.at_end(first + equal),
             text2.at_end(second + equal), &a, &b);
  int32_t order = 0;
  switch (compare_single_weights(walk1, a, walk2, b, levels, &order)) {
    case Walk::decided:
      return order;
    case Walk::both_ended:
      return finish(handle, levels, first, second, [&] {
        return std::pair(walk1.text.end_from(a.p), walk2.text.end_from(b.p));
      });
    case Walk::stopped:
      break;
  }
  return compare_streams(handle, levels, first, walk1, a, second, walk2, b);
}

}  // namespace

int32_t compare(const unisort_Handle& handle, const unichar* first, size_t first_length,
                const unichar* second, size_t second_length) {
  const size_t shorter = first_length < second_length ? first_length : second_length;
  size_t equal = 0;
  while (equal < shorter && first[equal] == second[equal]) ++equal;
  if (equal == first_length && equal == second_length) return 0;
  return with_unit_weights(handle, [&](auto units) {
    return compare_from(handle, units, first, CountedText{first + first_length}, second,
                        CountedText{second + second_length}, equal);
  });
}

// The same for terminated strings, which are measured only when the full reader or the final
// step needs their ends.
int32_t compare_terminated(const unisort_Handle& handle, const unichar* first,
                           const unichar* second) {
  size_t equal = 0;
  while (first[equal] == second[equal] && first[equal] != 0) ++equal;
  if (first[equal] == 0 && second[equal] == 0) return 0;
  return with_unit_weights(handle, [&](auto units) {
    return compare_from(handle, units, first, TerminatedText{}, second, TerminatedText{}, equal);
  });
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
  return tvu::collate::compare_terminated(*handle, or_empty(first), or_empty(second));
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
