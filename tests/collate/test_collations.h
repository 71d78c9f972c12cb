#pragma once
// Collation handles for the tests, and the elements of a string read one by one.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "collate/builtin_collations.h"
#include "collate/collation_handle_support.h"
#include "collate/element_cursor.h"
#include "collate/element_reader.h"
#include "support/utf16_strings.h"

// The handle that unisort_HandleGetById gives for a built-in collation id, copied (it points
// at static data only), with further option bits set.
inline unisort_Handle collation(int32_t id, uint32_t extra_options = 0) {
  collation_test::Handle got;
  EXPECT_EQ(collation_test::get(got, id), UNIRC_OK) << id;
  EXPECT_EQ(got->built_in, 1) << id;
  unisort_Handle handle = *got.handle;
  handle.options |= extra_options;
  return handle;
}

// The ids of every row of the built-in collation table with this built-in word: 1 for the
// collations that need no file, 0 for those that read a sort table.
inline std::vector<int32_t> collation_ids(int32_t built_in) {
  std::vector<int32_t> ids;
  for (int32_t id = 0; id < 300; ++id) {
    const tvu::collate::CollationRow* row = tvu::collate::find_collation_row(id);
    if (row != nullptr && row->id == id && row->built_in == built_in) ids.push_back(id);
  }
  return ids;
}

// The ids of every complete built-in collation.
inline std::vector<int32_t> builtin_ids() { return collation_ids(1); }

// The units of a string in hexadecimal, for failure messages.
inline std::string hex(const Units& text) {
  std::string out;
  char buffer[8];
  for (unichar u : text) {
    std::snprintf(buffer, sizeof buffer, "%04X ", u);
    out += buffer;
  }
  return out;
}

struct Element {
  uint32_t units;
  std::vector<tvu::collate::Weight> weights;
  bool operator==(const Element&) const = default;
};

// The elements of a string as the full reader gives them, ignorable ones included.
inline std::vector<Element> read_elements(const unisort_Handle& handle, const Units& text) {
  std::vector<Element> elements;
  const unichar* end = text.data() + text.size();
  for (const unichar* p = text.data(); p != end;) {
    tvu::collate::Weight weights[tvu::collate::element_weights_most];
    uint32_t count = 0;
    const uint32_t units = tvu::collate::read_element(handle, p, end, weights, &count);
    elements.push_back({units, {weights, weights + count}});
    p += units;
  }
  return elements;
}

// The elements of a string as sort keys and comparison take them: through the cursor with
// its fast path, which looks single units up with `lookup` (FlatUnits or PageCache).
template <class Lookup>
std::vector<Element> cursor_elements(const unisort_Handle& handle, Lookup lookup,
                                     const Units& text) {
  std::vector<Element> elements;
  tvu::collate::ElementCursor<tvu::collate::CountedText, Lookup> cursor(
      handle, lookup, text.data(), tvu::collate::CountedText{text.data() + text.size()});
  while (!cursor.at_end()) {
    const unichar* at = cursor.position();
    tvu::collate::Weight weights[tvu::collate::element_weights_most];
    const uint32_t count = cursor.read(weights);
    elements.push_back({static_cast<uint32_t>(cursor.position() - at), {weights, weights + count}});
  }
  return elements;
}

// The full reader, the counting reader and the cursor (with either lookup of single units)
// agree on every element of the text, at every unit it starts at.
inline void expect_readers_agree(const unisort_Handle& handle, const Units& text) {
  const unichar* end = text.data() + text.size();
  for (const unichar* p = text.data(); p != end; ++p) {
    tvu::collate::Weight weights[tvu::collate::element_weights_most];
    uint32_t count = 0;
    const uint32_t units = tvu::collate::read_element(handle, p, end, weights, &count);
    uint32_t counted = 0;
    EXPECT_EQ(tvu::collate::count_element(handle, p, end, &counted), units)
        << handle.collation_id << ": " << hex(text);
    EXPECT_EQ(counted, count) << handle.collation_id << ": " << hex(text);
  }
  const std::vector<Element> full = read_elements(handle, text);
  EXPECT_EQ(cursor_elements(handle, tvu::collate::PageCache(handle), text), full)
      << handle.collation_id << ": " << hex(text);
  if (tvu::collate::flat_pages_of(handle) != nullptr) {
    EXPECT_EQ(cursor_elements(handle, tvu::collate::FlatUnits(handle), text), full)
        << handle.collation_id << ": " << hex(text);
  }
}

