#pragma once
// Runs a scenario in a newly started process, for behaviour that depends on the library's
// process-wide, one-way state (registration windows, cleanup).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#define SCENARIO_CHECK(condition)                                                   \
  do {                                                                              \
    if (!(condition)) {                                                             \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::_Exit(1);                                                                \
    }                                                                               \
  } while (0)

inline void run_in_fresh_process(void (*scenario)()) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        scenario();
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}
