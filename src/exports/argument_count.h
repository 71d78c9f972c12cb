#pragma once
// Counts the parameters of an exported function, so that the export list's argument
// counts (which give the decorated names' byte counts) are checked against the prototypes.
#include "talvekuni.h"

namespace tvu::exports {
template <class R, class... Args>
constexpr int argument_count(R(TVU_CALL*)(Args...)) { return static_cast<int>(sizeof...(Args)); }
}  // namespace tvu::exports
