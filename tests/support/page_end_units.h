#pragma once
// Units placed so that they end where an inaccessible page begins: a function that reads one
// unit past them faults at once instead of reading stray memory quietly.
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "talvekuni.h"

class PageEndUnits {
 public:
  // A copy of the first `count` units of `source`, ending at the guard page. Units longer
  // than a page are not placed (ok() is false).
  PageEndUnits(const unichar* source, size_t count) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    if (count * sizeof(unichar) > page) return;
    void* map = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                     -1, 0);
    if (map == MAP_FAILED) return;
    base_ = static_cast<char*>(map);
    length_ = 2 * page;
    if (mprotect(base_ + page, page, PROT_NONE) != 0) return;
    units_ = reinterpret_cast<unichar*>(base_ + page) - count;
    std::memcpy(units_, source, count * sizeof(unichar));
  }
  ~PageEndUnits() {
    if (base_ != nullptr) munmap(base_, length_);
  }
  PageEndUnits(const PageEndUnits&) = delete;
  PageEndUnits& operator=(const PageEndUnits&) = delete;

  bool ok() const { return units_ != nullptr; }
  const unichar* data() const { return units_; }

 private:
  char* base_ = nullptr;
  size_t length_ = 0;
  unichar* units_ = nullptr;
};
