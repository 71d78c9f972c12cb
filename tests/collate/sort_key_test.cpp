// Sort keys and group sort keys: the stated keys, their tails, sizes and buffer limits, key
// comparison, the group key's sections with their cutting and run reversal, and the null
// arguments.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "collate/test_collations.h"
#include "support/utf16_strings.h"

namespace {

using namespace tvu::collate;
using Key = std::vector<uint32_t>;
using Bytes = std::vector<uint8_t>;

// Room for every key of these tests, with guard words after the capacity.
constexpr int32_t room = 512;
// Buffers are filled with this value before a call, so a word that still holds it afterwards was
// not written. That is how the tests notice a write past the capacity.
constexpr uint32_t guard = 0xA5A5A5A5;

// Builds the key and cross-checks the two entry points: the size that unisort_SortkeySize reports
// must equal the length unisort_SortkeyConstruct wrote. The buffer is then cut to that length, so
// callers compare whole keys with ==.
Key sort_key(const unisort_Handle& handle, const Units& text) {
  // Neither function takes a text length, so both rely on the terminator. The named copy also
  // keeps the pointer valid over the two calls.
  const Units s = terminated(text);
  Key key(room, guard);
  int32_t length = -1;
  EXPECT_EQ(unisort_SortkeyConstruct(&handle, s.data(), key.data(), room, &length), UNIRC_OK);
  int32_t size = -1;
  EXPECT_EQ(unisort_SortkeySize(&handle, s.data(), &size), UNIRC_OK);
  EXPECT_EQ(size, length);
  key.resize(static_cast<size_t>(length));
  return key;
}

// Returns the group key as bytes in memory order. The expectations list the high byte of a unit
// first (0x08, 0x61 for 0x0861), so they hold on a little-endian host only if the construct
// function stores its units in that order.
Bytes group_key(const unisort_Handle& handle, const Units& text, int32_t capacity = room) {
  const Units s = terminated(text);
  std::vector<uint16_t> units(room, 0xA5A5);
  int32_t length = -1;
  EXPECT_EQ(unisort_GroupSortkeyConstruct(&handle, s.data(), units.data(), capacity, &length),
            UNIRC_OK);
  // The length counts 16-bit units, hence twice as many bytes.
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(units.data());
  return Bytes(bytes, bytes + 2 * length);
}

// The lengths passed are counts of 32-bit words, not bytes.
int32_t compare_keys(const unisort_Handle& handle, const Key& a, const Key& b) {
  return unisort_SortkeyCompare(&handle, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                static_cast<int32_t>(b.size()));
}

TEST(SortKey, HoldsTheWeightsThenTheIgnorablesAfterTheSeparator) {
  // A key is one word for each weight, then, if the tie-break is on and there are ignorables, the
  // separator 3 and a word `index << 16 | unit` for each ignorable. The index counts elements from
  // 0. In "elements count, not units" the space is the sixth code unit and follows four weights,
  // but only three elements stand before it, so its word is 3 << 16 | 0x20 = 0x00030020.
  const struct {
    const char* what;
    int32_t id;
    uint32_t extra_options;
    Units text;
    Key key;
  } cases[] = {
      {"no ignorables, no tail", 45, 0, utf16({'a', 'b'}), {0x08610402, 0x08750402}},
      {"the hyphen is element 1", 0, 0, utf16({'a', '-', 'b'}),
       {0x08610402, 0x08750402, 3, 0x0001002D}},
      {"no tail without the tie-break", 0, option_no_tie_break, utf16({'a', '-', 'b'}),
       {0x08610402, 0x08750402}},
      {"only ignorables", 0, 0, utf16({' ', '-'}), {3, 0x00000020, 0x0001002D}},
      {"elements count, not units", 0, 0, utf16({0xE6, 0x10000, 'a', 0x0301, ' '}),
       {0x08650402, 0xFBC20402, 0x80000402, 0x08610642, 3, 0x00030020}},
      {"an ignorable of two units gives its first unit", 0, 0, utf16({' ', 0x3099, 'a'}),
       {0x08610402, 3, 0x00000020}},
      {"an expansion gives all its weights", 45, 0, utf16(0xDF), {0x09F30A84, 0x09F30404}},
      {"the empty string", 0, 0, Units{}, {}},
  };
  for (const auto& c : cases) {
    const unisort_Handle handle = collation(c.id, c.extra_options);
    EXPECT_EQ(sort_key(handle, c.text), c.key) << c.what;
  }
}

TEST(SortKey, KeepsATailWordForEveryIgnorable) {
  const unisort_Handle handle = collation(0);
  Units text = utf16('a');
  // Ignorables in a row must not be merged: the key is one weight, the separator and 40 tail
  // words, 42 in all.
  for (int i = 0; i < 40; ++i) text.push_back(i % 2 == 0 ? '-' : ' ');
  const Key key = sort_key(handle, text);
  // Stops the test here on a wrong size, since the loop below reads up to key[41].
  ASSERT_EQ(key.size(), 42u);
  EXPECT_EQ(key[1], 3u);
  // The 'a' is element 0, so ignorable i is element i + 1: the first word is 0x0001002D, the
  // second 0x00020020.
  for (uint32_t i = 0; i < 40; ++i)
    EXPECT_EQ(key[2 + i], (i + 1) << 16 | (i % 2 == 0 ? '-' : ' ')) << i;
}

TEST(SortKey, TakesElementIndexesModulo65536) {
  const unisort_Handle handle = collation(0);
  // The letters are elements 0 to 65536, which makes the hyphen element 65537. Only 16 bits of the
  // index fit above the unit, and 65537 modulo 65536 is 1, so the tail word equals that of a
  // hyphen at element 1.
  Units text(65537, 'a');
  text.push_back('-');
  const Units s = terminated(text);
  // The key needs 65537 weights, the separator and one tail word, 65539 in all. That is far more
  // than `room`, so this test calls the function directly instead of through sort_key.
  Key key(65540);
  int32_t length = 0;
  ASSERT_EQ(unisort_SortkeyConstruct(&handle, s.data(), key.data(), 65540, &length), UNIRC_OK);
  ASSERT_EQ(length, 65539);
  EXPECT_EQ(key[65538], 0x0001002Du);
}

TEST(SortKey, FailsWhenTheKeyDoesNotFitAndWritesNothingPastTheCapacity) {
  const unisort_Handle handle = collation(0);
  const Units a_b = terminated(utf16({'a', '-', 'b'}));
  // The key of "a-b" has four words: two weights, the separator and one tail word. Capacity 4 is
  // therefore just enough, and a smaller one must fail with a length of 0, whether the space ends
  // in the weights, at the separator or at the tail.
  for (int32_t capacity = 0; capacity <= 5; ++capacity) {
    Key key(8, guard);
    int32_t length = -1;
    const int32_t result =
        unisort_SortkeyConstruct(&handle, a_b.data(), key.data(), capacity, &length);
    EXPECT_EQ(result, capacity >= 4 ? UNIRC_OK : UNIRC_SORTKEY_TOO_SMALL) << capacity;
    EXPECT_EQ(length, capacity >= 4 ? 4 : 0) << capacity;
    // Only the words from the capacity on are checked. What a failed call leaves below the
    // capacity is not pinned down here.
    for (size_t i = static_cast<size_t>(capacity); i < key.size(); ++i)
      EXPECT_EQ(key[i], guard) << capacity << " word " << i;
  }
  // An expansion that does not fit as a whole.
  const Units sharp_s = terminated(utf16({'a', 0xDF}));
  // The 'a' takes word 0, so the weights of 0xDF start at word 1 and run past a capacity of 2.
  // Word 2 must stay untouched even though the expansion has begun inside the buffer.
  Key key(4, guard);
  int32_t length = -1;
  EXPECT_EQ(unisort_SortkeyConstruct(&handle, sharp_s.data(), key.data(), 2, &length),
            UNIRC_SORTKEY_TOO_SMALL);
  EXPECT_EQ(key[2], guard);
}

TEST(SortKey, NullArguments) {
  const unisort_Handle handle = collation(0);
  const Units a = terminated(utf16('a'));
  uint32_t key[4] = {guard, guard, guard, guard};
  int32_t length = -1;
  EXPECT_EQ(unisort_SortkeyConstruct(nullptr, a.data(), key, 4, &length),
            UNIRC_BAD_COLLATION_HANDLE);
  EXPECT_EQ(length, 0);
  // Set back to -1 so that the 0 expected next must come from the next call and not from the one
  // before.
  length = -1;
  // A null text counts as the empty string: the call succeeds, the length is 0 and the buffer is
  // left alone.
  EXPECT_EQ(unisort_SortkeyConstruct(&handle, nullptr, key, 4, &length), UNIRC_OK);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(key[0], guard);
  EXPECT_EQ(unisort_SortkeyConstruct(&handle, a.data(), nullptr, 4, &length), UNIRC_BAD_BUFFER);
  EXPECT_EQ(unisort_SortkeyConstruct(&handle, a.data(), key, 4, nullptr), UNIRC_BAD_BUFFER);
  // With a capacity of 0 or less the answer is "too small", even when the buffer is null as well.
  // A null buffer is reported as bad only when the capacity claims there is room in it.
  EXPECT_EQ(unisort_SortkeyConstruct(&handle, a.data(), nullptr, 0, &length),
            UNIRC_SORTKEY_TOO_SMALL);
  EXPECT_EQ(unisort_SortkeyConstruct(&handle, a.data(), key, -1, &length),
            UNIRC_SORTKEY_TOO_SMALL);
  int32_t size = -1;
  EXPECT_EQ(unisort_SortkeySize(nullptr, a.data(), &size), UNIRC_BAD_COLLATION_HANDLE);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(unisort_SortkeySize(&handle, nullptr, &size), UNIRC_OK);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(unisort_SortkeySize(&handle, a.data(), nullptr), UNIRC_BAD_BUFFER);
}

TEST(SortkeyCompare, OrdersKeysAsTheirStrings) {
  // The result is -1, 0 or 1; a key that extends the other gives 1, where unisort_StringCompare
  // gives 2 for the same strings. Tails decide only after equal weights, and there the lower index
  // sorts later: "-ab" has the tail 0x0000002D and "a-b" 0x0001002D, yet the first is the greater
  // unless option_reverse_tie_break is set. At the same index the lower unit comes first, so the
  // space (0x20) precedes the hyphen (0x2D).
  const struct {
    const char* what;
    int32_t id;
    uint32_t extra_options;
    Units first, second;
    int32_t order;
  } cases[] = {
      {"an earlier ignorable sorts after", 0, 0, utf16({'-', 'a', 'b'}), utf16({'a', '-', 'b'}),
       1},
      {"the other way", 0, 0, utf16({'a', '-', 'b'}), utf16({'-', 'a', 'b'}), -1},
      {"reversed under 0x80", 0, option_reverse_tie_break, utf16({'-', 'a', 'b'}),
       utf16({'a', '-', 'b'}), -1},
      {"no tie-break", 0, option_no_tie_break, utf16({'-', 'a', 'b'}), utf16({'a', '-', 'b'}), 0},
      {"a prefix gives 1", 45, 0, utf16({'a', 'b'}), utf16('a'), 1},
      {"the shorter first", 45, 0, utf16('a'), utf16({'a', 'b'}), -1},
      {"tertiary", 45, 0, utf16('A'), utf16('a'), 1},
      {"French rule", 258, 0, utf16({'c', 0xF4, 't', 'e'}), utf16({'c', 'o', 't', 0xE9}), -1},
      {"without the rule", 51, 0, utf16({'c', 0xF4, 't', 'e'}), utf16({'c', 'o', 't', 0xE9}), 1},
      {"a key without a tail first", 0, 0, utf16({'a', 'b'}), utf16({'a', '-', 'b'}), -1},
      {"a key with a tail after", 0, 0, utf16({'a', 'b', '-'}), utf16({'a', 'b'}), 1},
      {"the tail units decide at the same index", 0, 0, utf16({'a', ' ', 'b'}),
       utf16({'a', '-', 'b'}), -1},
      {"the shorter tail first", 0, 0, utf16({'a', '-', 'b'}), utf16({'a', '-', 'b', '-'}), -1},
      {"equal keys", 0, 0, utf16({'a', '-', 'b'}), utf16({'a', '-', 'b'}), 0},
      {"empty keys", 0, 0, Units{}, Units{}, 0},
      {"an empty key first", 0, 0, Units{}, utf16('-'), -1},
      {"an empty key second", 0, 0, utf16('-'), Units{}, 1},
  };
  for (const auto& c : cases) {
    const unisort_Handle handle = collation(c.id, c.extra_options);
    EXPECT_EQ(compare_keys(handle, sort_key(handle, c.first), sort_key(handle, c.second)),
              c.order)
        << c.what;
  }
}

TEST(SortkeyCompare, NullKeysAreEmptyAndANullHandleGivesNoOrder) {
  const unisort_Handle handle = collation(0);
  const Key a = sort_key(handle, utf16('a'));
  // The length 3 is ignored because the key is null; in the next call the length -1 makes a real
  // key empty. With a null handle the result is 0 although the keys differ, so that 0 does not
  // mean equal.
  EXPECT_EQ(unisort_SortkeyCompare(&handle, nullptr, 3, a.data(), 1), -1);
  EXPECT_EQ(unisort_SortkeyCompare(&handle, a.data(), 1, a.data(), -1), 1);
  EXPECT_EQ(unisort_SortkeyCompare(nullptr, a.data(), 1, nullptr, 0), 0);
}

TEST(SortkeyElmtCompare, ComparesUnsignedWords) {
  const unisort_Handle handle = collation(0);
  // As a signed value 0x80000000 would be negative and sort before 1. Weights such as 0xFBC20402
  // have the top bit set, so a signed comparison would misplace them.
  EXPECT_EQ(unisort_SortkeyElmtCompare(&handle, 0x80000000u, 1), 1);
  EXPECT_EQ(unisort_SortkeyElmtCompare(&handle, 1, 0x80000000u), -1);
  EXPECT_EQ(unisort_SortkeyElmtCompare(&handle, 7, 7), 0);
  EXPECT_EQ(unisort_SortkeyElmtCompare(nullptr, 1, 2), 0);
}

TEST(GroupSortKey, HoldsTheStatedSections) {
  // The sections follow each other without separators: primaries, secondaries, tertiaries, then
  // the tail behind the unit 0x0001. The weight of 'b', 0x08750402, splits into primary 0x0875,
  // secondary 0x20 and tertiary 2, as 0x0402 is 0x20 << 5 | 2. Secondaries are cut after the last
  // one above 0x20 and tertiaries after the last one above 2. The tail holds 0xFFFF - index, so
  // that an earlier ignorable gives larger bytes and sorts later, as in the other comparisons.
  const struct {
    const char* what;
    int32_t id;
    uint32_t extra_options;
    Units text;
    Bytes bytes;
  } cases[] = {
      {"secondaries and tertiaries cut away", 45, 0, utf16({'a', 'b'}), {0x08, 0x61, 0x08, 0x75}},
      {"French: the run reversed", 258, 0, utf16({'c', 0xF4, 't', 'e'}),
       {0x08, 0x89, 0x09, 0x97, 0x0A, 0x0B, 0x08, 0xB1, 0x00, 0x20, 0x00, 0x20, 0x00, 0x3C}},
      {"the tail: marker, 0xFFFF - index, unit", 0, 0, utf16({'a', '-', 'b'}),
       {0x08, 0x61, 0x08, 0x75, 0x00, 0x01, 0xFF, 0xFE, 0x00, 0x2D}},
      {"the tail under 0x80 holds the index", 0, option_reverse_tie_break,
       utf16({'a', '-', 'b'}), {0x08, 0x61, 0x08, 0x75, 0x00, 0x01, 0x00, 0x01, 0x00, 0x2D}},
      {"secondaries up to the last accent", 0, 0, utf16({0xE1, 'b'}),
       {0x08, 0x61, 0x08, 0x75, 0x00, 0x32}},
      {"tertiaries up to the last above 2", 0, 0, utf16({'A', 'b'}),
       {0x08, 0x61, 0x08, 0x75, 0x00, 0x08}},
      {"all three sections", 0, 0, utf16({'b', 0xC1}),
       {0x08, 0x75, 0x08, 0x61, 0x00, 0x20, 0x00, 0x32, 0x00, 0x02, 0x00, 0x08}},
      {"a capital without the tertiary level", 46, 0, utf16({0xC1}), {0x08, 0x61, 0x00, 0x32}},
      {"no tertiaries without the level", 46, 0, utf16({'A', 0xE1}),
       {0x08, 0x61, 0x08, 0x61, 0x00, 0x20, 0x00, 0x32}},
      {"primaries only", 39, 0, utf16({'A', 0xE1}), {0x08, 0x61, 0x08, 0x61}},
      {"the type-5 marker is in the secondary", 0, 0, utf16(0x0660),
       {0x08, 0x57, 0x01, 0x5B}},
      {"the empty string", 0, 0, Units{}, {}},
      {"only ignorables", 0, 0, utf16(' '), {0x00, 0x01, 0xFF, 0xFF, 0x00, 0x20}},
  };
  for (const auto& c : cases) {
    const unisort_Handle handle = collation(c.id, c.extra_options);
    EXPECT_EQ(group_key(handle, c.text), c.bytes) << c.what;
  }
}

// Under the French collation's accent rule the unaccented units before the first accent are
// left out and every run from an accent to the next plain unit is reversed.
TEST(GroupSortKey, ReversesTheRunsOfAccents) {
  const unisort_Handle handle = collation(258);
  // Traced for "a plain unit stops a run": the secondaries are 32 20 58 20 35 20 in hex. The run
  // 32 20 turns into 20 32, the plain 58 stays in place and so does the 20 after it, and the last
  // run 35 20 turns into 20 35.
  const struct {
    const char* what;
    Units text;
    std::vector<uint16_t> secondaries;
  } cases[] = {
      {"one accent, then neutral units", utf16({'c', 0xF4, 't', 'e'}), {0x20, 0x20, 0x3C}},
      {"two accents", utf16({0xE9, 'l', 0xE8, 'v', 'e'}), {0x20, 0x20, 0x35, 0x20, 0x32}},
      {"a plain unit stops a run", utf16({0xE9, 'a', 0x0105, 'a', 0xE8, 'a'}),
       {0x20, 0x32, 0x58, 0x20, 0x20, 0x35}},
      {"nothing above 0x20: no section", utf16({'a', 'b'}), {}},
      {"leading neutral units join the first run", utf16({0x0660, 0xE9}), {0x32, 0x15B}},
      {"not after a plain unit", utf16({0x0105, 0x0660, 0xE9}), {0x58, 0x15B, 0x32}},
  };
  for (const auto& c : cases) {
    const Bytes bytes = group_key(handle, c.text);
    // The primaries come first, one unit a weight; the tertiaries are all cut away here.
    const Key key = sort_key(handle, c.text);
    // The loop below reads bytes in pairs, so an odd count would take it past the end.
    ASSERT_EQ(bytes.size() % 2, 0u) << c.what;
    std::vector<uint16_t> secondaries;
    // The sort key's size equals the number of primaries only because these texts have no
    // ignorables; one would add a separator and a tail word and move the start too far.
    for (size_t i = 2 * key.size(); i < bytes.size(); i += 2)
      secondaries.push_back(static_cast<uint16_t>(bytes[i] << 8 | bytes[i + 1]));
    EXPECT_EQ(secondaries, c.secondaries) << c.what;
  }
}

TEST(GroupSortKey, FailsWhenTheUnitsReachTheCapacity) {
  const unisort_Handle handle = collation(45);
  const Units ab = terminated(utf16({'a', 'b'}));
  // The finished key has only 2 units, but capacities 2 to 4 fail too: the capacity must be
  // greater than the highest count reached on the way, not merely equal to it.
  // unisort_SortkeyConstruct differs, as it accepts an exact fit.
  for (int32_t capacity = 0; capacity <= 6; ++capacity) {
    std::vector<uint16_t> units(8, 0xA5A5);
    int32_t length = -1;
    const int32_t result =
        unisort_GroupSortkeyConstruct(&handle, ab.data(), units.data(), capacity, &length);
    // The secondary section reaches 4 units before it is cut back to none.
    EXPECT_EQ(result, capacity >= 5 ? UNIRC_OK : UNIRC_SORTKEY_TOO_SMALL) << capacity;
    EXPECT_EQ(length, capacity >= 5 ? 2 : 0) << capacity;
    for (size_t i = static_cast<size_t>(capacity); i < units.size(); ++i)
      EXPECT_EQ(units[i], 0xA5A5) << capacity << " unit " << i;
  }
}

TEST(GroupSortKey, BuildsLongKeysInAWorkCopy) {
  const unisort_Handle handle = collation(0);
  Units text;
  // Every third unit from the first is a hyphen: 100 hyphens and 200 letters. The sort key thus
  // has 200 + 1 + 100 = 301 words.
  for (int i = 0; i < 300; ++i) text.push_back(i % 3 == 0 ? '-' : 'a');
  const Key key = sort_key(handle, text);
  ASSERT_GT(key.size(), 256u);
  const Bytes bytes = group_key(handle, text, 2000);
  // 200 primaries, the tail marker and two units for each of the 100 hyphens.
  ASSERT_EQ(bytes.size(), 2u * (200 + 1 + 200));
  // The 200 primaries fill bytes 0 to 399, so the marker 0x0001 is at 400. With no secondaries or
  // tertiaries left after cutting, nothing stands between them.
  EXPECT_EQ(bytes[400], 0x00);
  EXPECT_EQ(bytes[401], 0x01);
  EXPECT_EQ(bytes[402], 0xFF);
  EXPECT_EQ(bytes[403], 0xFF);  // 0xFFFF - element 0
}

TEST(GroupSortKey, NullArguments) {
  const unisort_Handle handle = collation(0);
  const Units a = terminated(utf16('a'));
  uint16_t units[4] = {};
  int32_t length = -1;
  EXPECT_EQ(unisort_GroupSortkeyConstruct(&handle, nullptr, units, 4, &length), UNIRC_OK);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(unisort_GroupSortkeyConstruct(nullptr, a.data(), units, 4, &length),
            UNIRC_BAD_COLLATION_HANDLE);
  EXPECT_EQ(unisort_GroupSortkeyConstruct(&handle, a.data(), nullptr, 4, &length),
            UNIRC_BAD_BUFFER);
  EXPECT_EQ(unisort_GroupSortkeyConstruct(&handle, a.data(), units, 4, nullptr),
            UNIRC_BAD_BUFFER);
}

}  // namespace
