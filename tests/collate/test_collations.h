#pragma once
// Collation handles for the tests, and the elements of a string read one by one.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "collate/builtin_collations.h"
#include "collate/collation_handle_support.h"
#include "collate/element_cursor.h"
#include "collate/element_reader.h"
#include "support/utf16_strings.h"

// The handle that unisort_HandleGetById gives for a built-in collation id, copied (it points
// at static data only), with further option bits set.
inline unisort_Handle collation(int32_t id, uint32_t extra_options = 0) {
  collation_test::Handle got;
  EXPECT_EQ(collation_test::get(got, id), UNIRC_OK) << id;
  EXPECT_EQ(got->built_in, 1) << id;
  unisort_Handle handle = *got.handle;
  handle.options |= extra_options;
  return handle;
}

// The ids of every row of the built-in collation table with this built-in word: 1 for the
// collations that need no file, 0 for those that read a sort table.
inline std::vector<int32_t> collation_ids(int32_t built_in) {
  std::vector<int32_t> ids;
  for (int32_t id = 0; id < 300; ++id) {
    const tvu::collate::CollationRow* row = tvu::collate::find_collation_row(id);
    if (row != nullptr && row->id == id && row->built_in == built_in) ids.push_back(id);
  }
  return ids;
}

// The ids of every complete built-in collation.
inline std::vector<int32_t> builtin_ids() { return collation_ids(1); }

// The units of a string in hexadecimal, for failure messages.
inline std::string hex(const Units& text) {
  std::string out;
  char buffer[8];
  for (unichar u : text) {
    std::snprintf(buffer, sizeof buffer, "%04X ", u);
    out += buffer;
  }
  return out;
}

struct Element {
  uint32_t units;
  std::vector<tvu::collate::Weight> weights;
  bool operator==(const Element&) const = default;
};

// The elements of a string as the full reader gives them, ignorable ones included.
inline std::vector<Element> read_elements(const unisort_Handle& handle, const Units& text) {
  std::vector<Element> elements;
  const unichar* end = text.data() + text.size();
  for (const unichar* p = text.data(); p != end;) {
    tvu::collate::Weight weights[tvu::collate::element_weights_most];
    uint32_t count = 0;
    const uint32_t units = tvu::collate::read_element(handle, p, end, weights, &count);
    elements.push_back({units, {weights, weights + count}});
    p += units;
  }
  return elements;
}

// The elements of a string as sort keys and comparison take them: through the cursor with
// its fast path.
inline std::vector<Element> cursor_elements(const unisort_Handle& handle, const Units& text) {
  std::vector<Element> elements;
  tvu::collate::ElementCursor cursor(handle, text.data(), text.data() + text.size());
  while (!cursor.at_end()) {
    const unichar* at = cursor.position();
    tvu::collate::Weight weights[tvu::collate::element_weights_most];
    const uint32_t count = cursor.read(weights);
    elements.push_back({static_cast<uint32_t>(cursor.position() - at), {weights, weights + count}});
  }
  return elements;
}

// The full reader, the counting reader and the cursor agree on every element of the text, at
// every unit it starts at.
inline void expect_readers_agree(const unisort_Handle& handle, const Units& text) {
  const unichar* end = text.data() + text.size();
  for (const unichar* p = text.data(); p != end; ++p) {
    tvu::collate::Weight weights[tvu::collate::element_weights_most];
    uint32_t count = 0;
    const uint32_t units = tvu::collate::read_element(handle, p, end, weights, &count);
    uint32_t counted = 0;
    EXPECT_EQ(tvu::collate::count_element(handle, p, end, &counted), units)
        << handle.collation_id << ": " << hex(text);
    EXPECT_EQ(counted, count) << handle.collation_id << ": " << hex(text);
  }
  EXPECT_EQ(cursor_elements(handle, text), read_elements(handle, text))
      << handle.collation_id << ": " << hex(text);
}
