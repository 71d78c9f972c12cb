// Comparison and sort keys on arbitrary UTF-16 (lone surrogates and zeros included) under
// every built-in collation, and the combining-sequence lookup on arbitrary marks.
//
// Input: the collation (an index into the built-in ids), further option bits, the capacity
// of a sort key and of a group key, where the units are cut into two strings, the number of
// marks for unicanon_GetWeight, then the units.
//
// Properties: comparison is antisymmetric (2 read as 1), DataPrefix is 1 where it gives 0 or 2,
// StringCompare of the strings up to their first 0 is DataCompare of those, SortkeySize is
// the constructed length, a key into a small buffer is the whole key or -703 with nothing
// written past the buffer, key order is string order, equal strings have equal group keys,
// a group key into a small buffer is the whole key or -703 (a section may not fit before it
// is cut back), and the cursor's fast path reads the elements the full reader reads. Key
// order and string order part where the stated rules part them: the comparison's tie-break
// steps one unit past an ignorable character while the key's tail counts elements, so they
// may differ for a string with an ignorable element of more than one unit (an ignorable
// character that absorbed a mark). The target finds those elements with the element reader
// and checks key order only for pairs without one.
#include <algorithm>
#include <string>

#include "collate/builtin_collations.h"
#include "collate/element_cursor.h"
#include "fuzz_input.h"

