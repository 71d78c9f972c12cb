// The sort tables of the installation tree as the library takes them: every file-based
// collation id gets a handle from an installation tree that holds nothing but a copy of the
// build's collate folder, with its row's options and mask and a page table over its file's
// pages, and orders text as its table says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "collate/builtin_collations.h"
#include "collate/collation_handle_support.h"
#include "collate/sort_table_fixture.h"
#include "table_files.h"
#include "tablefiles/table_cache.h"
#include "ust_file.h"

namespace {

namespace fs = std::filesystem;
using namespace tvu::collate;
using tvu::ust_writer::SortSource;

// The file-based rows of the built-in collation table, by the id they serve.
std::vector<const CollationRow*> file_rows() {
  std::vector<const CollationRow*> rows;
  for (int32_t id = 0; id <= 300; ++id) {
    const CollationRow* row = find_collation_row(id);
    if (row != nullptr && row->id == id && row->built_in == 0) rows.push_back(row);
  }
  return rows;
}

// A fresh installation tree (TALVEKTEST names it) holding a copy of the build's sort tables.
class FreshTree {
 public:
  FreshTree() {
    if (!tree_.made()) return;
    for (const fs::directory_entry& file :
         fs::directory_iterator(fs::path(TVU_ROOT_DIR) / "collate/unicode"))
      fs::copy_file(file.path(), tree_.tables() / file.path().filename());
  }
  bool made() const { return tree_.made(); }
  fs::path table(const std::string& name) const { return tree_.tables() / (name + ".ust"); }

 private:
  sort_table_fixture::SortTableTree tree_;
};

class InstalledSortTables : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(tree_.made()); }
  void TearDown() override { EXPECT_EQ(unisort_SrtCacheClear(), UNIRC_OK); }

  // The pages of a copied table as the writer's reader finds them in its bytes.
  SortSource pages_of(const std::string& name) const {
    std::vector<uint8_t> bytes;
    std::string error;
    SortSource source;
    EXPECT_TRUE(tvu::writer_common::read_file(tree_.table(name).string(), bytes, error)) << error;
    EXPECT_TRUE(tvu::ust_writer::read_sort_table(bytes, source, error)) << name << ": " << error;
    return source;
  }

  FreshTree tree_;
};

TEST_F(InstalledSortTables, EveryFileIdLoadsWithItsRowOverThePagesOfItsFile) {
  std::set<int32_t> ids;
  std::set<std::string> names;
  for (const CollationRow* row : file_rows()) {
    SCOPED_TRACE(row->id);
    ids.insert(row->id);
    names.insert(row->file_name);
    collation_test::Handle handle;
    ASSERT_EQ(collation_test::get(handle, row->id), UNIRC_OK) << row->file_name;
    EXPECT_EQ(handle->collation_id, row->id);
    EXPECT_EQ(handle->built_in, 0);
    EXPECT_EQ(handle->group, row->group);
    EXPECT_EQ(handle->options, row->options);
    EXPECT_EQ(handle->level_mask, row->level_mask);
    const auto* entry = static_cast<const tvu::tablefiles::CacheEntry*>(handle->table_entry);
    ASSERT_NE(entry, nullptr);
    std::string path = narrow(entry->path);
    std::replace(path.begin(), path.end(), '\\', '/');
    EXPECT_EQ(path, tree_.table(row->file_name).generic_string()) << "read from the fresh tree";

    const SortSource source = pages_of(row->file_name);
    ASSERT_FALSE(source.pages.empty());
    const PageTable& table = *handle->page_table;
    ASSERT_EQ(table.highest_page, static_cast<int32_t>(source.pages.rbegin()->first));
    for (uint32_t high = 0; high <= static_cast<uint32_t>(table.highest_page); ++high) {
      const auto page = source.pages.find(high);
      const Page loaded = table.pages[high];
      if (page == source.pages.end()) {
        EXPECT_EQ(loaded, nullptr) << "page " << high << " falls back to the default page";
        continue;
      }
      ASSERT_NE(loaded, nullptr) << "page " << high;
      std::vector<uint32_t> words = {page->second.first, page->second.last};
      words.insert(words.end(), page->second.weights.begin(), page->second.weights.end());
      EXPECT_EQ(std::vector<uint32_t>(loaded, loaded + words.size()), words) << "page " << high;
    }
  }
  EXPECT_EQ(ids, (std::set<int32_t>{58, 59, 63, 64, 72, 73, 74, 259, 261, 262, 263, 264, 265}));
  EXPECT_EQ(names, (std::set<std::string>{"rusdict", "cyrdict", "turdict", "sjisbin", "eucjisbn",
                                          "gb2312bn", "cp932bin", "big5bin", "euckscbn"}));
}

