// The family routines read their tables through the handle: a missing direction, a direction
// stored as bytes or a missing single-byte part is no table for them.
#include <gtest/gtest.h>

#include <vector>

#include "convert/conversion_table.h"
#include "convert/families/double_byte.h"
#include "convert/families/ebcdic_mixed.h"
#include "convert/families/gb18030.h"
#include "convert/registry.h"
#include "tablefiles/table_cache.h"

namespace {

using namespace tvu::convert;

// Gives the family converters a small hand-built table and checks when they accept it or report
// that there is none. The fixture hangs table_ on entry_, handle_for attaches that entry to a copy
// of a registered descriptor, and to_unicode runs the copy's conversion function. Changes to
// table_ reach handles already made, while changes to a handle stay in that copy.
class HandleTables : public testing::Test {
 protected:
  void SetUp() override {
    index_.assign(256, missing_page);
    table_.to_unicode_index = index_.data();
    table_.from_unicode_index = index_.data();
    table_.to_unicode_data = data_;
    table_.from_unicode_data = data_;
    table_.header.to_unicode_width = 2;
    table_.header.from_unicode_width = 2;
    entry_.payload = &table_;
  }
  Converter handle_for(int32_t charset_id) {
    const Converter* descriptor = nullptr;
    EXPECT_EQ(find_descriptor(charset_id, &descriptor), UNIRC_OK);
    Converter handle = *descriptor;
    handle.table_entry = &entry_;
    return handle;
  }
  // Converts "ab" to UTF-16 and reports the result, checking the empty terminated output.
  int32_t to_unicode(const Converter& handle) {
    const uint8_t input[] = {'a', 'b', 0};
    // Filled with ones so that a zero in the first unit proves the converter wrote the terminator.
    unichar output[4] = {1, 1, 1, 1};
    const uint8_t* stop = nullptr;
    int32_t count = 0;
    const int32_t result = handle.to_unicode(output, 4, input, &stop, &count, handle);
    if (result == UNIRC_CVT_NO_TABLE) {
      // The count includes the terminator, so an empty output counts as 1.
      EXPECT_EQ(count, 1);
      EXPECT_EQ(output[0], 0);
      EXPECT_EQ(stop, input);
    }
    return result;
  }

  std::vector<uint32_t> index_;
  uint16_t data_[4] = {};
  LoadedConversionTable table_{};
  tvu::tablefiles::CacheEntry entry_{};
};

TEST_F(HandleTables, ATableOfSixteenBitPagesIsRead) {
  // Shows that the unmodified fixture converts, so the refusals in the other tests come from the
  // one field each changes.
  EXPECT_EQ(to_unicode(handle_for(936)), UNIRC_OK);
  EXPECT_EQ(to_unicode(handle_for(930)), UNIRC_OK);
}

TEST_F(HandleTables, ByteWideOrMissingDirectionsAreNoTable) {
  table_.header.to_unicode_width = 1;
  for (int32_t id : {6, 7, 9, 11, 48, 300, 835, 930, 937})
    EXPECT_EQ(to_unicode(handle_for(id)), UNIRC_CVT_NO_TABLE) << id;
  // Restores the width so that the null data pointer alone causes the next refusal.
  table_.header.to_unicode_width = 2;
  table_.to_unicode_data = nullptr;
  EXPECT_EQ(to_unicode(handle_for(949)), UNIRC_CVT_NO_TABLE);
  Converter no_entry = handle_for(949);
  no_entry.table_entry = nullptr;
  EXPECT_EQ(to_unicode(no_entry), UNIRC_CVT_NO_TABLE);
}

TEST_F(HandleTables, AMixedHandleNeedsItsSingleBytePart) {
  Converter handle = handle_for(933);
  // The double-byte table stays attached and valid, so only the cleared single-byte pointer can
  // cause the refusal.
  handle.builtin_table_1 = nullptr;
  EXPECT_EQ(to_unicode(handle), UNIRC_CVT_NO_TABLE);
}

}  // namespace
