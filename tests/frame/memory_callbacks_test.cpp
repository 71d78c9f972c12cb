/*
 * Checks when the library accepts the host's memory routines and that its blocks then go through
 * them. The host routines count their calls and pass them on to the C heap, so the counters tell
 * whose routines served a block. Each scenario runs in a fresh process because registration
 * depends on what that process did before.
 */
#include "frame/memory.h"
#include "support/fresh_process.h"
#include "talvekuni.h"

#include <cstdlib>

namespace {

// No test resets these; the scenarios rely on starting from zero.
int host_allocations = 0;
int host_reallocations = 0;
int host_frees = 0;

void* TVU_CALL host_allocate(uint32_t size) {
  ++host_allocations;
  return std::malloc(size);
}
void* TVU_CALL host_reallocate(void* block, uint32_t size) {
  ++host_reallocations;
  return std::realloc(block, size);
}
void TVU_CALL host_free(void* block) {
  ++host_frees;
  std::free(block);
}

// Ends the process at once if the library ever calls it, so a replaced routine cannot go
// unnoticed.
void* TVU_CALL other_allocate(uint32_t) { std::_Exit(2); }

TEST(MemoryCallbacks, AcceptedBeforeFirstAllocationAndUsedForEveryBlock) {
  run_in_fresh_process([] {
    unimem_RegisterCallbacks(host_allocate, host_reallocate, host_free);
    void* block = tvu::frame::allocate(8);
    block = tvu::frame::reallocate(block, 16);
    tvu::frame::release(block);
    SCENARIO_CHECK(host_allocations == 1 && host_reallocations == 1 && host_frees == 1);
    // A second registration is ignored: the first routines stay.
    unimem_RegisterCallbacks(other_allocate, host_reallocate, host_free);
    tvu::frame::release(tvu::frame::allocate(4));
    SCENARIO_CHECK(host_allocations == 2);
  });
}

TEST(MemoryCallbacks, RegistrationWithANullRoutineChangesNothing) {
  run_in_fresh_process([] {
    // Each call leaves out a different routine, and none may install the other two.
    unimem_RegisterCallbacks(host_allocate, nullptr, host_free);
    unimem_RegisterCallbacks(nullptr, host_reallocate, host_free);
    unimem_RegisterCallbacks(host_allocate, host_reallocate, nullptr);
    tvu::frame::release(tvu::frame::allocate(8));
    SCENARIO_CHECK(host_allocations == 0 && host_frees == 0);
  });
}

TEST(MemoryCallbacks, OnlyAllocationClosesTheWindow) {
  run_in_fresh_process([] {
    // Reallocating and freeing before anything was allocated leave the window open.
    tvu::frame::release(nullptr);
    // Reallocating null yields a block, yet does not count as the first allocation. The block is
    // released before the registration, so no block passes between two sets of routines.
    tvu::frame::release(tvu::frame::reallocate(nullptr, 8));
    unimem_RegisterCallbacks(host_allocate, host_reallocate, host_free);
    tvu::frame::release(tvu::frame::allocate(8));
    SCENARIO_CHECK(host_allocations == 1 && host_frees == 1);
  });
  // The counterpart: one allocation refuses later routines, even though its block was already
  // released.
  run_in_fresh_process([] {
    tvu::frame::release(tvu::frame::allocate(8));
    unimem_RegisterCallbacks(host_allocate, host_reallocate, host_free);
    tvu::frame::release(tvu::frame::allocate(8));
    SCENARIO_CHECK(host_allocations == 0 && host_frees == 0);
  });
}

}  // namespace
