#pragma once
// A progress bar on the standard error for long inputs, drawn only when the standard error is
// a terminal; cleared when done.
#include <chrono>
#include <cstdint>

namespace talvek_uni {

class Progress {
 public:
  // Shown for inputs of more than `threshold` bytes.
  static constexpr uint64_t threshold = 4u << 20;

  explicit Progress(uint64_t total);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void advance(uint64_t done);

 private:
  uint64_t total_;
  bool shown_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace talvek_uni