TEST_F(InstalledSortTables, AFileTheTreeLacksIsNotFoundElsewhere) {
  fs::remove(tree_.table("turdict"));
  collation_test::Handle handle;
  EXPECT_EQ(collation_test::get(handle, 72), UNIRC_CANNOT_READ_FILE);
}

int32_t compare(const unisort_Handle* handle, const std::u16string& a, const std::u16string& b) {
  return unisort_DataCompare(handle, units(a), static_cast<int32_t>(a.size()), units(b),
                             static_cast<int32_t>(b.size()));
}

// A string order with 2 (the second string a prefix of the first) read as 1.
int32_t order(int32_t result) { return result == 2 ? 1 : result; }

// Words of a dictionary table in the order of its collations, each strictly before the next.
struct DictionaryOrder {
  std::vector<int32_t> ids;
  std::vector<std::u16string> words;
};

TEST_F(InstalledSortTables, DictionaryTablesOrderWordsAsTheirAlphabets) {
  const std::vector<DictionaryOrder> orders = {
      // Turkish: ç after c, ğ after g, ı before i, ö after o, ş after s, ü after u.
      {{72, 73, 74},
       {u"cuma", u"çay", u"dere", u"gece", u"ğ", u"hava", u"ılık", u"isim", u"kapı", u"kız",
        u"okul", u"ördek", u"su", u"şeker", u"uzun", u"üzüm", u"vazo"}},
      {{72, 73, 74}, {u"c", u"ç", u"d"}},
      {{72, 73, 74}, {u"h", u"ı", u"i", u"j"}},
      // Upper case first, and I is the capital of ı, İ that of i.
      {{72}, {u"I", u"ı", u"İ", u"i"}},
      {{72}, {u"Çay", u"çay"}},
      // Russian: ё is е with an accent; й is a letter of its own after и.
      {{58, 59},
       {u"абрикос", u"арбуз", u"берёза", u"ёж", u"ёлка", u"ель", u"жук", u"иней", u"йод",
        u"щука", u"ъ", u"юла", u"яблоко"}},
      {{58, 59}, {u"все", u"всё", u"всех"}},
      {{58}, {u"ель", u"Ель"}},
      // General Cyrillic: the Ukrainian letters in their places.
      {{63, 64}, {u"гусак", u"ґанок", u"дуб", u"едем", u"єнот", u"жук", u"иній", u"іній",
                  u"їжак", u"йод"}},
  };
  for (const DictionaryOrder& o : orders) {
    for (const int32_t id : o.ids) {
      collation_test::Handle handle;
      ASSERT_EQ(collation_test::get(handle, id), UNIRC_OK) << id;
      for (size_t i = 1; i < o.words.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "id " << id << ", word " << i);
        EXPECT_EQ(order(compare(handle, o.words[i - 1], o.words[i])), -1);
        EXPECT_EQ(order(compare(handle, o.words[i], o.words[i - 1])), 1);
      }
      std::vector<std::u16string> sorted(o.words.rbegin(), o.words.rend());
      std::stable_sort(sorted.begin(), sorted.end(), [&](const auto& a, const auto& b) {
        return order(compare(handle, a, b)) < 0;
      });
      EXPECT_EQ(sorted, o.words) << "id " << id;
    }
  }
}

// Equal under the levels a collation leaves out.
struct Equal {
  int32_t id;
  std::u16string first;
  std::u16string second;
};

