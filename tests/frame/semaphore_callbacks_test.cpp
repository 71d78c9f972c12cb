#include "frame/semaphores.h"
#include "support/fresh_process.h"
#include "talvekuni.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace {

using tvu::frame::Semaphore;

// A log of the host routines' calls, e.g. "c1 c2 c3 c4 l3 u3 d1 d2 d3 d4".
std::string calls;
int next_value = 0;
int failing_create = 0;  // the create call that fails (1-based), 0 for none
int lock_answer = 1;
std::function<void()> while_making_the_first;  // runs inside the first create call

int32_t TVU_CALL create(int32_t* word) {
  ++next_value;
  if (next_value == 1 && while_making_the_first) while_making_the_first();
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

// A lock taken while the host's semaphores are being made is a use before registration: it
// runs on the library's own lock, the registration fails and destroys what it made, and the
// holder gives back the lock it took, not one of the host's.
TEST(SemaphoreCallbacks, ALockDuringRegistrationComesFirst) {
  run_in_fresh_process([] {
    std::atomic<int> stage{0};
    std::thread holder;
    while_making_the_first = [&] {
      holder = std::thread([&] {
        SCENARIO_CHECK(tvu::frame::lock(Semaphore::conversion_cache) == 1);
        stage = 1;
        while (stage != 2) std::this_thread::yield();
        tvu::frame::unlock(Semaphore::conversion_cache);
      });
      while (stage != 1) std::this_thread::yield();
    };
    SCENARIO_CHECK(register_all() == 0);
    stage = 2;
    holder.join();
    SCENARIO_CHECK(calls == "c1 c2 c3 c4 d1 d2 d3 d4 ");
    // The holder's unlock gave the library's lock back, and registration stays refused.
    SCENARIO_CHECK(tvu::frame::lock(Semaphore::conversion_cache) == 1);
    tvu::frame::unlock(Semaphore::conversion_cache);
    SCENARIO_CHECK(register_all() == 0);
    SCENARIO_CHECK(calls == "c1 c2 c3 c4 d1 d2 d3 d4 ");
  });
}

TEST(SemaphoreCallbacks, ASecondRegistrationDuringTheFirstIsRefused) {
  run_in_fresh_process([] {
    int32_t second = -1;
    while_making_the_first = [&] { std::thread([&] { second = register_all(); }).join(); };
    SCENARIO_CHECK(register_all() == 1);
    SCENARIO_CHECK(second == 0);
    SCENARIO_CHECK(calls == "c1 c2 c3 c4 ");
  });
}

}  // namespace
