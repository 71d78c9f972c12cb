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

// The place in the common start of the two strings (their first `equal` units) where the
// walk may begin with nothing lost: no element of either string begins before it and ends
// after it. The unit there must be one that cannot be absorbed (and no low surrogate, which
// belongs to the unit before), the unit before no reordering character that takes it and no
// contraction start whose suffix begins with it, the unit two before no contraction start
// with a suffix of two units that begins with the unit before (no suffix is longer). A string
// that ends at `equal` has nothing there.
size_t walk_start(const unisort_Handle& handle, PageCache& pages, const unichar* first,
                  const unichar* second, size_t equal, bool first_ends, bool second_ends) {
  for (size_t k = equal; k > 0; --k) {
    const unichar before = first[k - 1];
    const uint32_t type_before = type_of(pages.weight(before));
    const auto boundary_in = [&](const unichar* s, bool ends) {
      if (k == equal && ends) return true;
      const unichar unit = s[k];
      if (text::is_low_surrogate(unit) || may_join(pages.weight(unit))) return false;
      if (type_before == type_contraction_start)
        return !contractions_of(handle, before).may_take(unit, 1);
      return type_before != type_reorder || !reorders_with(handle, before, unit);
    };
    if (!boundary_in(first, first_ends) || !boundary_in(second, second_ends)) continue;
    if (k >= 2 && type_of(pages.weight(first[k - 2])) == type_contraction_start &&
        contractions_of(handle, first[k - 2]).may_take(before, 2))
      continue;
    return k;
  }
  return 0;
}

// Where a string ends: at a known end, or at its terminator (no unit inside it is 0).
struct CountedEnd {
  const unichar* end;
  bool at(const unichar* p) const { return p == end; }
};
struct TerminatedEnd {
  bool at(const unichar* p) const { return *p == 0; }
};

// One string on the fast path of comparison: its position and the page weight of the unit
// there.
template <class End>
struct PlainWalk {
  const unisort_Handle& handle;
  const unichar* p;
  End end;
  PageCache pages;
  Weight here = 0;  // the page weight at p, unless p is at the end

  PlainWalk(const unisort_Handle& h, const PageCache& cache, const unichar* at, End e)
      : handle(h), p(at), end(e), pages(cache) {
    if (!end.at(p)) here = pages.weight(p[0]);
  }

  // Passes the single units that are ignorable elements by themselves and takes the next
  // element when it is a single unit of one plain weight (see single_plain_weight): its
  // weight, with `taken_at` where it began. 0 when the next element is of another kind or
  // the string ends, with p at it.
  Weight take(const unichar*& taken_at) {
    while (!end.at(p)) {
      const unichar* next = p + 1;
      const bool last = end.at(next);
      const Weight after = last ? 0 : pages.weight(next[0]);
      const Weight plain = single_plain_weight(handle, p[0], here, last, last ? 0 : next[0], after);
      if (plain == 0 && !single_ignorable(handle, p[0], here, after)) return 0;
      taken_at = p;
      p = next;
      here = after;
      if (plain != 0) return plain;
    }
    return 0;
  }

  void give_back(const unichar* taken_at) {
    p = taken_at;
    here = pages.weight(p[0]);
  }
};

// What the fast path of comparison found.
enum class Walk { decided, both_ended, undecided };

// The fast path of comparison: compares the two strings from p1 and p2 (element starts) as
// long as both go on with single units that are elements of one plain weight or ignorable
// (see collate/element_cursor.h), the weights pairwise through the levels. Decided (the order
// in *order) when a primary decides or one string ends while the other goes on with such a
// weight; both_ended when both end; else undecided, with p1 and p2 where the walk must go on.
template <class End>
Walk compare_plain_units(const unisort_Handle& handle, const PageCache& pages,
                         LevelComparison& levels,
                         const unichar*& p1, End end1, const unichar*& p2, End end2,
                         int32_t* order) {
  PlainWalk<End> walk1(handle, pages, p1, end1);
  PlainWalk<End> walk2(handle, pages, p2, end2);
  const Weight mask = handle.level_mask;
  const bool upper_first = (handle.options & option_upper_case_first) != 0;
  const unichar* taken1 = nullptr;
  const unichar* taken2 = nullptr;
  Walk found = Walk::undecided;
  for (;;) {
    const Weight plain1 = walk1.take(taken1);
    if (plain1 == 0) {
      if (!end1.at(walk1.p)) break;
      // The first string ends: the second has a weight left, or ends too.
      if (walk2.take(taken2) != 0) {
        *order = -1;
        found = Walk::decided;
      } else if (end2.at(walk2.p)) {
        found = Walk::both_ended;
      }
      break;
    }
    const Weight plain2 = walk2.take(taken2);
    if (plain2 == 0) {
      walk1.give_back(taken1);
      if (end2.at(walk2.p)) {
        *order = levels.lower_levels() != 0 ? 1 : compare_prefix;
        found = Walk::decided;
      }
      break;
    }
    const Weight m1 = plain1 & mask;
    const Weight m2 = plain2 & mask;
    if (m1 == m2) continue;
    *order = upper_first ? levels.compare(case_ordered(m1), case_ordered(m2))
                         : levels.compare(m1, m2);
    if (*order != 0) {
      found = Walk::decided;
      break;
    }
  }
  p1 = walk1.p;
  p2 = walk2.p;
  return found;
}

