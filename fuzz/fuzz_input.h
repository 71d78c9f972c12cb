#pragma once
// What every fuzz target shares: slicing the fuzzer's bytes into small choices (sizes, forms,
// cut points) and text, output buffers with canaries behind them, and the check that stops
// the run with a message when a property fails.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "talvekuni.h"

namespace fuzz {

// What the target is working on, printed with a failed check (a converter's label, a form).
inline const char* context = "";

}  // namespace fuzz

// A failed property is a crash for libFuzzer, which keeps the input that caused it.
#define FUZZ_CHECK(condition)                                                               \
  do {                                                                                      \
    if (!(condition)) {                                                                     \
      std::fprintf(stderr, "%s:%d: check failed: %s [%s]\n", __FILE__, __LINE__, #condition, \
                   fuzz::context);                                                          \
      std::abort();                                                                         \
    }                                                                                       \
  } while (0)

namespace fuzz {

// Reads choices from the front of the input; once it is used up every choice is 0.
class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : at_(data), end_(data + size) {}

  uint8_t byte() { return at_ != end_ ? *at_++ : 0; }
  bool flag() { return (byte() & 1) != 0; }
  // A number in 0..count-1 (count at most 256).
  uint32_t pick(uint32_t count) { return count != 0 ? byte() % count : 0; }
  // An output size: mostly 1..small, so that the output-full paths run; sometimes `roomy`.
  int32_t output_size(int32_t small, int32_t roomy) {
    const uint8_t b = byte();
    return b >= 0xE0 ? roomy : 1 + b % small;
  }

  size_t remaining() const { return static_cast<size_t>(end_ - at_); }
  // The rest of the input as units of `Unit` (little-endian; a trailing part unit is
  // dropped), without a terminator.
  template <class Unit>
  std::vector<Unit> rest() {
    std::vector<Unit> units(remaining() / sizeof(Unit));
    if (!units.empty()) std::memcpy(units.data(), at_, units.size() * sizeof(Unit));
    at_ = end_;
    return units;
  }

 private:
  const uint8_t* at_;
  const uint8_t* end_;
};

// A copy of `text` up to its first 0, with the terminator, in an allocation of exactly that
// size so that the sanitizer sees a read past the terminator.
template <class Unit>
std::vector<Unit> terminated(const std::vector<Unit>& text, size_t from = 0,
                             size_t to = SIZE_MAX) {
  std::vector<Unit> copy;
  for (size_t i = from; i < text.size() && i < to && text[i] != 0; ++i) copy.push_back(text[i]);
  copy.push_back(0);
  copy.shrink_to_fit();
  return copy;
}

// The length of a terminated text.
template <class Unit>
size_t length_of(const Unit* text) {
  size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

// Writes `bytes` as the whole file at `path`: the table a loader target reads.
inline void write_file(const std::string& path, const std::vector<char>& bytes) {
  FILE* out = std::fopen(path.c_str(), "wb");
  FUZZ_CHECK(out != nullptr);
  FUZZ_CHECK(std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size());
  FUZZ_CHECK(std::fclose(out) == 0);
}

// An output of `size` elements (at least one is allocated), followed by canaries that no
// call may overwrite.
template <class Unit>
class GuardedOutput {
 public:
  static constexpr size_t canaries = 8;
  static constexpr Unit canary = static_cast<Unit>(0xA5A5A5A5u);

  explicit GuardedOutput(int32_t size)
      : size_(size > 0 ? static_cast<size_t>(size) : 0), units_(size_ + canaries, canary) {}

  Unit* data() { return units_.data(); }
  const Unit* data() const { return units_.data(); }
  int32_t size() const { return static_cast<int32_t>(size_); }
  bool intact() const {
    for (size_t i = size_; i < units_.size(); ++i)
      if (units_[i] != canary) return false;
    return true;
  }
  // The written elements before the terminator, for a count that includes it.
  std::vector<Unit> written(int32_t count) const {
    return std::vector<Unit>(units_.begin(), units_.begin() + (count > 0 ? count - 1 : 0));
  }

 private:
  size_t size_;
  std::vector<Unit> units_;
};

}  // namespace fuzz
