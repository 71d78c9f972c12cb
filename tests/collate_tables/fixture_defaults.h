#pragma once
// Default pages for the writer's tests: page 00 holds A and B only, every other page is
// absent, so that each test shows what "from default" takes and where a page grows.
#include <cstdint>

#include "sort_source.h"

namespace collate_tables_test {

inline constexpr uint32_t fixture_page_00[] = {0x41, 0x42, 0x08610408, 0x08750408};

struct FixtureDefaults {
  const uint32_t* pages[256] = {fixture_page_00};
  operator tvu::ust_writer::DefaultPages() const { return pages; }
};

}  // namespace collate_tables_test
