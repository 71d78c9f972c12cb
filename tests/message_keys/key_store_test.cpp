// How keys are stored in the image: entries, key pages, the string pool and the header's
// counts and offsets; the limits; and edits that fail changing nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "message_keys/image_handle.h"

namespace {

using tvu::messages::KeyEntry;
using tvu::messages::MessageHeader;

// Edits a fresh in-memory image through the i18nuni calls in each test, then reads the raw
// entries, pages, pool and header to see what the edit did. Small helpers make long or numbered
// texts, and state_of copies the image so that a refused edit can be compared with what was there
// before. Many expected numbers rest on the order of calls: entries are taken from the first free
// slot, and texts are appended to the pool, so an extra add early in a test shifts slots and
// offsets later on.
std::u16string repeated(char16_t unit, size_t count) { return std::u16string(count, unit); }
std::u16string numbered(int i) { return u"key" + u16(std::to_string(i)); }

// Adds keys key0, key1, ... with value "v".
void add_numbered(ImageHandle& h, int count) {
  // A failed assertion returns from this helper only, so the calling test goes on with fewer keys
  // than it asked for.
  for (int i = 0; i < count; ++i)
    ASSERT_EQ(i18nuni_AddKey(&h.handle, units(numbered(i)), units(u"v")), UNIRC_OK) << i;
}

TEST(KeyStore, TheFirstKeyTakesSlotZeroOfANewPageAndTheStartOfThePool) {
  ImageHandle h;
  ASSERT_EQ(i18nuni_AddKey(&h.handle, units(u"k"), units(u"v")), UNIRC_OK);
  ASSERT_EQ(h.pages(), 1u);
  const KeyEntry& entry = *h.entry_at(0);
  EXPECT_EQ(entry.key_offset, 0u);
  EXPECT_EQ(entry.key_length, 1);
  EXPECT_EQ(entry.value_length, 1);
  EXPECT_EQ(entry.section, 0);
  EXPECT_EQ(entry.in_use, 1);
  // Key and value lie one after the other, each with its NUL: 4 units of 2 bytes, so 8 bytes of
  // pool. The lengths in the entry leave the NUL out.
  EXPECT_EQ(h.pool(), (Units{'k', 0, 'v', 0}));
  const MessageHeader& header = h.header();
  EXPECT_EQ(header.key_count, 1);
  EXPECT_EQ(header.block_count, 1);
  // A page counts 768 bytes for its 64 entries, 12 each. With no sections the table takes no
  // bytes, so the pool starts at the same offset, and its last byte is 768 + 8 - 1 = 775.
  EXPECT_EQ(header.section_table_offset, 768u);
  EXPECT_EQ(header.pool_offset, 768u);
  EXPECT_EQ(header.pool_last_byte, 775u);
  EXPECT_EQ(h.entry.modified, 1u);
  // The rest of the page is fresh.
  const KeyEntry& fresh = *h.entry_at(63);
  // A new page is not filled with zeros, so only in_use tells that an entry is free. The slot
  // number is already set in entries that no key has taken yet.
  EXPECT_EQ(fresh.key_offset, 0xF1F2F3F4u);
  EXPECT_EQ(fresh.key_length, 0xFFFF);
  EXPECT_EQ(fresh.slot, 63);
  EXPECT_EQ(fresh.in_use, 0);
}

// The section table comes after the pages, so each new page pushes it and the pool back by 768
// bytes: 65 keys need 2 pages and 2 * 768 = 1536, 129 keys need 3 pages and 2304.
TEST(KeyStore, TheSixtyFifthKeyMakesASecondPageAndMovesTheOffsets) {
  struct Case {
    int keys;
    uint16_t blocks;
    uint32_t section_table_offset;
  };
  for (const Case c : {Case{64, 1, 768}, Case{65, 2, 1536}, Case{128, 2, 1536},
                       Case{129, 3, 2304}}) {
    ImageHandle h;
    add_numbered(h, c.keys);
    const MessageHeader& header = h.header();
    EXPECT_EQ(header.block_count, c.blocks) << c.keys;
    EXPECT_EQ(h.pages(), c.blocks) << c.keys;
    EXPECT_EQ(header.section_table_offset, c.section_table_offset) << c.keys;
    EXPECT_EQ(header.pool_offset, c.section_table_offset) << c.keys;
    // The pool offset is part of this sum, so the last byte must move when a page is added as well
    // as when texts are. With 64 keys the pool holds 10 * 14 + 54 * 16 = 1004 bytes, and the last
    // byte is 768 + 1004 - 1 = 1771.
    EXPECT_EQ(header.pool_last_byte, c.section_table_offset + tvu::messages::pool_bytes(header) - 1)
        << c.keys;
    const KeyEntry& last = *h.entry_at(static_cast<uint32_t>(c.keys - 1));
    EXPECT_EQ(last.in_use, 1) << c.keys;
    // Slots count within a page, while entry_at counts across pages: the 65th key is entry 64, in
    // slot 0 of page 1.
    EXPECT_EQ(last.slot, (c.keys - 1) % 64) << c.keys;
  }
}

// An update frees the old entry and stores the key anew, without comparing values or reusing the
// old texts. The pool therefore grows with every successful update here, by 8 bytes in this case.
TEST(KeyStore, AnUpdateAppendsItsTextsEvenWhenTheValueIsTheSame) {
  ImageHandle h;
  ASSERT_EQ(i18nuni_AddKey(&h.handle, units(u"k"), units(u"v")), UNIRC_OK);
  ASSERT_EQ(i18nuni_UpdateKey(&h.handle, units(u"k"), units(u"v")), UNIRC_OK);
  EXPECT_EQ(h.pool(), (Units{'k', 0, 'v', 0, 'k', 0, 'v', 0}));
  // The entry freed by the update is the first free one, so it is taken again.
  EXPECT_EQ(h.entry_at(0)->key_offset, 8u);
  EXPECT_EQ(h.entry_at(1)->in_use, 0);
  EXPECT_EQ(h.header().key_count, 1);
  EXPECT_EQ(h.header().pool_last_byte, 768u + 15);
}

TEST(KeyStore, ThePoolGrowsByAtLeastAKilobyteAndByTheNeedBeyond) {
  ImageHandle h;
  ASSERT_EQ(i18nuni_AddKey(&h.handle, units(u"k"), units(u"v")), UNIRC_OK);
  EXPECT_EQ(h.image.pool_allocated, 1024u);
  EXPECT_EQ(h.image.pool_free, 1016u);
  // The 4006 bytes do not fit in the 1016 left, so the pool grows by the whole need and not by the
  // 2990 bytes missing: 1024 + 4006 = 5030 allocated, of which 8 + 4006 = 4014 are used.
  const std::u16string long_value = repeated(u'x', 2000);  // needs 2 * 2001 + 4 bytes
  ASSERT_EQ(i18nuni_UpdateKey(&h.handle, units(u"k"), units(long_value)), UNIRC_OK);
  EXPECT_EQ(h.image.pool_allocated, 1024u + 4006);
  EXPECT_EQ(h.image.pool_allocated - h.image.pool_free, tvu::messages::pool_bytes(h.header()));
  uint32_t length = 0;
  EXPECT_EQ(i18nuni_StrLenByKey(&h.handle, units(u"k"), &length), UNIRC_OK);
  EXPECT_EQ(length, 2000u);
}

TEST(KeyStore, ADeletedKeysEntryIsTakenByTheNextAddAndItsTextsStay) {
  ImageHandle h;
  add_numbered(h, 3);
  ASSERT_EQ(i18nuni_DeleteKey(&h.handle, units(u"key1")), UNIRC_OK);
  EXPECT_EQ(h.entry_at(1)->in_use, 0);
  EXPECT_EQ(h.entry_at(1)->key_length, 4);  // a freed entry keeps its fields
  EXPECT_EQ(h.header().key_count, 2);
  // Three keys of 4 units with values of 1 unit take 14 bytes each, so the pool holds 42 bytes.
  // The deleted key's texts still count, and the new key starts at offset 42, not in the gap.
  const uint32_t pool_before = tvu::messages::pool_bytes(h.header());
  ASSERT_EQ(i18nuni_AddKey(&h.handle, units(u"new"), units(u"n")), UNIRC_OK);
  EXPECT_EQ(h.entry_at(1)->in_use, 1);
  EXPECT_EQ(h.entry_at(1)->key_offset, pool_before);
  EXPECT_EQ(value_of(h, u"key1"), std::to_string(UNIRC_KEY_NOT_FOUND));
  EXPECT_EQ(value_of(h, u"new"), "n");
}

// Each limit is tried at its last accepted length and one unit beyond it. Lengths are in units
// without the NUL, and a key or value of no units is accepted.
TEST(KeyStore, KeysValuesAndSectionNamesHaveTheirLimits) {
  struct Case {
    const char* what;
    std::u16string section, key, value;
    int32_t expected;
  };
  const Case cases[] = {
      {"key of 512", u"", repeated(u'k', 512), u"v", UNIRC_OK},
      {"key of 513", u"", repeated(u'k', 513), u"v", UNIRC_BAD_KEY},
      {"value of 8192", u"", u"k", repeated(u'v', 8192), UNIRC_OK},
      {"value of 8193", u"", u"k", repeated(u'v', 8193), UNIRC_BAD_VALUE},
      {"section of 512", repeated(u's', 512), u"k", u"v", UNIRC_OK},
      {"section of 513", repeated(u's', 513), u"k", u"v", UNIRC_BAD_SECTION},
      {"empty key and value", u"", u"", u"", UNIRC_OK},
  };
  for (const Case& c : cases) {
    ImageHandle h;
    // A row without a section name goes through the calls that take no section, here and in the
    // length check below.
    const int32_t added =
        c.section.empty()
            ? i18nuni_AddKey(&h.handle, units(c.key), units(c.value))
            : i18nuni_AddKeyBySection(&h.handle, units(c.section), units(c.key), units(c.value));
    EXPECT_EQ(added, c.expected) << c.what;
    EXPECT_EQ(h.header().key_count, c.expected == UNIRC_OK ? 1 : 0) << c.what;
    // A refused add in a new section makes no section either.
    EXPECT_EQ(h.image.sections != nullptr, c.expected == UNIRC_OK && !c.section.empty())
        << c.what;
    if (c.expected == UNIRC_OK) {
      uint32_t length = 0;
      ASSERT_EQ(c.section.empty()
                    ? i18nuni_StrLenByKey(&h.handle, units(c.key), &length)
                    : i18nuni_StrLenBySection(&h.handle, units(c.section), units(c.key), &length),
                UNIRC_OK)
          << c.what;
      EXPECT_EQ(length, c.value.size()) << c.what;
    }
  }
}

// 1024 pages have 65536 slots, so one slot is still free when the add is refused: the limit is on
// the key count, not on the entries.
TEST(KeyStore, TheImageHoldsAtMost65535Keys) {
  ImageHandle h;
  for (uint32_t i = 0; i < 65535; ++i)
    ASSERT_EQ(i18nuni_AddKeyNum(&h.handle, i, units(u"")), UNIRC_OK) << i;
  EXPECT_EQ(h.header().key_count, 65535);
  EXPECT_EQ(h.header().block_count, 1024);
  const uint32_t pool_before = tvu::messages::pool_bytes(h.header());
  EXPECT_EQ(i18nuni_AddKeyNum(&h.handle, 65535, units(u"")), UNIRC_NO_ROOM);
  EXPECT_EQ(i18nuni_AddKeyBySection(&h.handle, units(u"s"), units(u"k"), units(u"")),
            UNIRC_NO_ROOM);
  // The add must be refused before its section is made, or undo it, since the full image may not
  // gain an empty section.
  EXPECT_EQ(h.image.sections, nullptr);
  EXPECT_EQ(h.header().key_count, 65535);
  EXPECT_EQ(tvu::messages::pool_bytes(h.header()), pool_before);
  // An update frees the entry it refills, so a full image still takes it.
  EXPECT_EQ(i18nuni_UpdateKeyNum(&h.handle, 7, units(u"seven")), UNIRC_OK);
  EXPECT_EQ(i18nuni_DeleteKeyNum(&h.handle, 8), UNIRC_OK);
  // Key 7 took its own freed entry again, so entry 8 is now the first free one, ahead of the
  // unused last slot of page 1023.
  EXPECT_EQ(i18nuni_AddKeyNum(&h.handle, 70000, units(u"x")), UNIRC_OK);
  EXPECT_EQ(h.entry_at(8)->in_use, 1);
  unichar value[8];
  EXPECT_EQ(i18nuni_LookupByKeyNum(&h.handle, 7, value, 8), UNIRC_OK);
  EXPECT_EQ(u16(value), u"seven");
}

// Everything of the image a failed edit must leave as it was.
struct ImageState {
  MessageHeader header;
  Units pool;
  // Whole pages are kept, free entries included, so a change to a slot not in use also counts as a
  // difference.
  std::vector<KeyEntry> entries;
  uint32_t section_table_size;
  uint16_t highest_section;
  // The entry counts are compared before the bytes, because memcmp takes its length from this side
  // alone. Pool capacity and the key index are not compared.
  bool operator==(const ImageState& other) const {
    return std::memcmp(&header, &other.header, sizeof header) == 0 && pool == other.pool &&
           entries.size() == other.entries.size() &&
           std::memcmp(entries.data(), other.entries.data(),
                       entries.size() * sizeof(KeyEntry)) == 0 &&
           section_table_size == other.section_table_size &&
           highest_section == other.highest_section;
  }
};
// The result holds copies, so it keeps the old state while the image is edited. Entries follow in
// page order, which makes their position in the vector the entry number.
ImageState state_of(const ImageHandle& h) {
  ImageState state{h.header(), h.pool(), {}, h.image.section_table_size, h.image.highest_section};
  for (auto* page = h.image.pages; page != nullptr; page = page->next)
    state.entries.insert(state.entries.end(), page->entries, page->entries + 64);
  return state;
}

TEST(KeyStore, AFailedUpdateLeavesTheKeyAndTheImageAsTheyWere) {
  struct Case {
    const char* what;
    bool in_section;
    std::u16string value;
    bool near_four_gigabytes;  // the file's offsets would pass 32 bits
    int32_t expected;
  };
  const Case cases[] = {
      {"value too long", false, repeated(u'v', 8193), false, UNIRC_BAD_VALUE},
      {"value too long, in a section", true, repeated(u'v', 8193), false, UNIRC_BAD_VALUE},
      {"no room in the file", false, u"new", true, UNIRC_NO_ROOM},
      {"no room in the file, in a section", true, u"new", true, UNIRC_NO_ROOM},
  };
  for (const Case& c : cases) {
    ImageHandle h;
    ASSERT_EQ(i18nuni_AddKeyBySection(&h.handle, units(u"s"), units(u"k"), units(u"old")),
              UNIRC_OK);
    ASSERT_EQ(i18nuni_AddKey(&h.handle, units(u"other"), units(u"o")), UNIRC_OK);
    if (c.near_four_gigabytes) {
      // As if the section table had grown to just below 4 GB less what the pool holds.
      h.image.section_table_size = UINT32_MAX - h.header().pool_offset -
                                   tvu::messages::pool_bytes(h.header()) - 4;
    }
    // The adds above have set the flag, so it is cleared to show whether the failing update sets
    // it again. The snapshot comes after the changed table size, which is then part of the state
    // to keep.
    h.entry.modified = 0;
    const ImageState before = state_of(h);
    const int32_t result =
        c.in_section ? i18nuni_UpdateKeyBySection(&h.handle, units(u"s"), units(u"k"),
                                                  units(c.value))
                     : i18nuni_UpdateKey(&h.handle, units(u"k"), units(c.value));
    EXPECT_EQ(result, c.expected) << c.what;
    EXPECT_TRUE(state_of(h) == before) << c.what;
    EXPECT_EQ(h.entry.modified, 0u) << c.what;
    // A successful UpdateKey would move the key out of "s", so looking it up in the section shows
    // that it kept both its value and its place.
    EXPECT_EQ(value_in(h, u"s", u"k"), "old") << c.what;
  }
}

// Entries 0 to 65 stay in use but searches skip them. Entry 69 is freed, so the second "key0" goes
// there, within the range that is searched, while the first one remains in entry 0.
TEST(KeyStore, ScansStartAtTheFirstEntryNumber) {
  ImageHandle h;
  add_numbered(h, 70);
  h.set_first_entry(66);  // as a file from elsewhere may say
  EXPECT_EQ(value_of(h, u"key65"), std::to_string(UNIRC_KEY_NOT_FOUND));
  EXPECT_EQ(value_of(h, u"key66"), "v");
  // A key before the first entry is not seen, so the same text may be added again.
  EXPECT_EQ(i18nuni_DeleteKey(&h.handle, units(u"key69")), UNIRC_OK);
  EXPECT_EQ(i18nuni_AddKey(&h.handle, units(u"key0"), units(u"again")), UNIRC_OK);
  EXPECT_EQ(value_of(h, u"key0"), "again");
  EXPECT_EQ(h.entry_at(69)->in_use, 1);
}

// Entry 200 is slot 8 of page 3. A store adds at most the next page, which would be page 1 with
// entries 64 to 127, so it refuses and leaves no new page behind.
TEST(KeyStore, NoKeyIsStoredWhileNoPageHoldsTheFirstEntryNumber) {
  ImageHandle h;
  add_numbered(h, 64);
  h.set_first_entry(200);  // page 3: there is page 0, and page 1 once made
  const ImageState before = state_of(h);
  EXPECT_EQ(i18nuni_AddKey(&h.handle, units(u"k"), units(u"v")), UNIRC_NO_ROOM);
  EXPECT_TRUE(state_of(h) == before);
  EXPECT_EQ(h.pages(), 1u);
  h.set_first_entry(64);  // page 1, which the store makes
  ASSERT_EQ(i18nuni_AddKey(&h.handle, units(u"k"), units(u"v")), UNIRC_OK);
  EXPECT_EQ(h.entry_at(64)->in_use, 1);
  EXPECT_EQ(value_of(h, u"k"), "v");
  // A freed entry before the first entry number is taken first, and not seen afterwards.
  h.set_first_entry(0);
  // The delete searches from the first entry number too, so that number must be 0 for "key3" in
  // entry 3 to be found.
  ASSERT_EQ(i18nuni_DeleteKey(&h.handle, units(u"key3")), UNIRC_OK);
  h.set_first_entry(64);
  ASSERT_EQ(i18nuni_AddKey(&h.handle, units(u"hidden"), units(u"h")), UNIRC_OK);
  EXPECT_EQ(h.entry_at(3)->in_use, 1);
  EXPECT_EQ(value_of(h, u"hidden"), std::to_string(UNIRC_KEY_NOT_FOUND));
}

}  // namespace
