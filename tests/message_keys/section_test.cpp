// Sections: their numbers, the section list and table size, and what adding, renaming and
// removing them does to their keys; keys in and out of sections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "message_keys/image_handle.h"

namespace {

// The section list as "name:number", in list order.
std::vector<std::string> sections(const ImageHandle& h) {
  std::vector<std::string> list;
  for (auto* s = h.image.sections; s != nullptr; s = s->next)
    list.push_back(narrow(s->name) + ":" + std::to_string(s->number));
  return list;
}

// A section takes 6 bytes plus 2 for each unit of its name: 8 for "c" and 28 for "longer name", 36
// together.
uint32_t table_size(const std::vector<std::u16string>& names) {
  uint32_t size = 0;
  for (const auto& name : names) size += 6 + 2 * static_cast<uint32_t>(name.size());
  return size;
}

// The list is in order of name, not of number, so "a" with number 2 stands before "b" with number
// 1. A rename keeps the number but moves the section to the place of its new name.
TEST(Sections, AreNumberedInTheOrderTheyAreMadeAndNumbersAreNotGivenTwice) {
  ImageHandle h;
  ASSERT_EQ(i18nuni_AddSection(&h.handle, units(u"b")), UNIRC_OK);
  ASSERT_EQ(i18nuni_AddSection(&h.handle, units(u"a")), UNIRC_OK);
  EXPECT_EQ(sections(h), (std::vector<std::string>{"a:2", "b:1"}));
  ASSERT_EQ(i18nuni_DeleteSection(&h.handle, units(u"a")), UNIRC_OK);
  ASSERT_EQ(i18nuni_AddSection(&h.handle, units(u"c")), UNIRC_OK);
  ASSERT_EQ(i18nuni_UpdateSection(&h.handle, units(u"b"), units(u"longer name")), UNIRC_OK);
  EXPECT_EQ(sections(h), (std::vector<std::string>{"c:3", "longer name:1"}));
  // Deleting "a" did not lower the highest number, so "c" got 3 and number 2 stays unused.
  EXPECT_EQ(h.image.highest_section, 3);
  EXPECT_EQ(h.image.section_table_size, table_size({u"c", u"longer name"}));
  // A key added in a new section makes it with the next number.
  ASSERT_EQ(i18nuni_AddKeyBySection(&h.handle, units(u"d"), units(u"k"), units(u"v")), UNIRC_OK);
  EXPECT_EQ(sections(h), (std::vector<std::string>{"c:3", "d:4", "longer name:1"}));
  EXPECT_EQ(h.image.section_table_size, table_size({u"c", u"d", u"longer name"}));
}

TEST(Sections, SectionEditsRefuseWhatTheyCannotDo) {
  ImageHandle h;
  ASSERT_EQ(i18nuni_AddSection(&h.handle, units(u"s")), UNIRC_OK);
  const std::u16string long_name(513, u'n');
  struct Case {
    const char* what;
    int32_t result;
    int32_t expected;
  };
  // The calls run in row order on the one image while this array is filled, before any result is
  // compared. Each must be refused without a trace, or later rows would start from a changed
  // image.
  const Case cases[] = {
      {"add existing", i18nuni_AddSection(&h.handle, units(u"s")), UNIRC_SECTION_EXISTS},
      {"add too long", i18nuni_AddSection(&h.handle, units(long_name)), UNIRC_BAD_SECTION},
      {"rename missing", i18nuni_UpdateSection(&h.handle, units(u"x"), units(u"y")),
       UNIRC_SECTION_NOT_FOUND},
      {"rename too long", i18nuni_UpdateSection(&h.handle, units(u"s"), units(long_name)),
       UNIRC_BAD_SECTION},
      {"delete missing", i18nuni_DeleteSection(&h.handle, units(u"x")), UNIRC_SECTION_NOT_FOUND},
      {"update key of missing section",
       i18nuni_UpdateKeyBySection(&h.handle, units(u"x"), units(u"k"), units(u"v")),
       UNIRC_SECTION_NOT_FOUND},
      {"delete key of missing section",
       i18nuni_DeleteKeyBySection(&h.handle, units(u"x"), units(u"k")), UNIRC_SECTION_NOT_FOUND},
      {"update missing key in section",
       i18nuni_UpdateKeyBySection(&h.handle, units(u"s"), units(u"k"), units(u"v")),
       UNIRC_KEY_NOT_FOUND},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
  EXPECT_EQ(sections(h), (std::vector<std::string>{"s:1"}));
  EXPECT_EQ(h.image.section_table_size, table_size({u"s"}));
  // Numbers are 16-bit and never given twice: after 65535 there is none to give.
  h.image.highest_section = 0xFFFF;
  EXPECT_EQ(i18nuni_AddSection(&h.handle, units(u"t")), UNIRC_NO_ROOM);
  EXPECT_EQ(i18nuni_AddKeyBySection(&h.handle, units(u"t"), units(u"k"), units(u"v")),
            UNIRC_NO_ROOM);
  // The key add needs a section number before it can store anything, so neither a section nor a
  // key is left behind.
  EXPECT_EQ(sections(h), (std::vector<std::string>{"s:1"}));
  EXPECT_EQ(h.header().key_count, 0);
}

// The two adds differ in what they search: AddKeyBySection looks in its own section only, AddKey
// in all entries. A text can thus be added without a section first and in sections later, but not
// the other way round.
TEST(Sections, AKeyTextExistsOnceWithoutASectionAndOnceInEachSection) {
  ImageHandle h;
  ASSERT_EQ(i18nuni_AddKeyBySection(&h.handle, units(u"s"), units(u"k"), units(u"1")), UNIRC_OK);
  EXPECT_EQ(i18nuni_AddKeyBySection(&h.handle, units(u"s"), units(u"k"), units(u"2")),
            UNIRC_KEY_EXISTS);
  EXPECT_EQ(i18nuni_AddKeyBySection(&h.handle, units(u"t"), units(u"k"), units(u"3")), UNIRC_OK);
  // AddKey refuses a text that exists in any section.
  EXPECT_EQ(i18nuni_AddKey(&h.handle, units(u"k"), units(u"4")), UNIRC_KEY_EXISTS);
  EXPECT_EQ(value_in(h, u"s", u"k"), "1");
  EXPECT_EQ(value_in(h, u"t", u"k"), "3");
  EXPECT_EQ(h.header().key_count, 2);
}

TEST(Sections, UpdatingAKeyWithoutASectionMovesItOutOfItsSection) {
  ImageHandle h;
  ASSERT_EQ(i18nuni_AddKeyBySection(&h.handle, units(u"s"), units(u"k"), units(u"old")),
            UNIRC_OK);
  // The search by key alone finds the entry in "s". The store that follows gives it section 0, and
  // as slot 0 was just freed the key lands there again.
  ASSERT_EQ(i18nuni_UpdateKey(&h.handle, units(u"k"), units(u"new")), UNIRC_OK);
  EXPECT_EQ(value_in(h, u"s", u"k"), std::to_string(UNIRC_KEY_NOT_FOUND));
  EXPECT_EQ(value_of(h, u"k"), "new");
  EXPECT_EQ(h.entry_at(0)->section, 0);
  // In a section, the key keeps it.
  ASSERT_EQ(i18nuni_AddKeyBySection(&h.handle, units(u"s"), units(u"j"), units(u"1")), UNIRC_OK);
  ASSERT_EQ(i18nuni_UpdateKeyBySection(&h.handle, units(u"s"), units(u"j"), units(u"2")),
            UNIRC_OK);
  EXPECT_EQ(value_in(h, u"s", u"j"), "2");
}

// Sections "s" and "t" share the key "j", and "k" also exists without a section, so a delete that
// went by text instead of section number would take too much. Two of the four keys remain.
TEST(Sections, DeletingASectionRemovesItsKeysAndKeepsTheSameTextsElsewhere) {
  ImageHandle h;
  ASSERT_EQ(i18nuni_AddKey(&h.handle, units(u"k"), units(u"none")), UNIRC_OK);
  ASSERT_EQ(i18nuni_AddKeyBySection(&h.handle, units(u"s"), units(u"k"), units(u"s")), UNIRC_OK);
  ASSERT_EQ(i18nuni_AddKeyBySection(&h.handle, units(u"s"), units(u"j"), units(u"s")), UNIRC_OK);
  ASSERT_EQ(i18nuni_AddKeyBySection(&h.handle, units(u"t"), units(u"j"), units(u"t")), UNIRC_OK);
  ASSERT_EQ(i18nuni_DeleteSection(&h.handle, units(u"s")), UNIRC_OK);
  EXPECT_EQ(h.header().key_count, 2);
  // The code is for a missing section, not a missing key, because the name is looked up before the
  // key.
  EXPECT_EQ(value_in(h, u"s", u"k"), std::to_string(UNIRC_SECTION_NOT_FOUND));
  EXPECT_EQ(value_of(h, u"k"), "none");
  EXPECT_EQ(value_of(h, u"j"), "t");
  EXPECT_EQ(sections(h), (std::vector<std::string>{"t:2"}));
  // Made again, the section is a new one, without the old keys.
  ASSERT_EQ(i18nuni_AddSection(&h.handle, units(u"s")), UNIRC_OK);
  // The new "s" has number 3, as 1 and 2 were given before, so entries stored under number 1
  // cannot belong to it.
  EXPECT_EQ(value_in(h, u"s", u"j"), std::to_string(UNIRC_KEY_NOT_FOUND));
}

// AddSection refuses a name that exists, but a rename accepts it, so two sections can share a
// name. The renamed one is put in front, and searches by name take the first match.
TEST(Sections, ARenamedSectionKeepsItsKeysAndComesBeforeAnEqualName) {
  ImageHandle h;
  ASSERT_EQ(i18nuni_AddKeyBySection(&h.handle, units(u"a"), units(u"k"), units(u"from a")),
            UNIRC_OK);
  ASSERT_EQ(i18nuni_AddKeyBySection(&h.handle, units(u"b"), units(u"k"), units(u"from b")),
            UNIRC_OK);
  ASSERT_EQ(i18nuni_UpdateSection(&h.handle, units(u"a"), units(u"b")), UNIRC_OK);
  EXPECT_EQ(sections(h), (std::vector<std::string>{"b:1", "b:2"}));
  EXPECT_EQ(value_in(h, u"b", u"k"), "from a");
  // One delete removes only the first "b", number 1, with its key. The section with number 2 then
  // answers to the name.
  ASSERT_EQ(i18nuni_DeleteSection(&h.handle, units(u"b")), UNIRC_OK);
  EXPECT_EQ(value_in(h, u"b", u"k"), "from b");
}

}  // namespace