// The levels of the comparison from the full reader alone, one weight at a time, as an
// oracle for the comparison's fast paths: -1, 1 or 2 where the weights decide, else the
// lower-level result, or 0 when the tie-break would decide (which the stated cases pin).
inline int32_t levels_by_full_reader(const unisort_Handle& handle, const Units& a, const Units& b) {
  using namespace tvu::collate;
  const auto weights_of = [&](const Units& text) {
    std::vector<Weight> weights;
    for (const Element& element : read_elements(handle, text))
      weights.insert(weights.end(), element.weights.begin(), element.weights.end());
    return weights;
  };
  const std::vector<Weight> w1 = weights_of(a);
  const std::vector<Weight> w2 = weights_of(b);
  const bool secondary_in_use = uses_secondary(handle.level_mask);
  const bool tertiary_in_use = uses_tertiary(handle.level_mask);
  const AccentSet* accents = (handle.options & option_accent_rule) != 0 ? handle.accents : nullptr;
  const auto provisional = [&](Weight s) {
    return accents != nullptr && (s <= 0x400 || is_member(*accents, s >> 5 & 0xFF));
  };
  int32_t secondary = 0;
  int32_t tertiary = 0;
  bool open = true;
  for (size_t i = 0;; ++i) {
    if (i == w1.size()) return i < w2.size() ? -1 : secondary != 0 ? secondary : tertiary;
    if (i == w2.size()) return secondary != 0 || tertiary != 0 ? 1 : 2;
    if (primary_of(w1[i]) != primary_of(w2[i]))
      return primary_of(w1[i]) < primary_of(w2[i]) ? -1 : 1;
    const Weight s1 = w1[i] & 0xFFE0;
    const Weight s2 = w2[i] & 0xFFE0;
    if (secondary_in_use && open && s1 != s2) {
      secondary = s1 < s2 ? -1 : 1;
      open = provisional(s1) && provisional(s2);
    } else if (tertiary_in_use && tertiary == 0 && tertiary_of(w1[i]) != tertiary_of(w2[i])) {
      tertiary = tertiary_of(w1[i]) < tertiary_of(w2[i]) ? -1 : 1;
    }
  }
}

// The tie-break of the comparison, read with the counting reader alone, one element at a time.
inline int32_t tie_break_by_full_reader(const unisort_Handle& handle, const Units& a,
                                        const Units& b) {
  struct Walk {
    const Units& text;
    size_t p = 0;
    uint32_t elements = 0;
    uint32_t pass_weighted(const unisort_Handle& h) {
      uint32_t weighted = 0;
      const unichar* end = text.data() + text.size();
      while (p < text.size()) {
        uint32_t count = 0;
        const uint32_t units = tvu::collate::count_element(h, text.data() + p, end, &count);
        ++elements;
        if (count == 0) break;
        ++weighted;
        p += units;
      }
      return weighted;
    }
  };
  const int32_t earlier = (handle.options & tvu::collate::option_reverse_tie_break) != 0 ? -1 : 1;
  Walk first{a};
  Walk second{b};
  for (;;) {
    const uint32_t weighted_1 = first.pass_weighted(handle);
    const uint32_t weighted_2 = second.pass_weighted(handle);
    if (first.p == a.size()) return second.p == b.size() ? 0 : -1;
    if (second.p == b.size()) return weighted_1 == weighted_2 ? 2 : 1;
    if (first.elements != second.elements)
      return first.elements < second.elements ? earlier : -earlier;
    if (a[first.p] != b[second.p]) return a[first.p] < b[second.p] ? -1 : 1;
    ++first.p;
    ++second.p;
  }
}

// The whole comparison from the full and counting readers alone.
inline int32_t compare_by_full_reader(const unisort_Handle& handle, const Units& a,
                                      const Units& b) {
  const int32_t levels = levels_by_full_reader(handle, a, b);
  if (levels != 0) return levels;
  if ((handle.options & tvu::collate::option_no_tie_break) != 0) return 0;
  return tie_break_by_full_reader(handle, a, b);
}
