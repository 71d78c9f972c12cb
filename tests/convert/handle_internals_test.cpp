// The words of conversion handles and their table entries, seen from inside.
#include <gtest/gtest.h>

#include "convert/conversion_table.h"
#include "convert/converter.h"
#include "convert/registry.h"
#include "support/utf16_strings.h"
#include "talvekuni.h"

namespace {

using tvu::convert::Converter;

// Looks behind the public handle calls at the words they fill in: the registry row or table header
// a handle takes its values from, the cache entry it shares with others, and the packed
// substitution word. Each uniconv_Handle is owned by this wrapper, which gives it back at the end
// of the test; free() does so earlier, checks the result and clears the pointer so that the
// destructor does not free it again. The conversion cache is shared by all the tests, so exact
// reference counts hold only while no other handle on the same table is open.
struct Handle {
  uniconv_Handle* handle = nullptr;
  ~Handle() {
    if (handle != nullptr) uniconv_HandleFree(handle);
  }
  Handle() = default;
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  const Converter* operator->() const { return handle; }
  void free() {
    EXPECT_EQ(uniconv_HandleFree(handle), UNIRC_OK);
    handle = nullptr;
  }
};

// The word is untyped, and the cast is right only for a handle with a loaded table: a custom
// handle keeps its caller's context there, and a built-in one has null.
tvu::tablefiles::CacheEntry* entry_of(const Handle& h) {
  return static_cast<tvu::tablefiles::CacheEntry*>(h->table_entry);
}

// The wanted pointer is only compared, never followed, so it may belong to an entry that has
// already left the cache.
bool cached(const tvu::tablefiles::CacheEntry* wanted) {
  for (auto* e = tvu::convert::conversion_cache().head; e != nullptr; e = e->next)
    if (e == wanted) return true;
  return false;
}

TEST(Registry, FortyThreeRowsInOrder) {
  uint32_t count = 0;
  const Converter* rows = tvu::convert::registry_rows(&count);
  ASSERT_EQ(count, 43u);
  EXPECT_EQ(rows[0].charset_id, 0);
  EXPECT_EQ(rows[23].charset_id, -4);
  EXPECT_EQ(rows[42].charset_id, -2);
  for (uint32_t i = 0; i < count; ++i) {
    const Converter& row = rows[i];
    // These four ids must bring both routines in the row itself; for the other rows nothing is
    // asserted about them.
    if (row.charset_id == 0 || row.charset_id == 1 || row.charset_id == -4 ||
        row.charset_id == -2) {
      EXPECT_NE(row.from_unicode, nullptr) << row.charset_id;
      EXPECT_NE(row.to_unicode, nullptr) << row.charset_id;
    }
    // These words describe a single handle, not a character set, so the shared rows must leave
    // them empty.
    EXPECT_EQ(row.custom, 0);
    EXPECT_EQ(row.table_entry, nullptr);
    EXPECT_EQ(row.holds_reference, 0);
    EXPECT_EQ(row.options(), 0u);
  }
  const Converter* row = nullptr;
  ASSERT_EQ(tvu::convert::find_descriptor(949, &row), UNIRC_OK);
  EXPECT_EQ(row->double_byte_substitution(), 0xAFFE);
  EXPECT_EQ(row->user_defined_size, 1880);
  ASSERT_EQ(tvu::convert::find_descriptor(300, &row), UNIRC_OK);
  EXPECT_EQ(row->substitution_byte(), 0);
  EXPECT_EQ(row->user_defined_size, 4370);
  // Having no row does not mean having no converter: 1252 is refused here, yet uniconv_HandleGet
  // opens it from its table file in a later test.
  EXPECT_EQ(tvu::convert::find_descriptor(1252, &row), UNIRC_CVT_NO_BUILTIN);
  EXPECT_EQ(tvu::convert::find_descriptor(-3, &row), UNIRC_CVT_NO_BUILTIN);
}

TEST(HandleWords, AliasesSelectAnotherRowAndCarryItsId) {
  const struct {
    int32_t asked, id_word, built_in;
  } cases[] = {{819, 1, 1}, {954, 7, 0}, {34, 950, 0}, {1, 1, 1}, {932, 932, 0}};
  for (const auto& c : cases) {
    Handle h;
    ASSERT_EQ(uniconv_HandleGet(c.asked, &h.handle), UNIRC_OK) << c.asked;
    EXPECT_EQ(h->charset_id, c.id_word) << c.asked;
    EXPECT_EQ(h->built_in, c.built_in);
    // A built-in handle needs no table and so holds no reference: 819 ends up as id 1 with a null
    // entry, while 34 ends up as 950 with an entry and a reference.
    EXPECT_EQ(h->holds_reference, c.built_in == 0 ? 1 : 0);
    EXPECT_EQ(h->table_entry == nullptr, c.built_in == 1);
  }
}

TEST(HandleWords, IdsWithoutRowTakeTheTableHeader) {
  Handle by_id;
  ASSERT_EQ(uniconv_HandleGet(1252, &by_id.handle), UNIRC_OK);
  EXPECT_EQ(by_id->charset_id, 1252);
  EXPECT_EQ(by_id->encoding_type, 1);
  EXPECT_EQ(by_id->expansion_factor, 1);
  EXPECT_EQ(by_id->substitution_byte(), 0x1A);
  EXPECT_EQ(by_id->from_unicode, tvu::convert::generic_table_descriptor().from_unicode);

  i18nuni_Request request;
  i18nuni_RequestSetDefaults(&request);
  const char16_t name[] = u"cp1252";
  Handle generic, named;
  ASSERT_EQ(uniconv_HandleGetU(-2, &request, nullptr, units(name), &generic.handle), UNIRC_OK);
  EXPECT_EQ(generic->charset_id, -2);
  EXPECT_EQ(generic->encoding_type, 1) << "from the header, not the generic row's -1";
  // The name picks the table and the number is just stored: 77 stays in the handle although the
  // table is that of cp1252.
  ASSERT_EQ(uniconv_HandleGetU(77, &request, nullptr, units(name), &named.handle), UNIRC_OK);
  EXPECT_EQ(named->charset_id, 77);
  // Named or by id, the same file is one cache entry.
  EXPECT_EQ(generic->table_entry, by_id->table_entry);
  EXPECT_EQ(named->table_entry, by_id->table_entry);
  // One reference each for by_id, generic and named. The cache is not cleared first, so a handle
  // on this table left open by an earlier test would raise the count.
  EXPECT_EQ(entry_of(by_id)->reference_count, 3);

  // A row that needs a table keeps its own values.
  Handle row;
  ASSERT_EQ(uniconv_HandleGet(936, &row.handle), UNIRC_OK);
  EXPECT_EQ(row->encoding_type, 2);
  EXPECT_EQ(row->double_byte_substitution(), 0xFCFC);
  EXPECT_EQ(row->user_defined_size, 1880);
}

TEST(HandleWords, TwoHandlesShareOneLoadedTableThatOutlivesThem) {
  // Starts from an empty cache, so that the counts below come from this test's handles alone.
  ASSERT_EQ(uniconv_CvtCacheClear(), UNIRC_OK);
  Handle first, second;
  ASSERT_EQ(uniconv_HandleGet(932, &first.handle), UNIRC_OK);
  ASSERT_EQ(uniconv_HandleGet(932, &second.handle), UNIRC_OK);
  tvu::tablefiles::CacheEntry* entry = entry_of(first);
  ASSERT_EQ(entry, entry_of(second));
  // Kept to show later that the table was neither dropped nor loaded again when its last handle
  // went away.
  const void* payload = entry->payload;
  EXPECT_EQ(entry->reference_count, 2);
  EXPECT_EQ(entry->reader_count, 2u);
  first.free();
  second.free();
  // Freeing the last handle only takes the counts to 0; the entry stays in the list until the
  // cache is cleared.
  EXPECT_TRUE(cached(entry));
  EXPECT_EQ(entry->reference_count, 0);
  EXPECT_EQ(entry->reader_count, 0u);
  EXPECT_EQ(entry->payload, payload);
  // A new handle shares the kept table again.
  Handle third;
  ASSERT_EQ(uniconv_HandleGet(932, &third.handle), UNIRC_OK);
  EXPECT_EQ(entry_of(third), entry);
  // Freed by hand because the destructor would run only after the clear and the check for an empty
  // list.
  third.free();
  EXPECT_EQ(uniconv_CvtCacheClear(), UNIRC_OK);
  EXPECT_EQ(tvu::convert::conversion_cache().head, nullptr);
}

TEST(HandleWords, SettersMarkTheEntryAndKeepTheOtherFields) {
  Handle h;
  ASSERT_EQ(uniconv_HandleGet(1252, &h.handle), UNIRC_OK);
  EXPECT_EQ(uniconv_SetDBCSSubstituteChar(h.handle, 0x12345), UNIRC_OK);
  EXPECT_EQ(uniconv_SetProperties(h.handle, 0x101), UNIRC_OK);
  EXPECT_EQ(uniconv_SetSubstituteChar(h.handle, 0x13F), UNIRC_OK);
  // The word packs three fields: 0x12345 is cut to 0x2345 in the upper half, the options give 0x01
  // in the second byte, and 0x13F is cut to 0x3F in the lowest. The mask leaves this value as it
  // is, since 0x013F & 0x01FF is 0x013F.
  EXPECT_EQ(h->substitution, 0x2345013Fu & 0xFFFF01FFu);
  EXPECT_EQ(entry_of(h)->modified, 1u);
  // A plain copy carries holds_reference along without adding to the entry's count, so it must
  // never be passed to uniconv_HandleFree.
  Converter stray = *h.handle;
  stray.table_entry = nullptr;  // neither built in nor custom, without a table
  EXPECT_EQ(uniconv_SetSubstituteChar(&stray, '?'), UNIRC_CVT_NO_CONVERTER);
  int32_t value = 0;
  EXPECT_EQ(uniconv_GetEncodingType(&stray, &value), UNIRC_CVT_NO_CONVERTER);
  EXPECT_EQ(uniconv_GetExpansionFactor(h.handle, nullptr), UNIRC_NULL_POINTER);
}

// A handle whose routine word for a direction is empty is refused by every entry point of
// that direction, while its setters and getters still work.
TEST(HandleWords, AnEmptyRoutineWordIsRefused) {
  Handle h;
  ASSERT_EQ(uniconv_HandleGet(932, &h.handle), UNIRC_OK);
  // The routines are emptied in a copy, which leaves the real handle intact for its release.
  Converter copy = *h.handle;
  copy.from_unicode = nullptr;
  copy.to_unicode = nullptr;
  char bytes[8];
  unichar text[8];
  int32_t count = 0;
  const char16_t a[] = u"a";
  EXPECT_EQ(uniconv_unistrToS(&copy, bytes, 8, units(a), &count), UNIRC_CVT_NO_CONVERTER);
  EXPECT_EQ(uniconv_unistreamToS(&copy, bytes, 8, units(a), nullptr, &count),
            UNIRC_CVT_NO_CONVERTER);
  EXPECT_EQ(uniconv_unistrFromS(&copy, text, 8, "a", &count), UNIRC_CVT_NO_CONVERTER);
  EXPECT_EQ(uniconv_unistreamFromS(&copy, text, 8, "a", nullptr, &count),
            UNIRC_CVT_NO_CONVERTER);
  EXPECT_EQ(uniconv_unicodeToC(&copy, bytes, 'a'), UNIRC_CVT_NO_CONVERTER);
  EXPECT_EQ(uniconv_unicodeFromC(&copy, text, 'a'), UNIRC_CVT_NO_CONVERTER);
  // The copy still has its table entry, which is enough for setters and getters.
  EXPECT_EQ(uniconv_SetSubstituteChar(&copy, '?'), UNIRC_OK);
  EXPECT_EQ(uniconv_GetEncodingType(&copy, &count), UNIRC_OK);
  EXPECT_EQ(count, 2);
}

TEST(HandleWords, CustomHandleWords) {
  // Declared before the handle, so it still exists when the destructor frees the handle that
  // points to it.
  int context = 0;
  Handle h;
  // Both routines may be null when a custom handle is made; the call still succeeds.
  ASSERT_EQ(uniconv_HandleGetCustom(12, nullptr, nullptr, &context, 3, &h.handle), UNIRC_OK);
  EXPECT_EQ(h->encoding_type, -1);
  EXPECT_EQ(h->charset_id, 12);
  EXPECT_EQ(h->custom, 1);
  EXPECT_EQ(h->built_in, 0);
  EXPECT_EQ(h->table_entry, &context);
  EXPECT_EQ(h->expansion_factor, 3);
  EXPECT_EQ(h->substitution_byte(), 0x1A);
  EXPECT_EQ(h->double_byte_substitution(), 0xFCFC);
  EXPECT_EQ(h->options(), 0u);
}

}  // namespace
