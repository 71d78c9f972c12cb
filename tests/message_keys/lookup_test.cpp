// Lookups by key, by key number and by section and key, value lengths, key number texts, and
// the order in which every lookup and edit checks its arguments.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "message_keys/image_handle.h"

namespace {

// "k" without a section in slot 0, then "k" in section "s" and "only" in section "t".
void add_keys_in_and_out_of_sections(ImageHandle& h) {
  // The key without a section must come first, since AddKey refuses a text that any section
  // already holds. The other order of adds would fail here.
  ASSERT_EQ(i18nuni_AddKey(&h.handle, units(u"k"), units(u"plain")), UNIRC_OK);
  ASSERT_EQ(i18nuni_AddKeyBySection(&h.handle, units(u"s"), units(u"k"), units(u"in s")),
            UNIRC_OK);
  ASSERT_EQ(i18nuni_AddKeyBySection(&h.handle, units(u"t"), units(u"only"), units(u"in t")),
            UNIRC_OK);
}

// A search by key alone takes the first match whatever its section, so slot 0 wins over slot 1 for
// "k". A search in a section skips matches that belong elsewhere, and a missing section has its
// own code, apart from a missing key.
TEST(Lookups, AKeyAloneFindsTheFirstInScanOrderAndASectionItsOwn) {
  ImageHandle h;
  add_keys_in_and_out_of_sections(h);
  struct Case {
    const char16_t* section;  // null: by key alone
    const char16_t* key;
    std::string expected;
  };
  const Case cases[] = {
      {nullptr, u"k", "plain"},
      {u"s", u"k", "in s"},
      {nullptr, u"only", "in t"},  // every section, 0 included
      {u"t", u"only", "in t"},
      {u"s", u"only", std::to_string(UNIRC_KEY_NOT_FOUND)},
      {u"t", u"k", std::to_string(UNIRC_KEY_NOT_FOUND)},
      {u"u", u"k", std::to_string(UNIRC_SECTION_NOT_FOUND)},
      {nullptr, u"K", std::to_string(UNIRC_KEY_NOT_FOUND)},  // exact units
      {nullptr, u"k ", std::to_string(UNIRC_KEY_NOT_FOUND)},
      {nullptr, u"", std::to_string(UNIRC_KEY_NOT_FOUND)},
  };
  for (const Case& c : cases) {
    // Both helpers give the value or, on failure, the result code as text, so one expected string
    // serves for found and missing keys.
    EXPECT_EQ(c.section == nullptr ? value_of(h, c.key) : value_in(h, c.section, c.key),
              c.expected)
        << narrow(units(c.key));
  }
  // With the key without a section gone, the one in "s" is the first in scan order.
  ASSERT_EQ(i18nuni_DeleteKey(&h.handle, units(u"k")), UNIRC_OK);
  // The delete by key alone removed just the first match, in slot 0. The entry of "s" in slot 1
  // was not touched.
  EXPECT_EQ(value_of(h, u"k"), "in s");
}

// Sizes are in units and must cover the NUL: "fives" needs 5 + 1 = 6. With 5 the call refuses
// rather than returning a shortened text.
TEST(Lookups, AValueNeedsRoomForItsNulAndIsNotCutShort) {
  ImageHandle h;
  ASSERT_EQ(i18nuni_AddKey(&h.handle, units(u"k"), units(u"fives")), UNIRC_OK);
  struct Case {
    // The size is signed, and a negative one is refused as too small, not taken as a huge unsigned
    // size.
    int32_t size;
    int32_t expected;
  };
  for (const Case c : {Case{6, UNIRC_OK}, Case{5, UNIRC_BUFFER_TOO_SMALL}, Case{0, UNIRC_BUFFER_TOO_SMALL},
                       Case{-1, UNIRC_BUFFER_TOO_SMALL}}) {
    // The array is larger than any size passed, and its filler shows whether a refused call wrote
    // to the first unit.
    unichar buffer[8] = {'#', '#', '#', '#', '#', '#', '#', '#'};
    EXPECT_EQ(i18nuni_LookupByKey(&h.handle, units(u"k"), buffer, c.size), c.expected) << c.size;
    if (c.expected == UNIRC_OK) {
      EXPECT_EQ(u16(buffer), u"fives");
    } else {
      EXPECT_EQ(buffer[0], '#') << "copied something with size " << c.size;
    }
  }
  // The size would be enough, so the null buffer alone decides the result. A null length pointer
  // has a different code, UNIRC_NULL_POINTER.
  EXPECT_EQ(i18nuni_LookupByKey(&h.handle, units(u"k"), nullptr, 6), UNIRC_BAD_BUFFER);
  uint32_t length = 99;
  EXPECT_EQ(i18nuni_StrLenByKey(&h.handle, units(u"k"), &length), UNIRC_OK);
  EXPECT_EQ(length, 5u);
  EXPECT_EQ(i18nuni_StrLenByKey(&h.handle, units(u"k"), nullptr), UNIRC_NULL_POINTER);
  EXPECT_EQ(i18nuni_StrLenByKey(&h.handle, units(u"x"), &length), UNIRC_KEY_NOT_FOUND);
}

// Number and text calls reach the same entry, because a number is turned into a text of eight
// upper-case digits with leading zeros: 255 is "000000FF". The search compares exact units, so
// "abcdef12" does not find 0xABCDEF12.
TEST(Lookups, AKeyNumberIsTheKeyOfItsEightHexadecimalDigits) {
  ImageHandle h;
  ASSERT_EQ(i18nuni_AddKey(&h.handle, units(u"000000FF"), units(u"by text")), UNIRC_OK);
  ASSERT_EQ(i18nuni_AddKeyNum(&h.handle, 0xABCDEF12, units(u"by number")), UNIRC_OK);
  unichar buffer[16];
  ASSERT_EQ(i18nuni_LookupByKeyNum(&h.handle, 255, buffer, 16), UNIRC_OK);
  EXPECT_EQ(u16(buffer), u"by text");
  EXPECT_EQ(value_of(h, u"ABCDEF12"), "by number");
  EXPECT_EQ(value_of(h, u"abcdef12"), std::to_string(UNIRC_KEY_NOT_FOUND));
  uint32_t length = 0;
  EXPECT_EQ(i18nuni_StrLenByKeyNum(&h.handle, 0xABCDEF12, &length), UNIRC_OK);
  EXPECT_EQ(length, 9u);
  // This number becomes "0000FF00", which has the same digits as the stored "000000FF" in other
  // places and is a different key.
  EXPECT_EQ(i18nuni_LookupByKeyNum(&h.handle, 0xFF00, buffer, 16), UNIRC_KEY_NOT_FOUND);
  EXPECT_EQ(i18nuni_UpdateKeyNum(&h.handle, 255, units(u"again")), UNIRC_OK);
  EXPECT_EQ(value_of(h, u"000000FF"), "again");
  EXPECT_EQ(i18nuni_DeleteKeyNum(&h.handle, 255), UNIRC_OK);
  EXPECT_EQ(value_of(h, u"000000FF"), std::to_string(UNIRC_KEY_NOT_FOUND));
}

// The text has 8 digits for every number, so the buffer needs 9 units even for 0. The number 26 is
// 1A in hexadecimal and gets six zeros in front.
TEST(Lookups, KeyNumbersConvertToEightDigitsWithLeadingZeros) {
  struct Case {
    uint32_t number;
    int32_t size;
    int32_t expected;
    const char16_t* text;
  };
  const Case cases[] = {
      {26, 9, UNIRC_OK, u"0000001A"},
      {0, 9, UNIRC_OK, u"00000000"},
      {0xFFFFFFFF, 20, UNIRC_OK, u"FFFFFFFF"},
      {26, 8, UNIRC_BUFFER_TOO_SMALL, nullptr},
      {26, 0, UNIRC_BUFFER_TOO_SMALL, nullptr},
  };
  for (const Case& c : cases) {
    // Zeros in the buffer let the refused sizes be checked: a first unit that is still 0 means no
    // digit was written.
    unichar buffer[20] = {};
    EXPECT_EQ(i18nuni_ConvertKeyNumToStr(c.number, buffer, c.size), c.expected) << c.number;
    if (c.text != nullptr) {
      EXPECT_EQ(u16(buffer), c.text);
    } else {
      EXPECT_EQ(buffer[0], 0);
    }
  }
  // A null buffer gives UNIRC_BAD_VALUE here, while the lookups give UNIRC_BAD_BUFFER for one.
  EXPECT_EQ(i18nuni_ConvertKeyNumToStr(26, nullptr, 9), UNIRC_BAD_VALUE);
}

// --- The checks, in their order, of every function on a handle.

struct Call {
  const char* name;
  // One signature fits every function, so the test can pass the same bad arguments to each. An
  // entry ignores the arguments its function does not take.
  std::function<int32_t(i18nuni_Handle*, const unichar* section, const unichar* key,
                        const unichar* value)>
      run;
  // These flags choose the checks that apply to a function. A wrong flag either skips a check or
  // expects a code the function cannot give; edits marks the functions that need an image open for
  // writing.
  bool takes_section, takes_key, takes_value, edits;
};

// A new function on a handle needs a row here to have its checks tested. The key number functions
// use the fixed number 1, and the reading functions bring their own output variables, so neither
// can fail for a key or output pointer.
std::vector<Call> calls() {
  return {
      {"LookupByKey", [](auto* h, auto*, auto* key, auto*) {
         unichar out[16];
         return i18nuni_LookupByKey(h, key, out, 16);
       }, false, true, false, false},
      {"LookupByKeyNum", [](auto* h, auto*, auto*, auto*) {
         unichar out[16];
         return i18nuni_LookupByKeyNum(h, 1, out, 16);
       }, false, false, false, false},
      {"LookupBySection", [](auto* h, auto* section, auto* key, auto*) {
         unichar out[16];
         return i18nuni_LookupBySection(h, section, key, out, 16);
       }, true, true, false, false},
      {"StrLenByKey", [](auto* h, auto*, auto* key, auto*) {
         uint32_t n = 0;
         return i18nuni_StrLenByKey(h, key, &n);
       }, false, true, false, false},
      {"StrLenByKeyNum", [](auto* h, auto*, auto*, auto*) {
         uint32_t n = 0;
         return i18nuni_StrLenByKeyNum(h, 1, &n);
       }, false, false, false, false},
      {"StrLenBySection", [](auto* h, auto* section, auto* key, auto*) {
         uint32_t n = 0;
         return i18nuni_StrLenBySection(h, section, key, &n);
       }, true, true, false, false},
      {"AddKey", [](auto* h, auto*, auto* key, auto* value) { return i18nuni_AddKey(h, key, value); },
       false, true, true, true},
      {"AddKeyNum", [](auto* h, auto*, auto*, auto* value) { return i18nuni_AddKeyNum(h, 1, value); },
       false, false, true, true},
      {"UpdateKey", [](auto* h, auto*, auto* key, auto* value) { return i18nuni_UpdateKey(h, key, value); },
       false, true, true, true},
      {"UpdateKeyNum", [](auto* h, auto*, auto*, auto* value) { return i18nuni_UpdateKeyNum(h, 1, value); },
       false, false, true, true},
      {"DeleteKey", [](auto* h, auto*, auto* key, auto*) { return i18nuni_DeleteKey(h, key); },
       false, true, false, true},
      {"DeleteKeyNum", [](auto* h, auto*, auto*, auto*) { return i18nuni_DeleteKeyNum(h, 1); },
       false, false, false, true},
      {"AddKeyBySection", [](auto* h, auto* section, auto* key, auto* value) {
         return i18nuni_AddKeyBySection(h, section, key, value);
       }, true, true, true, true},
      {"UpdateKeyBySection", [](auto* h, auto* section, auto* key, auto* value) {
         return i18nuni_UpdateKeyBySection(h, section, key, value);
       }, true, true, true, true},
      {"DeleteKeyBySection", [](auto* h, auto* section, auto* key, auto*) {
         return i18nuni_DeleteKeyBySection(h, section, key);
       }, true, true, false, true},
      {"AddSection", [](auto* h, auto* section, auto*, auto*) { return i18nuni_AddSection(h, section); },
       true, false, false, true},
      {"UpdateSection", [](auto* h, auto* section, auto*, auto* value) {
         // The new name travels as the value argument, so a null new name is expected to give
         // UNIRC_BAD_VALUE, not UNIRC_BAD_SECTION.
         return i18nuni_UpdateSection(h, section, value);
       }, true, false, true, true},
      {"DeleteSection", [](auto* h, auto* section, auto*, auto*) { return i18nuni_DeleteSection(h, section); },
       true, false, false, true},
  };
}

// Most calls below have several things wrong at once, and the expected code names the one that
// must be checked first. Moving a check inside a function changes which code comes back, even if
// each check still works.
TEST(ArgumentChecks, EveryFunctionChecksHandleOpenSectionKeyModeAndValueInThatOrder) {
  for (const Call& call : calls()) {
    ImageHandle read(tvu::messages::read_mode);
    ImageHandle closed;
    closed.handle.open = 0;
    // The zeroed handle has no entry and is not open either, so UNIRC_BAD_HANDLE shows that the
    // entry is checked before the open flag.
    i18nuni_Handle without_entry{};
    const unichar* s = units(u"s");
    const unichar* k = units(u"k");
    const unichar* v = units(u"v");
    EXPECT_EQ(call.run(nullptr, nullptr, nullptr, nullptr), UNIRC_BAD_HANDLE) << call.name;
    EXPECT_EQ(call.run(&without_entry, s, k, v), UNIRC_BAD_HANDLE) << call.name;
    EXPECT_EQ(call.run(&closed.handle, nullptr, nullptr, nullptr), UNIRC_NOT_OPEN) << call.name;
    if (call.takes_section) {
      // Section and key are null and the image is open for reading: the section must be reported
      // ahead of the key and the mode.
      EXPECT_EQ(call.run(&read.handle, nullptr, nullptr, nullptr), UNIRC_BAD_SECTION) << call.name;
    }
    if (call.takes_key) {
      // The image has no section "s", yet the null key is reported, so arguments are checked
      // before the section is looked up.
      EXPECT_EQ(call.run(&read.handle, s, nullptr, nullptr), UNIRC_BAD_KEY) << call.name;
    }
    if (call.edits) {
      // The null value is passed on purpose. For functions that take one, the mode must be
      // reported first.
      EXPECT_EQ(call.run(&read.handle, s, k, nullptr), UNIRC_CANNOT_WRITE_FILE) << call.name;
      // A new image for each function keeps the two checks at the end free of what other calls
      // did.
      ImageHandle update;
      if (call.takes_value) {
        // The image is empty, so a search would find neither section nor key. The value must be
        // refused before any search is made.
        EXPECT_EQ(call.run(&update.handle, s, k, nullptr), UNIRC_BAD_VALUE) << call.name;
      }
      EXPECT_EQ(update.entry.modified, 0u) << call.name;
      EXPECT_EQ(update.image.pages, nullptr) << call.name;
    }
  }
}

}  // namespace
