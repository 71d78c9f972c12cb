#include "hardening/allocation_sweep.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "support/failing_allocator.h"

namespace allocation_sweep {

void Outcome::note(int64_t value) { note(&value, sizeof value); }

void Outcome::note(const void* data, size_t bytes) {
  observed.append(static_cast<const char*>(data), bytes);
}

namespace {

namespace fs = std::filesystem;
using failing_allocator::Failure;

// Releases everything the caches hold that no handle uses; false when something stayed in
// use (a reference the call should have given back) or a cache could not be cleared.
bool clear_caches() {
  const int32_t conversion = uniconv_CvtCacheClear();
  const int32_t sort = unisort_SrtCacheClear();
  const int32_t message = i18nuni_MsgCacheClear();
  return conversion == UNIRC_OK && sort == UNIRC_OK && message == UNIRC_OK;
}

// Open file descriptors of the process, on Windows its handles (none counted where the system
// cannot tell).
uint64_t open_files() {
#ifdef _WIN32
  DWORD handles = 0;
  return GetProcessHandleCount(GetCurrentProcess(), &handles) ? handles : 0;
#else
  std::error_code error;
  fs::directory_iterator entries("/proc/self/fd", error);
  if (error) return 0;
  return static_cast<uint64_t>(std::distance(entries, fs::directory_iterator{}));
#endif
}

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Semaphores that only count: which of the library's four are held, and every misuse (a
// semaphore taken while held, which a real lock would deadlock on, or given back unheld).
struct HeldSemaphores {
  int32_t depth[4] = {};
  uint64_t misuses = 0;
};
HeldSemaphores held;

int32_t TVU_CALL create_semaphore(int32_t* word) {
  static int32_t next = 0;
  *word = next++;
  return 1;
}
int32_t TVU_CALL destroy_semaphore(int32_t) { return 1; }
int32_t TVU_CALL lock_semaphore(int32_t word) {
  if (held.depth[word]++ != 0) ++held.misuses;
  return 1;
}
int32_t TVU_CALL unused_semaphore_routine(int32_t) { return 1; }
int32_t TVU_CALL unlock_semaphore(int32_t word) {
  if (held.depth[word]-- != 1) ++held.misuses;
  return 1;
}

bool any_semaphore_held() {
  for (int32_t depth : held.depth)
    if (depth != 0) return true;
  return false;
}

bool is_one_of(int32_t code, const std::vector<int32_t>& codes) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

const char* mode_name(Failure mode) {
  return mode == Failure::once ? "alone" : "from then on";
}

// The state a call must leave behind: the blocks and open files before it, its files as they
// were.
struct Baseline {
  uint64_t blocks;
  uint64_t files_open;
  uint64_t foreign_releases;
  uint64_t semaphore_misuses;
  std::vector<std::string> file_contents;
};

class Sweeper {
 public:
  Sweeper(const SweptCall& call, Figures& figures) : call_(call), figures_(figures) {}

  void run() {
    ++figures_.calls;
    where_ = "before the call";
    if (!clear_caches()) fault("the caches hold something in use before the call");
    baseline_ = take_baseline();
    failing_allocator::disarm();
    untroubled_ = call_.run();
    const uint64_t needed = failing_allocator::allocations();
    where_ = "untroubled";
    if (!untroubled_.flaw.empty()) fault(untroubled_.flaw);
    if (untroubled_.result != UNIRC_OK) fault("gives " + std::to_string(untroubled_.result));
    if (needed == 0) fault("allocates nothing: no row for the sweep");
    check_settled();
    for (Failure mode : {Failure::once, Failure::from_then_on}) {
      uint64_t k = 1;
      while (fail_at(k, mode)) ++k;
    }
  }

 private:
  // One failure point; false when the call ran without reaching allocation k.
  bool fail_at(uint64_t k, Failure mode) {
    where_ = "allocation " + std::to_string(k) + " failing " + mode_name(mode);
    failing_allocator::arm(k, mode);
    const Outcome failed = call_.run();
    const bool reached = failing_allocator::allocations() >= k;
    failing_allocator::disarm();
    if (!failed.flaw.empty()) fault(failed.flaw);
    if (!reached) {
      if (!(failed == untroubled_)) fault("differs from the untroubled run");
      return false;
    }
    ++figures_.points;
    const FailureCodes& expected = call_.failure;
    if (failed.result == UNIRC_OK) {
      if (!expected.overcomes) fault("succeeds although an allocation failed");
      else if (!(failed == untroubled_)) fault("overcomes the failure but shows something else");
    } else if (!is_one_of(failed.result, expected.codes) &&
               !(mode == Failure::from_then_on && is_one_of(failed.result, expected.persisting))) {
      fault("gives " + std::to_string(failed.result) + ", no failure code of the call");
    }
    // Whatever the failed call left behind, the next one must see a working library.
    if (!(call_.run() == untroubled_))
      fault("the call right after differs from the untroubled run");
    check_settled();
    return true;
  }

  Baseline take_baseline() const {
    Baseline b{failing_allocator::live_blocks(), open_files(),
               failing_allocator::foreign_releases(), held.misuses, {}};
    for (const std::string& path : call_.files) b.file_contents.push_back(contents(path));
    return b;
  }

  // After the caches are cleared, the blocks and files of the baseline, nothing more.
  void check_settled() {
    if (any_semaphore_held()) fault("a semaphore stayed held");
    if (!clear_caches()) fault("a cache entry is still in use after the call");
    const Baseline now = take_baseline();
    if (now.blocks != baseline_.blocks || now.files_open != baseline_.files_open) {
      ++figures_.leaks;
      fault(std::to_string(now.blocks) + " blocks and " + std::to_string(now.files_open) +
            " files open, against " + std::to_string(baseline_.blocks) + " and " +
            std::to_string(baseline_.files_open));
    }
    if (now.foreign_releases != baseline_.foreign_releases)
      fault("frees a block twice or frees one it never got");
    if (now.semaphore_misuses != baseline_.semaphore_misuses)
      fault("takes a semaphore it holds or gives back one it does not");
    for (size_t i = 0; i < call_.files.size(); ++i)
      if (now.file_contents[i] != baseline_.file_contents[i]) fault(call_.files[i] + " changed");
    baseline_ = now;  // one fault is reported once, not at every later point
  }

  void fault(const std::string& what) {
    ++figures_.faults;
    std::fprintf(stderr, "allocation sweep: %s, %s: %s\n", call_.name.c_str(), where_.c_str(),
                 what.c_str());
  }

  const SweptCall& call_;
  Figures& figures_;
  Baseline baseline_{};
  Outcome untroubled_;
  std::string where_;
};

}  // namespace

bool install() {
  failing_allocator::install();
  return unisem_RegisterCallbacks(create_semaphore, destroy_semaphore, lock_semaphore,
                                  unused_semaphore_routine, unlock_semaphore) == 1;
}

Figures sweep(const std::vector<SweptCall>& calls) {
  Figures figures;
  for (const SweptCall& call : calls) Sweeper(call, figures).run();
  return figures;
}

}  // namespace allocation_sweep
