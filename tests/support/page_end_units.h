#pragma once
// Units placed so that they end where an inaccessible page begins: a function that reads one
// unit past them faults at once instead of reading stray memory quietly.
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "talvekuni.h"

template <class Unit>
class PageEnd {
 public:
  // A copy of the first `count` units of `source`, ending at the guard page. Units longer
  // than a page are not placed (ok() is false).
  PageEnd(const Unit* source, size_t count) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    if (count * sizeof(Unit) > page) return;
    void* map = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                     -1, 0);
    if (map == MAP_FAILED) return;
    base_ = static_cast<char*>(map);
    length_ = 2 * page;
    if (mprotect(base_ + page, page, PROT_NONE) != 0) return;
    units_ = reinterpret_cast<Unit*>(base_ + page) - count;
    std::memcpy(units_, source, count * sizeof(Unit));
  }
  ~PageEnd() {
    if (base_ != nullptr) munmap(base_, length_);
  }
  PageEnd(const PageEnd&) = delete;
  PageEnd& operator=(const PageEnd&) = delete;

  bool ok() const { return units_ != nullptr; }
  const Unit* data() const { return units_; }

 private:
  char* base_ = nullptr;
  size_t length_ = 0;
  Unit* units_ = nullptr;
};

using PageEndUnits = PageEnd<unichar>;
