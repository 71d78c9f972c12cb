// The key index gives the answer of the walk in scan order for every key and section, and
// stores go to the first free entry, through random edits, with the scan starting at entries
// other than 0, and when the index must be built again.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "message_keys/image_handle.h"
#include "messages/key_search.h"
#include "messages/scan_order.h"

namespace {

using tvu::messages::any_section;
using tvu::messages::find_key;
using tvu::messages::find_key_by_walk;
using tvu::messages::sought;

const std::vector<std::u16string> key_texts = {u"a", u"b", u"c", u"ab", u"ba", u"", u"long key",
                                               u"\u00E9", u"\u65E5\u672C", u"x1", u"x2"};
const std::vector<std::u16string> section_names = {u"s", u"t", u"u"};

// Compares the index's answer with the walk's for every key text in every section choice.
void expect_agreement(ImageHandle& h, const std::string& where) {
  std::vector<uint32_t> numbers = {any_section, 0};
  for (auto* s = h.image.sections; s != nullptr; s = s->next) numbers.push_back(s->number);
  numbers.push_back(250);  // a number no section has
  for (const auto& text : key_texts) {
    for (uint32_t section : numbers) {
      const auto key = sought(units(text));
      const auto indexed = find_key(h.image, key, section);
      const auto walked = find_key_by_walk(h.image, key, section);
      ASSERT_TRUE(indexed.entry == walked.entry && indexed.page == walked.page)
          << where << ": key " << narrow(units(text)) << ", section " << section;
    }
  }
}

// The first free entry from slot 0 of the first page on, by walking every page; the entry
// number the next page would start with when none is free.
uint32_t first_free_entry(const ImageHandle& h) {
  uint32_t number = 0;
  for (auto* page = h.image.pages; page != nullptr; page = page->next)
    for (const auto& entry : page->entries) {
      if (entry.in_use == 0) return number;
      ++number;
    }
  return number;
}

// A store goes to the first free entry, however the index hints at it.
void expect_store_in_first_free_entry(ImageHandle& h, uint32_t key_number,
                                      const std::string& where) {
  const uint32_t expected = first_free_entry(h);
  ASSERT_EQ(i18nuni_AddKeyNum(&h.handle, key_number, units(u"probe")), UNIRC_OK) << where;
  const auto* entry = h.entry_at(expected);
  ASSERT_TRUE(entry != nullptr && entry->in_use == 1 && entry->value_length == 5) << where;
  ASSERT_EQ(i18nuni_DeleteKeyNum(&h.handle, key_number), h.header().first_entry <= expected
                                                              ? UNIRC_OK
                                                              : UNIRC_KEY_NOT_FOUND)
      << where;
}

// One random edit: adds, updates and deletes with and without a section, section edits.
void random_edit(ImageHandle& h, std::minstd_rand& random) {
  const auto pick = [&](const auto& list) { return units(list[random() % list.size()]); };
  const unichar* key = pick(key_texts);
  const unichar* section = pick(section_names);
  const unichar* value = units(u"v");
  switch (random() % 9) {
    case 0: i18nuni_AddKey(&h.handle, key, value); break;
    case 1:
    case 2: i18nuni_AddKeyBySection(&h.handle, section, key, value); break;
    case 3: i18nuni_UpdateKey(&h.handle, key, value); break;
    case 4: i18nuni_UpdateKeyBySection(&h.handle, section, key, value); break;
    case 5: i18nuni_DeleteKey(&h.handle, key); break;
    case 6: i18nuni_DeleteKeyBySection(&h.handle, section, key); break;
    case 7: i18nuni_UpdateSection(&h.handle, section, pick(section_names)); break;
    case 8:
      if (random() % 4 == 0) i18nuni_DeleteSection(&h.handle, section);
      break;
  }
}

TEST(KeyIndex, AgreesWithTheWalkThroughRandomEdits) {
  for (const uint16_t first_entry : {uint16_t{0}, uint16_t{3}, uint16_t{64}, uint16_t{100}}) {
    ImageHandle h;
    // Enough other keys that the entries run over several pages.
    for (uint32_t i = 0; i < 150; ++i)
      ASSERT_EQ(i18nuni_AddKeyNum(&h.handle, i, units(u"n")), UNIRC_OK);
    h.set_first_entry(first_entry);
    std::minstd_rand random(first_entry + 1u);
    for (int step = 0; step < 3000; ++step) {
      random_edit(h, random);
      if (step % 7 == 0) {
        const std::string where = "first entry " + std::to_string(first_entry) + ", step " +
                                  std::to_string(step);
        expect_agreement(h, where);
        expect_store_in_first_free_entry(h, 1000000u + static_cast<uint32_t>(step), where);
        if (::testing::Test::HasFatalFailure()) return;
      }
      // Free some early entries now and then, so that new keys go before later ones.
      if (step % 97 == 0) i18nuni_DeleteKeyNum(&h.handle, static_cast<uint32_t>(random() % 150));
      // Built again from what the image holds, the index still agrees.
      if (step % 500 == 0) tvu::messages::release_key_index(h.image);
    }
    EXPECT_NE(h.image.key_index, nullptr) << "the searches never built the index";
  }
}

}  // namespace