namespace {

using Units = std::vector<unichar>;
using Key = std::vector<uint32_t>;
using GroupKey = std::vector<uint16_t>;
using namespace tvu::collate;

std::vector<unisort_Handle> collations;
std::vector<std::string> labels;

// Option bits no built-in row sets together with every other: no tie-break, a counting
// space, a reversed tie-break.
constexpr uint32_t extra_options[] = {0, 0, 0, option_no_tie_break, option_space_not_ignorable,
                                      option_reverse_tie_break};

int32_t order(int32_t result) { return result == 2 ? 1 : result; }

int32_t data_compare(const unisort_Handle& handle, const Units& a, const Units& b) {
  return unisort_DataCompare(&handle, a.data(), static_cast<int32_t>(a.size()), b.data(),
                             static_cast<int32_t>(b.size()));
}

// Whether some ignorable element of the text takes more than one unit.
bool has_joined_ignorable(const unisort_Handle& handle, const Units& text) {
  const unichar* end = text.data() + text.size();
  for (const unichar* p = text.data(); p != end;) {
    uint32_t count = 0;
    const uint32_t units = count_element(handle, p, end, &count);
    if (count == 0 && units > 1) return true;
    p += units;
  }
  return false;
}

// The cursor (looking units up with `lookup`) and the full reader give the same elements;
// the counting reader the same units and counts.
template <class Lookup>
void check_readers_agree(const unisort_Handle& handle, Lookup lookup, const Units& text) {
  const unichar* end = text.data() + text.size();
  ElementCursor<CountedText, Lookup> cursor(handle, lookup, text.data(), CountedText{end});
  while (!cursor.at_end()) {
    const unichar* at = cursor.position();
    Weight fast[element_weights_most];
    const uint32_t fast_count = cursor.read(fast);
    Weight full[element_weights_most];
    uint32_t full_count = 0;
    const uint32_t units = read_element(handle, at, end, full, &full_count);
    FUZZ_CHECK(units >= 1 && static_cast<size_t>(cursor.position() - at) == units);
    FUZZ_CHECK(fast_count == full_count && std::equal(fast, fast + fast_count, full));
    uint32_t counted = 0;
    FUZZ_CHECK(count_element(handle, at, end, &counted) == units && counted == full_count);
  }
}

// The same through either lookup of units: the page cache, and the flat pages where the
// collation has them.
void check_readers_agree(const unisort_Handle& handle, const Units& text) {
  check_readers_agree(handle, PageCache(handle), text);
  if (flat_pages_of(handle) != nullptr) check_readers_agree(handle, FlatUnits(handle), text);
}

// The sort key of a terminated string, its size checked against its length.
Key sort_key(const unisort_Handle& handle, const Units& s) {
  int32_t size = -1;
  FUZZ_CHECK(unisort_SortkeySize(&handle, s.data(), &size) == UNIRC_OK && size >= 0);
  Key key(static_cast<size_t>(size));
  int32_t length = -1;
  FUZZ_CHECK(unisort_SortkeyConstruct(&handle, s.data(), key.data(), size, &length) == UNIRC_OK);
  FUZZ_CHECK(length == size);
  return key;
}

// A key into `capacity` words: the whole key when it fits, else -703 with length 0; never a
// word past the buffer.
void check_small_key(const unisort_Handle& handle, const Units& s, const Key& key,
                     int32_t capacity) {
  fuzz::GuardedOutput<uint32_t> out(capacity);
  int32_t length = -1;
  const int32_t result =
      unisort_SortkeyConstruct(&handle, s.data(), out.data(), capacity, &length);
  FUZZ_CHECK(out.intact());
  if (key.size() <= static_cast<size_t>(capacity)) {
    FUZZ_CHECK(result == UNIRC_OK && length == static_cast<int32_t>(key.size()));
    FUZZ_CHECK(std::equal(key.begin(), key.end(), out.data()));
  } else {
    FUZZ_CHECK(result == UNIRC_SORTKEY_TOO_SMALL && length == 0);
  }
}

// The group key with room to spare, then into `capacity` units. Every unit is written
// against the capacity, also those a section's cut takes back, so a finished key is shorter
// than its capacity: a buffer fits when it is longer than the key and longer than the key
// with one whole section of weights besides; -703 (with length 0) comes only in between or
// below.
GroupKey group_key(const unisort_Handle& handle, const Units& s, const Key& key,
                   int32_t capacity) {
  // Each weight gives at most three units (primary, secondary, tertiary), each tail word
  // two and the tail marker one.
  const int32_t roomy = static_cast<int32_t>(3 * key.size() + 2);
  fuzz::GuardedOutput<uint16_t> full(roomy);
  int32_t length = -1;
  FUZZ_CHECK(unisort_GroupSortkeyConstruct(&handle, s.data(), full.data(), roomy, &length) ==
             UNIRC_OK);
  FUZZ_CHECK(full.intact() && length >= 0 && length < roomy);
  const GroupKey whole(full.data(), full.data() + length);
  const auto weights = static_cast<size_t>(std::find(key.begin(), key.end(), 3u) - key.begin());

  fuzz::GuardedOutput<uint16_t> small(capacity);
  int32_t small_length = -1;
  const int32_t result =
      unisort_GroupSortkeyConstruct(&handle, s.data(), small.data(), capacity, &small_length);
  FUZZ_CHECK(small.intact());
  const auto room = static_cast<size_t>(capacity);
  if (result == UNIRC_OK) {
    FUZZ_CHECK(small_length == length && whole.size() < room);
    FUZZ_CHECK(std::equal(whole.begin(), whole.end(), small.data()));
  } else {
    FUZZ_CHECK(result == UNIRC_SORTKEY_TOO_SMALL && small_length == 0);
    FUZZ_CHECK(room <= whole.size() + weights);
  }
  return whole;
}

// unicanon_GetWeight on `count` marks after the first, in an allocation of exactly the
// units it may read: the first mark and, for a count of 1 or 2, the marks after it.
void check_marks(const Units& text, uint32_t count) {
  const int32_t asked = static_cast<int32_t>(count) - 1;  // -1 .. 3
  const size_t readable = asked == 1 || asked == 2 ? static_cast<size_t>(asked) + 1 : 1;
  Units marks(readable, 0x0300);
  std::copy_n(text.begin(), std::min(readable, text.size()), marks.begin());
  unichar reference = 0x1234;
  const uint16_t increment = unicanon_GetWeight(marks.data(), asked, &reference);
  FUZZ_CHECK(increment <= 7);
  if (increment == 0) FUZZ_CHECK(reference == 0xFFFF);
  if (asked != 1 && asked != 2) FUZZ_CHECK(increment <= 1);
  if (increment == 1 && asked != 1 && asked != 2) FUZZ_CHECK(reference == marks[0]);
  unichar untouched = 0x1234;
  FUZZ_CHECK(unicanon_GetWeight(nullptr, asked, &untouched) == 0 && untouched == 0x1234);
  FUZZ_CHECK(unicanon_GetWeight(marks.data(), asked, nullptr) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (int32_t id = 0; id <= 300; ++id) {
    const CollationRow* row = find_collation_row(id);
    if (row == nullptr || row->id != id || row->built_in == 0) continue;
    unisort_Handle* handle = nullptr;
    FUZZ_CHECK(unisort_HandleGetById(id, nullptr, nullptr, nullptr, &handle) == UNIRC_OK);
    collations.push_back(*handle);  // a built-in handle points at static data only
    FUZZ_CHECK(unisort_HandleFree(handle) == UNIRC_OK);
    labels.push_back("id " + std::to_string(id));
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  const uint32_t chosen = input.pick(static_cast<uint32_t>(collations.size()));
  unisort_Handle handle = collations[chosen];
  handle.options |= extra_options[input.pick(std::size(extra_options))];
  fuzz::context = labels[chosen].c_str();
  const int32_t key_capacity = input.output_size(24, 4096);
  const int32_t group_capacity = input.output_size(40, 8192);
  const uint8_t cut_byte = input.byte();
  const uint32_t mark_count = input.pick(5);
  const Units units = input.rest<unichar>();
  const size_t cut = units.size() * cut_byte / 255;
  const Units a(units.begin(), units.begin() + static_cast<long>(cut));
  const Units b(units.begin() + static_cast<long>(cut), units.end());

  const int32_t forward = data_compare(handle, a, b);
  const int32_t backward = data_compare(handle, b, a);
  FUZZ_CHECK(forward >= -1 && forward <= 2 && backward >= -1 && backward <= 2);
  FUZZ_CHECK(order(forward) == -order(backward));
  FUZZ_CHECK(data_compare(handle, a, a) == 0);
  const int32_t prefix = unisort_DataPrefix(&handle, a.data(), static_cast<int32_t>(a.size()),
                                            b.data(), static_cast<int32_t>(b.size()));
  FUZZ_CHECK(prefix == (forward == 0 || forward == 2 ? 1 : 0));

  // The terminated functions see the strings up to their first 0.
  const Units ta = fuzz::terminated(a);
  const Units tb = fuzz::terminated(b);
  const Units ca(ta.begin(), ta.end() - 1);
  const Units cb(tb.begin(), tb.end() - 1);
  const int32_t cut_order = data_compare(handle, ca, cb);
  FUZZ_CHECK(unisort_StringCompare(&handle, ta.data(), tb.data()) == cut_order);
  FUZZ_CHECK(unisort_StringCompare(&handle, tb.data(), ta.data()) ==
             data_compare(handle, cb, ca));

  check_readers_agree(handle, a);
  check_readers_agree(handle, b);

  const Key key_a = sort_key(handle, ta);
  const Key key_b = sort_key(handle, tb);
  check_small_key(handle, ta, key_a, key_capacity);
  check_small_key(handle, tb, key_b, key_capacity);
  const int32_t keys = unisort_SortkeyCompare(&handle, key_a.data(),
                                              static_cast<int32_t>(key_a.size()), key_b.data(),
                                              static_cast<int32_t>(key_b.size()));
  FUZZ_CHECK(keys == -unisort_SortkeyCompare(&handle, key_b.data(),
                                             static_cast<int32_t>(key_b.size()), key_a.data(),
                                             static_cast<int32_t>(key_a.size())));
  if (!has_joined_ignorable(handle, ca) && !has_joined_ignorable(handle, cb))
    FUZZ_CHECK(keys == order(cut_order));

  const GroupKey group_a = group_key(handle, ta, key_a, group_capacity);
  const GroupKey group_b = group_key(handle, tb, key_b, group_capacity);
  if (cut_order == 0) FUZZ_CHECK(group_a == group_b);

  check_marks(units, mark_count);
  return 0;
}
