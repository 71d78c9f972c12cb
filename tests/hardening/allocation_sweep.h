#pragma once
// The allocation-failure sweep. Each swept call is a named lambda that runs one
// representative use of a function that allocates, from start to end (a handle got, used and
// freed), and reports what it showed. The sweep runs it once untroubled, then for k = 1, 2,
// ... with the k-th allocation failing (alone, then with every later one) until the call
// runs without reaching allocation k, and each time checks that the call gave one of its
// failure codes (or, where it may overcome a failure, its untroubled outcome), that it holds
// no semaphore, that the same call succeeds right after with the untroubled outcome, that
// the caches then hold nothing in use, that every block and open file is given back, and
// that its files on disk are unchanged.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "talvekuni.h"

namespace allocation_sweep {

// What one run of a call showed.
struct Outcome {
  int32_t result = UNIRC_OK;  // the allocating step's code; UNIRC_OK when the call went through
  std::string observed;       // everything else: results, counts and output of the later steps
  std::string flaw;           // a promise the call saw broken (a failed get that left a handle)

  // Adds a value or a stretch of memory to what the call showed.
  void note(int64_t value);
  void note(const void* data, size_t bytes);
  bool operator==(const Outcome&) const = default;
};

// What a call may give when an allocation fails.
struct FailureCodes {
  std::vector<int32_t> codes;       // documented codes of a failed allocation
  std::vector<int32_t> persisting;  // further codes once a retry has failed too (when every
                                    // later allocation fails)
  bool overcomes;                   // a failure may be overcome (a loader's retry after a
                                    // cache clear, a slower path): the untroubled outcome
};

struct SweptCall {
  std::string name;
  FailureCodes failure;
  std::vector<std::string> files;  // files the call reads or writes
  std::function<Outcome()> run;
};

struct Figures {
  uint64_t calls = 0;
  uint64_t points = 0;  // allocation-failure points tried
  uint64_t leaks = 0;   // points after which a block or a file stayed open
  uint64_t faults = 0;  // every failed check, leaks included
};

// Registers the failing allocator and semaphores that tell which are held; first thing in a
// fresh process. False when the library was in use already.
bool install();

// Sweeps every call in turn, printing each fault found to stderr.
Figures sweep(const std::vector<SweptCall>& calls);

}  // namespace allocation_sweep
