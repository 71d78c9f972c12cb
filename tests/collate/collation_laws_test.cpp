// The laws of comparison and sort keys over a large mixed word list and its normalised forms:
// key order is string order, equal strings have equal group keys, comparison is
// antisymmetric, sorting by comparison and by keys agree, sizes are lengths, and the fast
// path and the counting reader agree with the full reader. And the one pair of rules that
// parts the key order from the string order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "collate/test_collations.h"
#include "support/mixed_words.h"
#include "support/utf16_strings.h"

namespace {

using namespace tvu::collate;
using Key = std::vector<uint32_t>;
using GroupKey = std::vector<uint16_t>;

Units normalized(const Units& word, int32_t form) {
  Units out(word.size() * 4 + 8);
  int32_t length = 0;
  const unichar* stop = nullptr;
  const int32_t result =
      unictfrm_DataNormalize(out.data(), static_cast<int32_t>(out.size()), word.data(),
                             static_cast<int32_t>(word.size()), &length, &stop, form);
  EXPECT_EQ(result, UNIRC_OK) << hex(word);
  out.resize(static_cast<size_t>(length));
  return out;
}

// The generated words, and their forms C and D where they differ: pairs that often compare
// equal while their units differ, and marks in every order.
const std::vector<Units>& words() {
  static const std::vector<Units> all = [] {
    std::vector<Units> list;
    for (const Units& word : mixed_words::generate(12000)) {
      list.push_back(word);
      for (const int32_t form : {1, 2}) {
        Units other = normalized(word, form);
        if (other != word) list.push_back(other);
      }
    }
    return list;
  }();
  return all;
}

// A string order with 2 read as 1.
int32_t order(int32_t result) { return result == 2 ? 1 : result; }

struct Collated {
  Units word;
  Key key;
  GroupKey group;
};

std::vector<Collated> collate_all(const unisort_Handle& handle) {
  std::vector<Collated> out;
  for (const Units& word : words()) {
    const Units s = terminated(word);
    int32_t size = 0;
    EXPECT_EQ(unisort_SortkeySize(&handle, s.data(), &size), UNIRC_OK);
    Key key(static_cast<size_t>(size));
    int32_t length = -1;
    EXPECT_EQ(unisort_SortkeyConstruct(&handle, s.data(), key.data(), size, &length), UNIRC_OK)
        << hex(word);
    EXPECT_EQ(length, size) << "size and length differ for " << hex(word);
    GroupKey group(static_cast<size_t>(size) * 4 + 8);
    int32_t group_length = 0;
    EXPECT_EQ(unisort_GroupSortkeyConstruct(&handle, s.data(), group.data(),
                                            static_cast<int32_t>(group.size()), &group_length),
              UNIRC_OK);
    group.resize(static_cast<size_t>(group_length));
    out.push_back({word, key, group});
  }
  return out;
}

int32_t compare_strings(const unisort_Handle& handle, const Units& a, const Units& b) {
  return unisort_DataCompare(&handle, a.data(), static_cast<int32_t>(a.size()), b.data(),
                             static_cast<int32_t>(b.size()));
}

int32_t compare_keys(const unisort_Handle& handle, const Key& a, const Key& b) {
  return unisort_SortkeyCompare(&handle, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                static_cast<int32_t>(b.size()));
}

// Checks every law for one pair; false (after reporting) when one fails.
bool pair_laws_hold(const unisort_Handle& handle, const Collated& a, const Collated& b) {
  const int32_t forward = compare_strings(handle, a.word, b.word);
  const int32_t backward = compare_strings(handle, b.word, a.word);
  const int32_t keys = compare_keys(handle, a.key, b.key);
  bool held = true;
  if (order(forward) != -order(backward)) {
    ADD_FAILURE() << "not antisymmetric: " << forward << ", " << backward << " for "
                  << hex(a.word) << "| " << hex(b.word);
    held = false;
  }
  if (keys != order(forward)) {
    ADD_FAILURE() << "key order " << keys << ", string order " << forward << " for "
                  << hex(a.word) << "| " << hex(b.word);
    held = false;
  }
  if (forward == 0 && a.group != b.group) {
    ADD_FAILURE() << "equal strings with different group keys: " << hex(a.word) << "| "
                  << hex(b.word);
    held = false;
  }
  return held;
}

// The laws hold for every collation id: the built-in ones, and those whose sort tables the
// build installed, read from its tree.
class Laws : public ::testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override {
    i18nuni_Request request = collation_test::default_request();
    request.location_kind = 2;
    const std::u16string tables = u16(std::string(TVU_ROOT_DIR) + "/collate/unicode");
    ASSERT_EQ(unisort_HandleGetById(GetParam(), &request, units(tables), nullptr, held_.out()),
              UNIRC_OK);
  }
  void TearDown() override {
    EXPECT_EQ(held_.free(), UNIRC_OK);
    EXPECT_EQ(unisort_SrtCacheClear(), UNIRC_OK);
  }
  collation_test::Handle held_;
};

