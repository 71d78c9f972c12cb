#pragma once
// A host allocator for allocation-failure tests. Registered with unimem_RegisterCallbacks
// (before the library's first allocation, so in a fresh process), it counts every allocation
// and reallocation, fails the one chosen by arm() (alone, or with every one after it), and
// keeps the set of blocks it gave out, so that a test sees every block the library holds and
// every block it frees twice or never got.
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <unordered_set>

#include "talvekuni.h"

namespace failing_allocator {

enum class Failure {
  once,          // only the chosen allocation fails
  from_then_on,  // the chosen allocation and every later one fail
};

namespace detail {

struct State {
  std::mutex mutex;
  uint64_t allocations = 0;  // since the last arm() or disarm()
  uint64_t fail_at = 0;      // the allocation that fails, counting from 1; 0 for none
  Failure mode = Failure::once;
  std::unordered_set<void*> live;
  uint64_t foreign_releases = 0;  // frees and moves of blocks this allocator did not give out
  uint32_t largest_request = 0;   // the largest size asked since the last arm() or disarm()
};

inline State& state() {
  static State instance;
  return instance;
}

// Counts one allocation; true when it is to fail.
inline bool next_fails(State& s, uint32_t size) {
  if (size > s.largest_request) s.largest_request = size;
  const uint64_t number = ++s.allocations;
  if (s.fail_at == 0 || number < s.fail_at) return false;
  return number == s.fail_at || s.mode == Failure::from_then_on;
}

// Forgets a block being freed or moved; counts it when it was never given out.
inline void forget(State& s, void* block) {
  if (block != nullptr && s.live.erase(block) == 0) ++s.foreign_releases;
}

inline void* TVU_CALL allocate(uint32_t size) {
  State& s = state();
  const std::lock_guard<std::mutex> lock(s.mutex);
  if (next_fails(s, size)) return nullptr;
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block != nullptr) s.live.insert(block);
  return block;
}

// A failed reallocation leaves the block as it was, still live.
inline void* TVU_CALL reallocate(void* block, uint32_t size) {
  State& s = state();
  const std::lock_guard<std::mutex> lock(s.mutex);
  if (next_fails(s, size)) return nullptr;
  // Forgotten before the move, and given back if the heap itself refuses.
  forget(s, block);
  void* moved = std::realloc(block, size == 0 ? 1 : size);
  if (moved == nullptr) {
    if (block != nullptr) s.live.insert(block);
    return nullptr;
  }
  s.live.insert(moved);
  return moved;
}

inline void TVU_CALL release(void* block) {
  State& s = state();
  const std::lock_guard<std::mutex> lock(s.mutex);
  forget(s, block);
  std::free(block);
}

}  // namespace detail

// Registers the allocator with the library; call it before anything else in the process.
inline void install() {
  unimem_RegisterCallbacks(detail::allocate, detail::reallocate, detail::release);
}

// Counts from 0 again and fails allocation number `k` (from 1) in the given mode.
inline void arm(uint64_t k, Failure mode = Failure::once) {
  detail::State& s = detail::state();
  const std::lock_guard<std::mutex> lock(s.mutex);
  s.allocations = 0;
  s.largest_request = 0;
  s.fail_at = k;
  s.mode = mode;
}

// Counts from 0 again and lets every allocation succeed.
inline void disarm() { arm(0); }

// Allocations and reallocations tried since the last arm() or disarm().
inline uint64_t allocations() {
  detail::State& s = detail::state();
  const std::lock_guard<std::mutex> lock(s.mutex);
  return s.allocations;
}

// The largest size asked of an allocation or reallocation since the last arm() or disarm().
inline uint32_t largest_request() {
  detail::State& s = detail::state();
  const std::lock_guard<std::mutex> lock(s.mutex);
  return s.largest_request;
}

// Blocks given out and not yet freed.
inline uint64_t live_blocks() {
  detail::State& s = detail::state();
  const std::lock_guard<std::mutex> lock(s.mutex);
  return s.live.size();
}

// Frees of blocks that were not live (freed twice, or never given out) since the start.
inline uint64_t foreign_releases() {
  detail::State& s = detail::state();
  const std::lock_guard<std::mutex> lock(s.mutex);
  return s.foreign_releases;
}

}  // namespace failing_allocator
