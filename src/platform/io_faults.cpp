#include "platform/io_faults.h"

#include <atomic>
#include <csignal>
#include <cstdlib>

namespace tvu::platform {
namespace {

// Operations still to go until the armed fault (0: disarmed), and its kind.
constinit std::atomic<uint32_t> operations_to_fault{0};
constinit std::atomic<IoFault> armed_kind{IoFault::failure};

// Stops the process where it stands (POSIX: SIGSTOP, which a parent sees and answers with a
// kill); where no stop signal exists the process ends at once instead.
void halt_here() {
#ifdef SIGSTOP
  std::raise(SIGSTOP);
#else
  std::abort();
#endif
}

// Counts one operation; true when the armed fault falls on it and makes it fail.
bool fault_falls_here() {
  uint32_t left = operations_to_fault.load(std::memory_order_relaxed);
  while (left != 0) {
    if (operations_to_fault.compare_exchange_weak(left, left - 1, std::memory_order_acquire,
                                                  std::memory_order_relaxed)) {
      if (left != 1) return false;
      if (armed_kind.load(std::memory_order_relaxed) != IoFault::halt) return true;
      halt_here();
      return false;
    }
  }
  return false;
}

}  // namespace

void arm_io_fault(uint32_t k, IoFault kind) {
  armed_kind.store(kind, std::memory_order_relaxed);
  operations_to_fault.store(k, std::memory_order_release);
}

bool io_fault_pending() { return operations_to_fault.load(std::memory_order_relaxed) != 0; }

uint32_t io_transfer_allowed(uint32_t size) {
  if (!fault_falls_here()) return size;
  return armed_kind.load(std::memory_order_relaxed) == IoFault::short_transfer ? size / 2 : 0;
}

bool io_operation_allowed() { return !fault_falls_here(); }

}  // namespace tvu::platform