TEST_F(InstalledSortTables, CollationsOfOneTableDropTheirLevels) {
  const std::vector<Equal> equal = {
      {73, u"I", u"ı"},     {73, u"İ", u"i"},      {73, u"ılık", u"ILIK"}, {74, u"kız", u"KIZ"},
      {74, u"İsim", u"isim"}, {59, u"Ель", u"ель"}, {64, u"Їжак", u"їжак"},
  };
  for (const Equal& e : equal) {
    collation_test::Handle handle;
    ASSERT_EQ(collation_test::get(handle, e.id), UNIRC_OK) << e.id;
    EXPECT_EQ(compare(handle, e.first, e.second), 0) << e.id;
  }
}

// A binary-order table and the converter of its encoding.
struct BinaryTable {
  int32_t collation_id;
  int32_t charset_id;
};

class InstalledBinaryOrder : public InstalledSortTables,
                             public testing::WithParamInterface<BinaryTable> {};

// The bytes the converter writes for the units; empty when it cannot write them all.
std::string encoded(const uniconv_Handle* handle, const std::u16string& text) {
  std::string out(4 * text.size() + 8, '\0');
  int32_t count = 0;
  if (uniconv_unistrToS(handle, out.data(), static_cast<int32_t>(out.size()), units(text),
                        &count) != UNIRC_OK ||
      count < 1)
    return {};
  out.resize(static_cast<size_t>(count - 1));
  return out;
}

// Under a binary-order collation, random strings of characters the encoding holds compare as
// the encoding's bytes of them.
TEST_P(InstalledBinaryOrder, StringsOrderAsTheirBytes) {
  const BinaryTable& param = GetParam();
  // The converter's table comes from the build's tree, not from the fresh one.
  i18nuni_Request request = collation_test::default_request();
  request.location_kind = 2;
  const std::u16string charsets = u16((fs::path(TVU_ROOT_DIR) / "charsets/unicode").string());
  OwnedHandle<uniconv_Handle, uniconv_HandleFree> converter;
  ASSERT_EQ(uniconv_HandleGetU(param.charset_id, &request, units(charsets), nullptr,
                               converter.out()),
            UNIRC_OK);
  ASSERT_EQ(uniconv_SetProperties(converter, UNICONV_OPTION_STOP_AT_UNMAPPED), UNIRC_OK);
  std::u16string pool;
  for (const auto& [from, to] : std::vector<std::pair<char16_t, char16_t>>{
           {0x21, 0x7E}, {0xA2, 0xFF}, {0x391, 0x3C9}, {0x410, 0x44F}, {0x3001, 0x3003},
           {0x3041, 0x3093}, {0x30A1, 0x30F6}, {0x4E00, 0x4EFF}, {0x7530, 0x75FF},
           {0xAC00, 0xAC7F}, {0xFF01, 0xFF9F}})
    for (char16_t c = from; c <= to; ++c)
      if (!encoded(converter, std::u16string(1, c)).empty()) pool += c;
  ASSERT_GT(pool.size(), 200u);

  collation_test::Handle handle;
  ASSERT_EQ(collation_test::get(handle, param.collation_id), UNIRC_OK);
  std::mt19937 random(static_cast<unsigned>(param.collation_id));
  const auto random_string = [&] {
    std::u16string s(1 + random() % 6, u' ');
    for (char16_t& c : s) c = pool[random() % pool.size()];
    return s;
  };
  for (int i = 0; i < 4000; ++i) {
    const std::u16string a = random_string();
    // Half of the pairs share a start, so that later characters decide.
    std::u16string b = random_string();
    if (i % 2 == 1) b = a.substr(0, random() % (a.size() + 1)) + b.substr(0, random() % 3);
    const std::string bytes_a = encoded(converter, a);
    const std::string bytes_b = encoded(converter, b);
    const int bytes = bytes_a.compare(bytes_b);
    const int32_t expected = bytes < 0 ? -1 : bytes > 0 ? 1 : 0;
    ASSERT_EQ(order(compare(handle, a, b)), expected)
        << testing::PrintToString(bytes_a) << " " << testing::PrintToString(bytes_b);
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, InstalledBinaryOrder,
                         testing::Values(BinaryTable{259, 6}, BinaryTable{261, 7},
                                         BinaryTable{262, 10}, BinaryTable{263, 932},
                                         BinaryTable{264, 950}, BinaryTable{265, 36}),
                         [](const testing::TestParamInfo<BinaryTable>& param_info) {
                           return std::to_string(param_info.param.collation_id);
                         });

}  // namespace