TEST_P(Laws, HoldOverTheMixedWordList) {
  const unisort_Handle& handle = *held_;
  std::vector<Collated> by_keys = collate_all(handle);
  std::stable_sort(by_keys.begin(), by_keys.end(), [&](const Collated& a, const Collated& b) {
    return compare_keys(handle, a.key, b.key) < 0;
  });
  std::vector<Collated> by_strings = by_keys;
  std::reverse(by_strings.begin(), by_strings.end());  // so that the sort has work to do
  std::stable_sort(by_strings.begin(), by_strings.end(),
                   [&](const Collated& a, const Collated& b) {
                     return compare_strings(handle, a.word, b.word) < 0;
                   });
  uint32_t faults = 0;
  for (size_t i = 0; i < by_keys.size() && faults < 10; ++i) {
    if (compare_strings(handle, by_keys[i].word, by_strings[i].word) != 0) {
      ADD_FAILURE() << "the sorts part at " << i << ": " << hex(by_keys[i].word) << "| "
                    << hex(by_strings[i].word);
      ++faults;
    }
  }
  // Neighbours in order (where the equal strings are) and random pairs.
  for (size_t i = 1; i < by_keys.size() && faults < 10; ++i)
    if (!pair_laws_hold(handle, by_keys[i - 1], by_keys[i])) ++faults;
  std::mt19937 engine(7);
  for (int i = 0; i < 20000 && faults < 10; ++i) {
    const Collated& a = by_keys[engine() % by_keys.size()];
    const Collated& b = by_keys[engine() % by_keys.size()];
    if (!pair_laws_hold(handle, a, b)) ++faults;
  }
  EXPECT_EQ(faults, 0u);
}

TEST_P(Laws, TheReadersAgreeOnEveryWord) {
  const unisort_Handle& handle = *held_;
  for (const Units& word : words()) expect_readers_agree(handle, word);
}

TEST_P(Laws, TheComparisonAgreesWithTheFullReader) {
  const unisort_Handle& handle = *held_;
  std::mt19937 engine(11);
  const std::vector<Units>& all = words();
  uint32_t faults = 0;
  for (size_t i = 0; i < 40000 && faults < 10; ++i) {
    // Random pairs, and pairs that share a start.
    const Units& a = all[engine() % all.size()];
    Units b = all[engine() % all.size()];
    if (i % 2 == 1)
      b.insert(b.begin(), a.begin(), a.begin() + static_cast<long>(engine() % (a.size() + 1)));
    const int32_t oracle = levels_by_full_reader(handle, a, b);
    const int32_t compared = compare_strings(handle, a, b);
    if (oracle != 0 && compared != oracle) {
      ADD_FAILURE() << "compare " << compared << ", full reader " << oracle << " for " << hex(a)
                    << "| " << hex(b);
      ++faults;
    }
  }
  EXPECT_EQ(faults, 0u);
}

INSTANTIATE_TEST_SUITE_P(BuiltInCollations, Laws, ::testing::ValuesIn(builtin_ids()));
INSTANTIATE_TEST_SUITE_P(FileBasedCollations, Laws, ::testing::ValuesIn(collation_ids(0)));

TEST(Laws, TheWordListHoldsEveryKindOfText) {
  size_t marks_in_both_orders = 0;
  size_t surrogate_pairs = 0;
  size_t equal_pairs = 0;
  const unisort_Handle handle = collation(0);
  for (const Units& word : words()) {
    for (size_t i = 0; i + 2 < word.size(); ++i)
      if (word[i + 1] >= 0x0300 && word[i + 1] < 0x0370 && word[i + 2] >= 0x0300 &&
          word[i + 2] < 0x0370)
        ++marks_in_both_orders;
    for (unichar u : word)
      if (u >= 0xD800 && u < 0xDC00) ++surrogate_pairs;
  }
  for (const Units& word : mixed_words::generate(2000)) {
    const Units d = normalized(word, 2);
    if (d != word && compare_strings(handle, d, word) == 0) ++equal_pairs;
  }
  EXPECT_GT(marks_in_both_orders, 500u);
  EXPECT_GT(surrogate_pairs, 100u);
  EXPECT_GT(equal_pairs, 100u);
}

// The comparison's tie-break steps one code unit past an ignorable character, the key's tail
// counts elements: an ignorable character that absorbs a mark parts them. U+0026 absorbs
// U+0313 into one ignorable element, so both keys are the same tail (U+0026 at element 0,
// U+2016 at element 1); the tie-break steps onto U+0313, reads it as a weighted element of
// its own and finds the second ignorable one element later in the second string.
TEST(Laws, AnIgnorableThatAbsorbsAMarkPartsKeyOrderFromStringOrder) {
  const unisort_Handle handle = collation(0);
  const Units first = utf16({0x0026, 0x2016});
  const Units second = utf16({0x0026, 0x0313, 0x2016});
  EXPECT_EQ(compare_strings(handle, first, second), 1);
  EXPECT_EQ(compare_strings(handle, second, first), -1);
  const Units s1 = terminated(first);
  const Units s2 = terminated(second);
  Key k1(4), k2(4);
  int32_t n1 = 0, n2 = 0;
  ASSERT_EQ(unisort_SortkeyConstruct(&handle, s1.data(), k1.data(), 4, &n1), UNIRC_OK);
  ASSERT_EQ(unisort_SortkeyConstruct(&handle, s2.data(), k2.data(), 4, &n2), UNIRC_OK);
  k1.resize(static_cast<size_t>(n1));
  k2.resize(static_cast<size_t>(n2));
  EXPECT_EQ(k1, (Key{3, 0x00000026, 0x00012016}));
  EXPECT_EQ(k2, k1);
  EXPECT_EQ(compare_keys(handle, k1, k2), 0);
}

}  // namespace
