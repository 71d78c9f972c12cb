#pragma once
#include <cstdint>

// A test hook that makes one chosen file operation fail, so that tests can show every caller
// of the file services returning its failure code and leaking nothing. It is part of every
// build (the shared library and the internal archive are made of the same objects); while it
// is disarmed a file operation pays one relaxed atomic load for it. Only code linked with the
// internal archive can arm it: the shared library exports nothing but its export list, so in
// the shipped library the hook stays disarmed.
namespace tvu::platform {

enum class IoFault {
  failure,         // the operation fails outright (a transfer moves nothing)
  short_transfer,  // a transfer moves fewer bytes than asked (half, rounded down)
  halt,            // the process stops itself just before the operation, for a test to kill
                   // it there as if it had crashed; resumed, the operation goes on untroubled
};

// Arms the hook: the k-th file operation from now fails in the way `kind` says (k = 1: the
// next one); k = 0 disarms. Every file service counts, whatever its file.
void arm_io_fault(uint32_t k, IoFault kind);
// True while the armed fault has not yet fallen on an operation.
bool io_fault_pending();

// For the file services, one call per operation. The bytes that a transfer of `size` bytes
// may move now: `size`, or fewer when the armed fault falls on it.
uint32_t io_transfer_allowed(uint32_t size);
// For operations that move no bytes (an open): false when the armed fault falls on it.
bool io_operation_allowed();

}  // namespace tvu::platform
