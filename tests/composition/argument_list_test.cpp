// The i18nargs functions: the tag, the count, adding, reading, deleting and replacing
// arguments, and lists that are refused without being changed.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "composition/composition_support.h"

namespace {

// The record callers lay out: tag, last index, then nine argument words as wide as a pointer.
static_assert(offsetof(i18nargs_List, tag) == 0);
static_assert(offsetof(i18nargs_List, last_index) == 4);
static_assert(offsetof(i18nargs_List, argument) == 8);
static_assert(sizeof(i18nargs_List) == 8 + 9 * sizeof(uintptr_t));

// Distinct non-zero words; the list never reads what they point to.
uintptr_t value(int n) { return 0x1000u + static_cast<uintptr_t>(n); }

// A list of `count` arguments value(1) .. value(count), made through the exports.
i18nargs_List list_of(int count) {
  i18nargs_List list;
  std::memset(&list, 0xA5, sizeof list);
  EXPECT_EQ(i18nargs_init(&list), 1);
  for (int n = 1; n <= count; ++n) EXPECT_EQ(i18nargs_add_arg(&list, value(n)), n);
  return list;
}

void expect_arguments(const i18nargs_List& list, const std::vector<int>& numbers) {
  ASSERT_EQ(i18nargs_arg_count(&list), static_cast<int32_t>(numbers.size()));
  int32_t n = 1;
  for (int number : numbers) EXPECT_EQ(i18nargs_get_arg(&list, n++), value(number)) << n;
}

TEST(ArgumentList, InitSetsTheTagAndAnEmptyList) {
  EXPECT_EQ(i18nargs_init(nullptr), 0);
  const i18nargs_List list = list_of(0);
  EXPECT_EQ(list.tag, I18NARGS_TAG);
  EXPECT_EQ(list.last_index, -1);
  EXPECT_EQ(i18nargs_arg_count(&list), 0);
  EXPECT_EQ(i18nargs_get_arg(&list, 1), 0u);
}

TEST(ArgumentList, AddsUpToNine) {
  i18nargs_List list = list_of(9);
  expect_arguments(list, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  EXPECT_EQ(list.last_index, 8);
  EXPECT_EQ(i18nargs_add_arg(&list, value(10)), 0);
  expect_arguments(list, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  i18nargs_List short_list = list_of(2);
  EXPECT_EQ(i18nargs_add_arg(&short_list, 0), 0);
  expect_arguments(short_list, {1, 2});
}

TEST(ArgumentList, GetsOnlyNumbersOneToTheCount) {
  const i18nargs_List list = list_of(3);
  for (const int32_t n : {-2147483647 - 1, -1, 0, 4, 9, 10, 2147483647})
    EXPECT_EQ(i18nargs_get_arg(&list, n), 0u) << n;
  EXPECT_EQ(i18nargs_get_arg(nullptr, 1), 0u);
}

TEST(ArgumentList, DeleteMovesTheLaterArgumentsDown) {
  const struct {
    int count;
    int32_t n;
    int32_t result;
    std::vector<int> left;
  } rows[] = {
      {3, 1, 1, {2, 3}},          {3, 2, 2, {1, 3}},      {3, 3, 3, {1, 2}},
      {1, 1, 1, {}},              {9, 5, 5, {1, 2, 3, 4, 6, 7, 8, 9}},
      {3, 0, 0, {1, 2, 3}},       {3, 4, 0, {1, 2, 3}},   {3, -1, 0, {1, 2, 3}},
      {0, 1, 0, {}},
  };
  for (const auto& row : rows) {
    i18nargs_List list = list_of(row.count);
    EXPECT_EQ(i18nargs_delete_arg(&list, row.n), row.result) << row.count << " " << row.n;
    expect_arguments(list, row.left);
  }
  // A deleted list takes new arguments after those that stayed.
  i18nargs_List list = list_of(3);
  i18nargs_delete_arg(&list, 1);
  EXPECT_EQ(i18nargs_add_arg(&list, value(4)), 3);
  expect_arguments(list, {2, 3, 4});
}

TEST(ArgumentList, ReplaceStoresANonZeroValueInPlace) {
  const struct {
    int32_t n;
    uintptr_t stored;
    int32_t result;
    std::vector<int> after;
  } rows[] = {
      {1, value(7), 1, {7, 2, 3}}, {3, value(7), 3, {1, 2, 7}}, {2, 0, 0, {1, 2, 3}},
      {0, value(7), 0, {1, 2, 3}}, {4, value(7), 0, {1, 2, 3}}, {-3, value(7), 0, {1, 2, 3}},
  };
  for (const auto& row : rows) {
    i18nargs_List list = list_of(3);
    EXPECT_EQ(i18nargs_replace_arg(&list, row.n, row.stored), row.result) << row.n;
    expect_arguments(list, row.after);
  }
}

// Every function but init gives 0 for a list it cannot trust and leaves the record as it was:
// a null list, one without the tag, and tagged records whose last index reaches outside them.
TEST(ArgumentList, RefusedListsStayAsTheyWere) {
  const struct {
    const char* what;
    uint32_t tag;
    int32_t last_index;
  } records[] = {
      {"no tag", 0xBEEFBEEEu, 2}, {"zero tag", 0, 2},           {"index 9", I18NARGS_TAG, 9},
      {"index 100", I18NARGS_TAG, 100}, {"index -2", I18NARGS_TAG, -2},
  };
  for (const auto& record : records) {
    i18nargs_List list = list_of(3);
    list.tag = record.tag;
    list.last_index = record.last_index;
    const i18nargs_List before = list;
    EXPECT_EQ(i18nargs_add_arg(&list, value(4)), 0) << record.what;
    EXPECT_EQ(i18nargs_arg_count(&list), 0) << record.what;
    EXPECT_EQ(i18nargs_get_arg(&list, 1), 0u) << record.what;
    EXPECT_EQ(i18nargs_delete_arg(&list, 1), 0) << record.what;
    EXPECT_EQ(i18nargs_replace_arg(&list, 1, value(5)), 0) << record.what;
    i18nargs_list_args(&list);
    EXPECT_EQ(std::memcmp(&list, &before, sizeof list), 0) << record.what;
  }
  EXPECT_EQ(i18nargs_add_arg(nullptr, value(1)), 0);
  EXPECT_EQ(i18nargs_arg_count(nullptr), 0);
  EXPECT_EQ(i18nargs_delete_arg(nullptr, 1), 0);
  EXPECT_EQ(i18nargs_replace_arg(nullptr, 1, value(1)), 0);
  i18nargs_list_args(nullptr);
}

TEST(ArgumentList, ListArgsChangesNothing) {
  i18nargs_List list = list_of(4);
  const i18nargs_List before = list;
  i18nargs_list_args(&list);
  EXPECT_EQ(std::memcmp(&list, &before, sizeof list), 0);
}

}  // namespace
