#pragma once
// Walking a string element by element, with the fast path of sort keys and comparison.
//
// Most text is made of units that nothing joins: a unit (no surrogate) whose page weight is
// no contraction start, or one that no contraction of it takes further, followed by a unit
// that cannot be absorbed (see may_join) or by the end, is its own raw weight with one unit;
// a letter with a primary and a plain or variant weight followed by marks is its page weight
// with their secondary. For those a walk takes the weights itself, and keeps the next unit's
// weight for the next step, so that every unit is looked up once. Contractions that can take
// what follows, surrogates, expansions, characters without table weights and the binary
// orders go to the full reader.
#include <cstdint>

#include "collate/absorbed_marks.h"
#include "collate/element_reader.h"
#include "text/utf16.h"

namespace tvu::collate {

// Where a string ends: at a known end...
struct CountedText {
  const unichar* end;
  bool at_end(const unichar* p) const { return p == end; }
  // Whether the unit at p (not the end) is the last one.
  bool last_at(const unichar* p) const { return p + 1 == end; }
  // The page weight of the unit after p (not the end), 0 when p is the last.
  template <class Units>
  Weight weight_after(const unichar* p, Units& units) const {
    return last_at(p) ? 0 : units.weight(p[1]);
  }
  const unichar* end_from(const unichar*) { return end; }
  // Whether the text from p on has the same units as that of `other` from q on.
  bool same_rest(const unichar* p, const CountedText& other, const unichar* q) const {
    if (end - p != other.end - q) return false;
    for (; p != end; ++p, ++q)
      if (*p != *q) return false;
    return true;
  }
};

// ... or at its terminator (no unit inside the string is 0), measured only when the full
// reader needs the end.
struct TerminatedText {
  const unichar* end = nullptr;
  bool at_end(const unichar* p) const { return *p == 0; }
  bool last_at(const unichar* p) const { return p[1] == 0; }
  // The same: the terminator is looked up as any unit and its weight dropped after, which
  // spares walks a branch at every unit.
  template <class Units>
  Weight weight_after(const unichar* p, Units& units) const {
    const unichar next = p[1];
    return units.weight(next) & (0u - static_cast<Weight>(next != 0));
  }
  const unichar* end_from(const unichar* p) {
    if (end == nullptr) end = p + text::length(p);
    return end;
  }
  bool same_rest(const unichar* p, const TerminatedText&, const unichar* q) const {
    for (; *p == *q; ++p, ++q)
      if (*p == 0) return true;
    return false;
  }
};

// Whether a unit is an ignorable element by itself: w its page weight, when the unit after it
// cannot be absorbed.
inline bool single_ignorable(const unisort_Handle& handle, unichar unit, Weight w) {
  switch (type_of(w)) {
    case type_space_class:
      return unit != 0x0020 || (handle.options & option_space_not_ignorable) == 0;
    case type_ignorable_6:
    case type_ignorable_7:
      return true;
    default:
      return false;
  }
}

// Whether a contraction start with the page weight w is its plain weight by itself before
// `next`, a unit that cannot be absorbed (last: there is none): no contraction of it begins
// with that unit.
inline bool stays_alone(const unisort_Handle& handle, unichar unit, Weight w, bool last,
                        unichar next) {
  return primary_of(w) != 0 &&
         (last || !contractions_beyond_a_mark(handle, unit).may_take(next, 1));
}

// A position in a string and the page weight there (0 at the end).
struct Place {
  const unichar* p;
  Weight here;
};

// A weight of the collation's tables as the collation compares it (see level_weight).
class LevelWeight {
 public:
  explicit LevelWeight(const unisort_Handle& handle)
      : mask_(handle.level_mask),
        upper_first_((handle.options & option_upper_case_first) != 0) {}

  Weight operator()(Weight w) const {
    const Weight masked = w & mask_;
    return upper_first_ ? case_ordered(masked) : masked;
  }

 private:
  Weight mask_;
  bool upper_first_;
};

// What the fast path makes of the element at a position (small enough to be returned in
// registers).
struct Step {
  enum Kind : uint32_t {
    weighted,   // an element of one weight
    ignorable,  // a single unit without weights
    other,      // for the full reader (or the end)
  };
  Kind kind;
  Weight weight;     // kind weighted: the element's weight as the collation compares it
  uint32_t units;    // kind weighted or ignorable: the units of the element
  Weight next_here;  // and the page weight after it (0 at the end)

  Place next(Place at) const { return {at.p + units, next_here}; }
};

// A string as walks over elements see it: where it ends, and how its units are looked up
// (Units: FlatUnits or PageCache, see with_unit_weights).
template <class Text, class Units>
struct UnitWalk {
  const unisort_Handle* handle;
  Text text;
  Units units;
  LevelWeight level;
  bool tables;  // false for the binary orders, which read weight 0 everywhere and so go to
                // the full reader at every unit

  UnitWalk(const unisort_Handle& h, Text t, Units u)
      : handle(&h), text(t), units(u), level(h), tables(reads_tables(h)) {}

  Place place_at(const unichar* p) {
    return {p, !tables || text.at_end(p) ? 0 : units.weight(p[0])};
  }

