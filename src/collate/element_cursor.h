#pragma once
// Walking a string element by element, with the fast path of sort keys and comparison.
//
// Most text is made of units that nothing joins: a unit (no surrogate) whose page weight is
// no contraction start, or one that no contraction of it takes further, followed by a unit
// that cannot be absorbed (see may_join) or by the end, is its own raw weight with one unit.
// For those the cursor takes the unit's weight itself, and keeps the next unit's weight for
// the next step, so that every unit is looked up once. Contractions, surrogates, units
// followed by a possible mark and the binary orders go to the full reader.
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
  const unichar* end_from(const unichar*) { return end; }
};

// ... or at its terminator (no unit inside the string is 0), measured only when the full
// reader needs the end.
struct TerminatedText {
  const unichar* end = nullptr;
  bool at_end(const unichar* p) const { return *p == 0; }
  bool last_at(const unichar* p) const { return p[1] == 0; }
  const unichar* end_from(const unichar* p) {
    if (end == nullptr) end = p + text::length(p);
    return end;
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

// What the element at a position is as the fast path sees it.
enum class SingleUnit {
  plain,      // one unit of one plain weight: its page weight without the type
  ignorable,  // one unit without weights
  other,      // for the full reader (or the end)
};

// A position in a string and the page weight there (0 at the end).
struct Place {
  const unichar* p;
  Weight here;
};

// A string as walks over single units see it: where it ends, and how its units are looked
// up (Units: FlatUnits or PageCache, see with_unit_weights).
template <class Text, class Units>
struct UnitWalk {
  const unisort_Handle* handle;
  Text text;
  Units units;
  bool tables;  // false for the binary orders, which read weight 0 everywhere and so go to
                // the full reader at every unit

  UnitWalk(const unisort_Handle& h, Text t, Units u)
      : handle(&h), text(t), units(u), tables(reads_tables(h)) {}

  Place place_at(const unichar* p) {
    return {p, !tables || text.at_end(p) ? 0 : units.weight(p[0])};
  }

  // The element at a place as the fast path sees it: a single plain unit (its weight is
  // place.here without the type), a single ignorable unit, or another kind; the end is
  // another kind. *after receives the weight of the next unit (0 at the end), the next
  // place's weight when the element is a single unit.
  SingleUnit single_unit(Place place, Weight* after) {
    if (text.at_end(place.p)) return SingleUnit::other;
    const bool last = text.last_at(place.p);
    *after = last ? 0 : units.weight(place.p[1]);
    if (may_join(*after)) return SingleUnit::other;
    if ((place.here & type_bits) == 0)
      return primary_of(place.here) != 0 ? SingleUnit::plain : SingleUnit::other;
    if (type_of(place.here) == type_contraction_start)
      return stays_alone(*handle, place.p[0], place.here, last, last ? 0 : place.p[1])
                 ? SingleUnit::plain
                 : SingleUnit::other;
    return single_ignorable(*handle, place.p[0], place.here) ? SingleUnit::ignorable
                                                             : SingleUnit::other;
  }

  // Passes the single ignorable units from a place on; returns the kind of the element it
  // stops at.
  SingleUnit pass_ignorables(Place& place, Weight* after) {
    SingleUnit kind = single_unit(place, after);
    while (kind == SingleUnit::ignorable) {
      place = {place.p + 1, *after};
      kind = single_unit(place, after);
    }
    return kind;
  }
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

template <class Text, class Units>
class ElementCursor {
 public:
  // From p (an element start), or from a place of a walk.
  ElementCursor(const unisort_Handle& handle, Units units, const unichar* p, Text text)
      : walk_(handle, text, units), level_(handle), place_(walk_.place_at(p)) {}
  ElementCursor(const UnitWalk<Text, Units>& walk, Place place)
      : walk_(walk), level_(*walk.handle), place_(place) {}

  const unichar* position() const { return place_.p; }
  bool at_end() const { return walk_.text.at_end(place_.p); }
  const unichar* end() { return walk_.text.end_from(place_.p); }

  // Comparison walks runs of single units of both strings itself from the cursor's place and
  // puts the place back after.
  UnitWalk<Text, Units>& walk() { return walk_; }
  Place place() const { return place_; }
  void put_back(Place place) { place_ = place; }

  // Reads the element at the position (not at the end) into weights (room for
  // element_weights_most), moves past it and returns its number of weights.
  uint32_t read(Weight* weights) {
    Weight after = 0;
    switch (walk_.single_unit(place_, &after)) {
      case SingleUnit::plain:
        weights[0] = level_(place_.here & ~type_bits);
        place_ = {place_.p + 1, after};
        return 1;
      case SingleUnit::ignorable:
        place_ = {place_.p + 1, after};
        return 0;
      case SingleUnit::other:
        break;
    }
    return read_other(after, weights);
  }

 private:
  void move_to(const unichar* p) { place_ = walk_.place_at(p); }

  // Every element but a single plain or ignorable unit. The raw weight of a unit that is no
  // contraction start is its page weight when nothing after it can be absorbed, and with a
  // primary its page weight with the marks after it absorbed; the rest goes to the full
  // reader.
  [[gnu::noinline]] uint32_t read_other(Weight after, Weight* weights) {
    const unisort_Handle& handle = *walk_.handle;
    const unichar* at = place_.p;
    const Weight here = place_.here;
    const bool tabled = walk_.tables && !text::is_surrogate(at[0]) &&
                        type_of(here) != type_contraction_start;
    if (tabled && !may_join(after)) return take_raw({here, 1}, weights);
    if (tabled && primary_of(here) != 0) {
      const AbsorbedMarks marks = absorbed_marks(
          at + 1, after, [this](const unichar* q) { return walk_.text.at_end(q); },
          [this](unichar unit) { return walk_.units.weight(unit); });
      return take_raw({with_marks(handle, here, at, marks), 1 + marks.count}, weights);
    }
    uint32_t count = 0;
    move_to(at + read_element(handle, at, end(), weights, &count));
    return count;
  }

  // The element at the position whose raw weight is known: a plain weight as it is, any
  // other by its type.
  uint32_t take_raw(Lookup raw, Weight* weights) {
    const unichar* at = place_.p;
    if (raw.weight != 0 && type_of(raw.weight) == type_plain) {
      weights[0] = level_(raw.weight);
      move_to(at + raw.units);
      return 1;
    }
    uint32_t count = 0;
    move_to(at + element_weights(*walk_.handle, at, end(), raw, weights, &count));
    return count;
  }

  UnitWalk<Text, Units> walk_;
  LevelWeight level_;
  Place place_;
};

}  // namespace tvu::collate