// The final step, for strings whose weights are all equal as far as the levels decide.
int32_t finish(const unisort_Handle& handle, const LevelComparison& levels,
               const unichar* first, const unichar* first_end, const unichar* second,
               const unichar* second_end) {
  if (levels.lower_levels() != 0) return levels.lower_levels();
  if ((handle.options & option_no_tie_break) != 0) return 0;
  return tie_break(handle, {first, first_end}, {second, second_end});
}

// The walk from p1 and p2 (element starts, where the fast path stopped) to the end, the
// levels as the walk so far left them, then the final step.
int32_t compare_rest(const unisort_Handle& handle, LevelComparison& levels, const unichar* first,
                     const unichar* first_end, const unichar* p1, const unichar* second,
                     const unichar* second_end, const unichar* p2) {
  const bool tables = reads_tables(handle);
  WeightStream s1(handle, p1, first_end);
  WeightStream s2(handle, p2, second_end);
  Weight w1 = 0;
  Weight w2 = 0;
  // The fast path has just stopped at p1 and p2; it is tried again once both streams have
  // gone past an element of another kind.
  for (bool fast_path_stopped_here = true;; fast_path_stopped_here = false) {
    if (tables && !fast_path_stopped_here && s1.idle() && s2.idle()) {
      const unichar* a = s1.position();
      const unichar* b = s2.position();
      int32_t order = 0;
      const Walk found = compare_plain_units(handle, PageCache(handle), levels, a,
                                             CountedEnd{first_end}, b, CountedEnd{second_end},
                                             &order);
      if (found == Walk::decided) return order;
      if (found == Walk::both_ended) break;
      if (a != s1.position() || b != s2.position()) {
        s1.restart_at(a);
        s2.restart_at(b);
      }
    }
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
  return finish(handle, levels, first, first_end, second, second_end);
}

}  // namespace

int32_t compare(const unisort_Handle& handle, const unichar* first, size_t first_length,
                const unichar* second, size_t second_length) {
  const size_t shorter = first_length < second_length ? first_length : second_length;
  size_t equal = 0;
  while (equal < shorter && first[equal] == second[equal]) ++equal;
  if (equal == first_length && equal == second_length) return 0;
  // Equal weights leave the levels as they are: the walk may skip the equal start.
  PageCache pages(handle);
  const size_t skipped = walk_start(handle, pages, first, second, equal, equal == first_length,
                                    equal == second_length);
  const unichar* first_end = first + first_length;
  const unichar* second_end = second + second_length;
  const unichar* p1 = first + skipped;
  const unichar* p2 = second + skipped;
  LevelComparison levels(handle);
  if (reads_tables(handle)) {
    int32_t order = 0;
    const Walk found = compare_plain_units(handle, pages, levels, p1, CountedEnd{first_end}, p2,
                                           CountedEnd{second_end}, &order);
    if (found == Walk::decided) return order;
    if (found == Walk::both_ended)
      return finish(handle, levels, first, first_end, second, second_end);
  }
  return compare_rest(handle, levels, first, first_end, p1, second, second_end, p2);
}

// The same for terminated strings, which are measured only when the fast path leaves them
// undecided.
int32_t compare_terminated(const unisort_Handle& handle, const unichar* first,
                           const unichar* second) {
  size_t equal = 0;
  while (first[equal] == second[equal] && first[equal] != 0) ++equal;
  if (first[equal] == 0 && second[equal] == 0) return 0;
  PageCache pages(handle);
  const size_t skipped =
      walk_start(handle, pages, first, second, equal, first[equal] == 0, second[equal] == 0);
  const unichar* p1 = first + skipped;
  const unichar* p2 = second + skipped;
  LevelComparison levels(handle);
  if (reads_tables(handle)) {
    int32_t order = 0;
    const Walk found = compare_plain_units(handle, pages, levels, p1, TerminatedEnd{}, p2,
                                           TerminatedEnd{}, &order);
    if (found == Walk::decided) return order;
    if (found == Walk::both_ended) return finish(handle, levels, first, p1, second, p2);
  }
  return compare_rest(handle, levels, first, p1 + text::length(p1), p1, second,
                      p2 + text::length(p2), p2);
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
