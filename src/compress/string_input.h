#pragma once
// The string functions take a null string for the empty one.
namespace tvu::compress {

template <class Unit>
const Unit* or_empty(const Unit* s) {
  static constexpr Unit empty[1] = {};
  return s != nullptr ? s : empty;
}

}  // namespace tvu::compress
