// Every allocation of a handle request can fail: the request then gives its code (or, for a
// table block, succeeds on its second try) and leaves nothing allocated.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "support/fresh_process.h"
#include "support/utf16_strings.h"
#include "talvekuni.h"

namespace {

int allocations = 0;
int fail_at = -1;  // the allocation that fails (counting from 0), -1 for none
std::set<void*>* live = nullptr;

void* TVU_CALL counting_allocate(uint32_t size) {
  if (allocations++ == fail_at) return nullptr;
  void* block = std::malloc(size);
  live->insert(block);
  return block;
}
void* TVU_CALL counting_reallocate(void* block, uint32_t size) {
  live->erase(block);
  void* moved = std::realloc(block, size);
  live->insert(moved);
  return moved;
}
void TVU_CALL counting_free(void* block) {
  if (block != nullptr) live->erase(block);
  std::free(block);
}

// Allocations of one request for `id`, all of which must fail cleanly.
void fail_each_allocation_of(int32_t id, const unichar* table_name) {
  i18nuni_Request request;
  i18nuni_RequestSetDefaults(&request);
  SCENARIO_CHECK(uniconv_CvtCacheClear() == UNIRC_OK);
  allocations = 0;
  fail_at = -1;
  uniconv_Handle* handle = nullptr;
  SCENARIO_CHECK(uniconv_HandleGetU(id, &request, nullptr, table_name, &handle) == UNIRC_OK);
  const int needed = allocations;
  SCENARIO_CHECK(uniconv_HandleFree(handle) == UNIRC_OK);
  SCENARIO_CHECK(uniconv_CvtCacheClear() == UNIRC_OK);
  SCENARIO_CHECK(live->empty());
  for (int k = 0; k < needed; ++k) {
    allocations = 0;
    fail_at = k;
    const int32_t result = uniconv_HandleGetU(id, &request, nullptr, table_name, &handle);
    // A table block is tried once more after the cache gives back what no handle uses.
    if (result == UNIRC_OK) {
      SCENARIO_CHECK(uniconv_HandleFree(handle) == UNIRC_OK);
      handle = nullptr;
    }
    SCENARIO_CHECK(result == UNIRC_OK || result == UNIRC_CVT_NO_MEMORY ||
                   result == UNIRC_NO_MEMORY);
    SCENARIO_CHECK(handle == nullptr);
    SCENARIO_CHECK(uniconv_CvtCacheClear() == UNIRC_OK);
    SCENARIO_CHECK(live->empty());
  }
  fail_at = -1;
}

TEST(AllocationFailure, EveryStepOfAHandleRequestFailsCleanly) {
  run_in_fresh_process([] {
    live = new std::set<void*>;
    unimem_RegisterCallbacks(counting_allocate, counting_reallocate, counting_free);
    fail_each_allocation_of(1252, nullptr);
    fail_each_allocation_of(932, nullptr);
    fail_each_allocation_of(0, nullptr);
    const char16_t name[] = u"cp1250";
    fail_each_allocation_of(-2, units(name));
    uniconv_Handle* handle = nullptr;
    allocations = 0;
    fail_at = 0;
    SCENARIO_CHECK(uniconv_HandleGetCustom(1, nullptr, nullptr, nullptr, 1, &handle) ==
                   UNIRC_CVT_NO_MEMORY);
    SCENARIO_CHECK(handle == nullptr && live->empty());
  });
}

}  // namespace
