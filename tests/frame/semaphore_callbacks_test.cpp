#include "frame/semaphores.h"
#include "support/fresh_process.h"
#include "talvekuni.h"

#include <string>

namespace {

using tvu::frame::Semaphore;

// A log of the host routines' calls, e.g. "c1 c2 c3 c4 l3 u3 d1 d2 d3 d4".
std::string calls;
int next_value = 0;
int failing_create = 0;  // the create call that fails (1-based), 0 for none
int lock_answer = 1;

int32_t TVU_CALL create(int32_t* word) {
  ++next_value;
  calls += "c" + std::to_string(next_value) + " ";
  if (next_value == failing_create) return 0;
  *word = next_value;
  return 1;
}
int32_t TVU_CALL destroy(int32_t value) {
  calls += "d" + std::to_string(value) + " ";
  return 1;
}
int32_t TVU_CALL lock(int32_t value) {
  calls += "l" + std::to_string(value) + " ";
  return lock_answer;
}
int32_t TVU_CALL fourth(int32_t) {
  calls += "FOURTH ";
  return 1;
}
int32_t TVU_CALL unlock(int32_t value) {
  calls += "u" + std::to_string(value) + " ";
  return 1;
}

int32_t register_all() { return unisem_RegisterCallbacks(create, destroy, lock, fourth, unlock); }

TEST(SemaphoreCallbacks, FourSemaphoresMadeInOrderAndUsedByLock) {
  run_in_fresh_process([] {
    SCENARIO_CHECK(register_all() == 1);
    SCENARIO_CHECK(tvu::frame::lock(Semaphore::message_file) == 1);
    tvu::frame::unlock(Semaphore::message_file);
    lock_answer = 0;
    SCENARIO_CHECK(tvu::frame::lock(Semaphore::sort_table_cache) == 0);
    SCENARIO_CHECK(calls == "c1 c2 c3 c4 l3 u3 l4 ");
    SCENARIO_CHECK(register_all() == 0);  // already registered
  });
}

TEST(SemaphoreCallbacks, CleanupDestroysAllAndEveryLaterLockFails) {
  run_in_fresh_process([] {
    SCENARIO_CHECK(register_all() == 1);
    unisem_Cleanup();
    SCENARIO_CHECK(calls == "c1 c2 c3 c4 d1 d2 d3 d4 ");
    SCENARIO_CHECK(tvu::frame::lock(Semaphore::conversion_cache) == 0);
    tvu::frame::unlock(Semaphore::conversion_cache);
    unisem_Cleanup();  // a second cleanup does nothing
    SCENARIO_CHECK(calls == "c1 c2 c3 c4 d1 d2 d3 d4 ");
    SCENARIO_CHECK(register_all() == 0);
  });
}

TEST(SemaphoreCallbacks, FailedCreateUnwindsAndLibraryRunsWithoutLocks) {
  run_in_fresh_process([] {
    failing_create = 3;
    SCENARIO_CHECK(register_all() == 0);
    SCENARIO_CHECK(calls == "c1 c2 c3 d1 d2 ");
    SCENARIO_CHECK(tvu::frame::lock(Semaphore::conversion_cache) == 1);
    tvu::frame::unlock(Semaphore::conversion_cache);
    SCENARIO_CHECK(calls == "c1 c2 c3 d1 d2 ");
    // That lock ran unlocked, so registration is now refused for good.
    failing_create = 0;
    SCENARIO_CHECK(register_all() == 0);
  });
  run_in_fresh_process([] {
    failing_create = 1;
    SCENARIO_CHECK(register_all() == 0);
    SCENARIO_CHECK(calls == "c1 ");
    failing_create = 0;
    SCENARIO_CHECK(register_all() == 1);  // nothing was locked meanwhile: may try again
  });
}

TEST(SemaphoreCallbacks, RefusedAfterUnlockedUseOrWithANullRoutine) {
  run_in_fresh_process([] {
    SCENARIO_CHECK(unisem_RegisterCallbacks(create, destroy, lock, nullptr, unlock) == 0);
    SCENARIO_CHECK(calls.empty());
    tvu::frame::unlock(Semaphore::message_cache);
    SCENARIO_CHECK(register_all() == 0);
    unisem_Cleanup();  // never registered: nothing to destroy
    SCENARIO_CHECK(calls.empty());
    SCENARIO_CHECK(tvu::frame::lock(Semaphore::message_cache) == 1);
  });
}

}  // namespace
