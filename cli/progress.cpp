/*
 * Redraws a single status line on the standard error, throttled by the clock, and blanks it at
 * destruction.
 */
#include "progress.h"

#include <unistd.h>

#include <cstdio>

namespace talvek_uni {

Progress::Progress(uint64_t total)
    : total_(total),
      shown_(total > threshold && ::isatty(STDERR_FILENO) == 1),
      start_(std::chrono::steady_clock::now()),
      last_(start_) {}

Progress::~Progress() {
  // The line is 72 columns wide at its usual field widths, so 72 spaces cover it.
  if (drawn_) std::fprintf(stderr, "\r%72s\r", "");
}

void Progress::advance(uint64_t done) {
  if (!shown_) return;
  const auto now = std::chrono::steady_clock::now();
  // A call that reaches the total is exempt, so the full bar is drawn even within 100 ms of the
  // previous one.
  if (now - last_ < std::chrono::milliseconds(100) && done < total_) return;
  last_ = now;
  constexpr int width = 40;
  // 5 of 10 MiB gives 0.5, so 20 of 40 cells and 50%; a count past the total stays at 100%.
  const double part =
      done >= total_ ? 1.0 : static_cast<double>(done) / static_cast<double>(total_);
  const int filled = static_cast<int>(part * width);
  char bar[width + 1];
  for (int i = 0; i < width; ++i) bar[i] = i < filled ? '#' : '.';
  bar[width] = 0;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  const double megabytes = static_cast<double>(done) / (1 << 20);
  std::fprintf(stderr, "\r[%s] %3d%% %8.1f MB %7.1f MB/s", bar, static_cast<int>(part * 100),
               megabytes, seconds > 0 ? megabytes / seconds : 0.0);
  drawn_ = true;
}

}  // namespace talvek_uni