  // The element at a place as the fast path takes it: one weight for a single unit of a
  // plain or variant weight (or a contraction start that stays alone) before a unit that
  // cannot be absorbed, and for a letter of a plain or variant weight with a primary and the
  // marks it absorbs when they leave it a plain or variant weight; no weight for a single ignorable unit; anything else
  // (and the end) for the full reader.
  Step step(Place place) {
    if (text.at_end(place.p)) return {Step::other, 0, 0, 0};
    const Weight after = text.weight_after(place.p, units);
    if (may_join(after)) return step_with_marks(place, after);
    const Weight here = place.here;
    if (((here & type_bits) == 0) & (here != 0)) return {Step::weighted, level(here), 1, after};
    if (type_of(here) == type_contraction_start) {
      const bool last = text.last_at(place.p);
      if (stays_alone(*handle, place.p[0], here, last, last ? 0 : place.p[1]))
        return {Step::weighted, level(here & ~type_bits), 1, after};
      return {Step::other, 0, 0, 0};
    }
    return step_alone(place, after);
  }

 private:
  // A single unit that is neither plain nor a contraction start.
  Step step_alone(Place place, Weight after) {
    const Weight here = place.here;
    if (type_of(here) == type_variant)
      return {Step::weighted, level(here) | variant_marker, 1, after};
    // Weight 0 (no table weight) is for the full reader.
    return {single_ignorable(*handle, place.p[0], here) ? Step::ignorable : Step::other, 0, 1,
            after};
  }

  // A unit followed by one that may be absorbed: a letter of a plain or variant weight with
  // a primary (a Thai consonant before its tone mark among them) takes the marks itself.
  [[gnu::noinline]] Step step_with_marks(Place place, Weight after) {
    const unichar* p = place.p;
    const Weight here = place.here;
    const uint32_t type = type_of(here);
    if ((type != type_plain && type != type_variant) || primary_of(here) == 0)
      return {Step::other, 0, 0, 0};
    const AbsorbedMarks marks = absorbed_marks(
        p + 1, after, [this](const unichar* q) { return text.at_end(q); },
        [this](unichar unit) { return units.weight(unit); });
    const Weight w = with_marks(*handle, here, p, marks);
    const uint32_t taken = 1 + marks.count;
    if ((w & type_bits) == 0) return {Step::weighted, level(w), taken, marks.next};
    if (type_of(w) == type_variant)
      return {Step::weighted, level(w) | variant_marker, taken, marks.next};
    return {Step::other, 0, 0, 0};
  }

 public:
  // Passes the single ignorable units from a place on; the step it stops at.
  Step pass_ignorables(Place& place) {
    Step s = step(place);
    while (s.kind == Step::ignorable) {
      place = s.next(place);
      s = step(place);
    }
    return s;
  }
};

// Reads a string element by element for sort keys and weight streams: the steps of the fast
// path where it takes the element, else the full reader.
template <class Text, class Units>
class ElementCursor {
 public:
  // From p (an element start), or from a place of a walk.
  ElementCursor(const unisort_Handle& handle, Units units, const unichar* p, Text text)
      : walk_(handle, text, units), place_(walk_.place_at(p)) {}
  ElementCursor(const UnitWalk<Text, Units>& walk, Place place) : walk_(walk), place_(place) {}

  const unichar* position() const { return place_.p; }
  bool at_end() const { return walk_.text.at_end(place_.p); }
  const unichar* end() { return walk_.text.end_from(place_.p); }

  // Comparison walks elements of one weight of both strings itself from the cursor's place
  // and puts the place back after.
  UnitWalk<Text, Units>& walk() { return walk_; }
  Place place() const { return place_; }
  void put_back(Place place) { place_ = place; }

  // Reads the element at the position (not at the end) into weights (room for
  // element_weights_most), moves past it and returns its number of weights.
  uint32_t read(Weight* weights) {
    const Step s = walk_.step(place_);
    switch (s.kind) {
      case Step::weighted:
        weights[0] = s.weight;
        place_ = s.next(place_);
        return 1;
      case Step::ignorable:
        place_ = s.next(place_);
        return 0;
      case Step::other:
        break;
    }
    return read_other(weights);
  }

 private:
  // Every element that the fast path leaves. The raw weight of a unit that is no contraction
  // start is its page weight when nothing after it can be absorbed; the rest goes to the
  // full reader. Of such a unit only a reordering character looks at the units after it, so
  // for the others the text may as well end after it: a terminated text is not measured
  // for them.
  [[gnu::noinline]] uint32_t read_other(Weight* weights) {
    const unisort_Handle& handle = *walk_.handle;
    const unichar* at = place_.p;
    const Weight after = walk_.text.last_at(at) ? 0 : walk_.units.weight(at[1]);
    const bool alone = walk_.tables && !text::is_surrogate(at[0]) && !may_join(after) &&
                       type_of(place_.here) != type_contraction_start;
    uint32_t count = 0;
    const uint32_t units =
        alone ? element_weights(handle, at, type_of(place_.here) == type_reorder ? end() : at + 1,
                                {place_.here, 1}, weights, &count)
              : read_element(handle, at, end(), weights, &count);
    place_ = walk_.place_at(at + units);
    return count;
  }

  UnitWalk<Text, Units> walk_;
  Place place_;
};

}  // namespace tvu::collate
