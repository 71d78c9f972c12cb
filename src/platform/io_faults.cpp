#include "platform/io_faults.h"

#include <atomic>

namespace tvu::platform {
namespace {

// Operations still to go until the armed fault (0: disarmed), and its kind.
constinit std::atomic<uint32_t> operations_to_fault{0};
constinit std::atomic<IoFault> armed_kind{IoFault::failure};

// Counts one operation; true when the armed fault falls on it.
bool fault_falls_here() {
  uint32_t left = operations_to_fault.load(std::memory_order_relaxed);
  while (left != 0) {
    if (operations_to_fault.compare_exchange_weak(left, left - 1, std::memory_order_acquire,
                                                  std::memory_order_relaxed))
      return left == 1;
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
