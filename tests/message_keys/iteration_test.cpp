// Iteration: first, next and last key in scan order, with and without a section filter,
// shortfalls of small buffers, and the cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "message_keys/image_handle.h"

namespace {

// The record points into the arrays of its own object. A copied Record would still point into the
// one it was copied from, so pass it by reference.
struct Record {
  unichar key[32] = {};
  unichar value[32] = {};
  i18nuni_KeyIteration record{nullptr, key, value, 0, 32, 32, 0, 0, 0};

  Record() = default;
  explicit Record(const char16_t* section) {
    record.section = units(section);
    record.filter = 1;
  }
};

// Every key the iteration reaches from the first (or last) key on, as "key=value", with the
// code it stops with.
std::vector<std::string> walk(ImageHandle& h, Record& r, bool from_last = false) {
  std::vector<std::string> keys;
  // The steps after the start always go forward, so a walk from the last key yields that one key
  // and then the stop code.
  int32_t result = from_last ? i18nuni_GetLastKey(&h.handle, &r.record)
                             : i18nuni_GetFirstKey(&h.handle, &r.record);
  while (result == UNIRC_OK) {
    keys.push_back(narrow(r.key) + "=" + narrow(r.value));
    result = i18nuni_GetNextKey(&h.handle, &r.record);
  }
  // The stop code is kept as the last element, so a walk cut short by an error differs from one
  // that reached the end.
  keys.push_back(std::to_string(result));
  return keys;
}

// a and b without a section, c in "s", d in "t", e in "s", in slots 0 to 4.
void add_five(ImageHandle& h) {
  // Scan order is slot order, so the order of these calls fixes what the tests expect. A failed
  // ASSERT leaves only this function and the calling test goes on.
  ASSERT_EQ(i18nuni_AddKey(&h.handle, units(u"a"), units(u"1")), UNIRC_OK);
  ASSERT_EQ(i18nuni_AddKey(&h.handle, units(u"b"), units(u"2")), UNIRC_OK);
  ASSERT_EQ(i18nuni_AddKeyBySection(&h.handle, units(u"s"), units(u"c"), units(u"3")), UNIRC_OK);
  ASSERT_EQ(i18nuni_AddKeyBySection(&h.handle, units(u"t"), units(u"d"), units(u"4")), UNIRC_OK);
  ASSERT_EQ(i18nuni_AddKeyBySection(&h.handle, units(u"s"), units(u"e"), units(u"5")), UNIRC_OK);
}

const std::string no_more = std::to_string(UNIRC_NO_MORE_KEYS);

TEST(Iteration, WalksTheKeysInSlotOrderWithOrWithoutASection) {
  ImageHandle h;
  add_five(h);
  struct Case {
    const char16_t* section;  // null: no filter
    bool from_last;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {nullptr, false, {"a=1", "b=2", "c=3", "d=4", "e=5", no_more}},
      {u"s", false, {"c=3", "e=5", no_more}},
      {u"t", false, {"d=4", no_more}},
      {nullptr, true, {"e=5", no_more}},
      {u"t", true, {"d=4", no_more}},
      {u"s", true, {"e=5", no_more}},
  };
  for (const Case& c : cases) {
    // Both branches are temporaries of the same type, so since C++17 r is built in place and its
    // record points into its own arrays.
    Record r = c.section != nullptr ? Record(c.section) : Record();
    EXPECT_EQ(walk(h, r, c.from_last), c.expected);
    // The walk ended with UNIRC_NO_MORE_KEYS, yet the record still says UNIRC_OK: running out of
    // keys is told by the return value alone.
    EXPECT_EQ(r.record.result, UNIRC_OK);
    EXPECT_EQ(r.record.shortfall, 0);
  }
}

TEST(Iteration, TooSmallBuffersGiveTheirShortfallAndTheCursorMovesOn) {
  ImageHandle h;
  ASSERT_EQ(i18nuni_AddKey(&h.handle, units(u"abc"), units(u"value")), UNIRC_OK);
  ASSERT_EQ(i18nuni_AddKey(&h.handle, units(u"next"), units(u"n")), UNIRC_OK);
  struct Case {
    int32_t key_size, value_size;
    int32_t result, shortfall;
  };
  // The needed size counts the closing NUL: "abc" takes 4 units and "value" takes 6. The shortfall
  // is the need less the given size, so a key size of 1 gives 3, and a value size of -3 gives 6 +
  // 3 = 9.
  const Case cases[] = {
      {1, 32, UNIRC_KEY_BUFFER_SMALL, 3},
      {3, 32, UNIRC_KEY_BUFFER_SMALL, 1},
      {0, 0, UNIRC_KEY_BUFFER_SMALL, 4},  // the key is told first
      {4, 5, UNIRC_BUFFER_TOO_SMALL, 1},
      {4, -3, UNIRC_BUFFER_TOO_SMALL, 9},
      {4, 6, UNIRC_OK, 0},
  };
  for (const Case& c : cases) {
    Record r;
    r.record.key_size = c.key_size;
    r.record.value_size = c.value_size;
    EXPECT_EQ(i18nuni_GetFirstKey(&h.handle, &r.record), c.result) << c.key_size;
    EXPECT_EQ(r.record.result, c.result);
    EXPECT_EQ(r.record.shortfall, c.shortfall) << c.key_size << " " << c.value_size;
    // The key stays unwritten even when it would fit and only the value is too long, so a caller
    // never gets half an entry.
    if (c.result != UNIRC_OK) {
      EXPECT_EQ(r.key[0], 0) << "wrote into a buffer too small";
    }
    // With enough room the next call returns "next" and not "abc" again. To read an entry that did
    // not fit, a caller has to start over or look it up by its key.
    r.record.key_size = r.record.value_size = 32;
    ASSERT_EQ(i18nuni_GetNextKey(&h.handle, &r.record), UNIRC_OK);
    EXPECT_EQ(u16(r.key), u"next");
  }
  Record r;
  r.record.key = nullptr;
  EXPECT_EQ(i18nuni_GetFirstKey(&h.handle, &r.record), UNIRC_BAD_BUFFER);
  EXPECT_EQ(r.record.result, UNIRC_BAD_BUFFER);
}

// Deleting "a" and "e" frees slots 0 and 4, the two ends of the scan. The first-key call must step
// on to slot 1 and the last-key call back to slot 3.
TEST(Iteration, FirstAndLastAreFoundWhenTheScanStartsAtAFreeEntry) {
  ImageHandle h;
  add_five(h);
  ASSERT_EQ(i18nuni_DeleteKey(&h.handle, units(u"a")), UNIRC_OK);
  ASSERT_EQ(i18nuni_DeleteKey(&h.handle, units(u"e")), UNIRC_OK);
  Record r;
  EXPECT_EQ(walk(h, r), (std::vector<std::string>{"b=2", "c=3", "d=4", no_more}));
  EXPECT_EQ(walk(h, r, true), (std::vector<std::string>{"d=4", no_more}));
}

TEST(Iteration, EndsWithNoMoreKeys) {
  ImageHandle h;
  Record r;
  // An empty image, and a next-key call before any first or last.
  EXPECT_EQ(i18nuni_GetFirstKey(&h.handle, &r.record), UNIRC_NO_MORE_KEYS);
  EXPECT_EQ(i18nuni_GetLastKey(&h.handle, &r.record), UNIRC_NO_MORE_KEYS);
  add_five(h);
  // Adding keys does not set the cursor; only a first-key or last-key call gives next-key a place
  // to start from.
  EXPECT_EQ(i18nuni_GetNextKey(&h.handle, &r.record), UNIRC_NO_MORE_KEYS);
  // A section that exists but holds no key ends the iteration in the ordinary way, unlike an
  // unknown name, which is an error.
  ASSERT_EQ(i18nuni_AddSection(&h.handle, units(u"empty")), UNIRC_OK);
  Record empty(u"empty");
  EXPECT_EQ(i18nuni_GetFirstKey(&h.handle, &empty.record), UNIRC_NO_MORE_KEYS);
  // After the last key, next-key calls keep saying so and stay at the last key.
  ASSERT_EQ(i18nuni_GetLastKey(&h.handle, &r.record), UNIRC_OK);
  EXPECT_EQ(i18nuni_GetNextKey(&h.handle, &r.record), UNIRC_NO_MORE_KEYS);
  EXPECT_EQ(i18nuni_GetNextKey(&h.handle, &r.record), UNIRC_NO_MORE_KEYS);
  // Slot 4 holds "e", the last key added.
  EXPECT_EQ(h.handle.cursor_entry, h.entry_at(4));
  // A first-key call that finds nothing empties the cursor.
  EXPECT_EQ(i18nuni_GetFirstKey(&h.handle, &empty.record), UNIRC_NO_MORE_KEYS);
  EXPECT_EQ(h.handle.cursor_entry, nullptr);
  EXPECT_EQ(i18nuni_GetNextKey(&h.handle, &r.record), UNIRC_NO_MORE_KEYS);
}

TEST(Iteration, TheFilterSectionIsLookedUpAtEveryCall) {
  ImageHandle h;
  add_five(h);
  Record r(u"s");
  ASSERT_EQ(i18nuni_GetFirstKey(&h.handle, &r.record), UNIRC_OK);
  // The cursor stands on "c" in slot 2. Renaming keeps the section's keys, but the record still
  // names "s", which no longer exists.
  ASSERT_EQ(i18nuni_UpdateSection(&h.handle, units(u"s"), units(u"renamed")), UNIRC_OK);
  EXPECT_EQ(i18nuni_GetNextKey(&h.handle, &r.record), UNIRC_SECTION_NOT_FOUND);
  EXPECT_EQ(h.handle.cursor_entry, h.entry_at(2));  // a refused call moves nothing
  r.record.section = units(u"renamed");
  // The walk goes on from "c" under the new name and passes over "d" in slot 3, which belongs to
  // "t".
  ASSERT_EQ(i18nuni_GetNextKey(&h.handle, &r.record), UNIRC_OK);
  EXPECT_EQ(u16(r.key), u"e");
}

TEST(Iteration, ChecksHandleRecordAndFilterSection) {
  ImageHandle h;
  add_five(h);
  ImageHandle closed;
  closed.handle.open = 0;
  Record r;
  // This record asks for a filter but leaves the section null.
  Record unnamed;
  unnamed.record.filter = 1;
  // The three calls share one signature and must refuse the same bad arguments with the same
  // codes, whatever the cursor holds.
  for (auto* step : {i18nuni_GetFirstKey, i18nuni_GetNextKey, i18nuni_GetLastKey}) {
    EXPECT_EQ(step(nullptr, &r.record), UNIRC_BAD_HANDLE);
    EXPECT_EQ(step(&closed.handle, &r.record), UNIRC_NOT_OPEN);
    EXPECT_EQ(step(&h.handle, nullptr), UNIRC_BAD_KEY);
    EXPECT_EQ(step(&h.handle, &unnamed.record), UNIRC_BAD_SECTION);
  }
}

}  // namespace
