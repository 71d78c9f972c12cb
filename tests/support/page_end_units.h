#pragma once
// Units placed so that they end where an inaccessible page begins: a function that reads one
// unit past them faults at once instead of reading stray memory quietly.
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstring>

#include "talvekuni.h"

class PageEndUnits {
 public:
  // A copy of the first `count` units of `source`, ending at the guard page. Units longer
  // than a page are not placed (ok() is false).
  PageEndUnits(const unichar* source, size_t count) {
    const size_t page = page_size();
    if (count * sizeof(unichar) > page) return;
    if (!map_two_pages(page)) return;
    units_ = reinterpret_cast<unichar*>(base_ + page) - count;
    std::memcpy(units_, source, count * sizeof(unichar));
  }
  ~PageEndUnits() {
    if (base_ == nullptr) return;
#ifdef _WIN32
    VirtualFree(base_, 0, MEM_RELEASE);
#else
    munmap(base_, length_);
#endif
  }
  PageEndUnits(const PageEndUnits&) = delete;
  PageEndUnits& operator=(const PageEndUnits&) = delete;

  bool ok() const { return units_ != nullptr; }
  const unichar* data() const { return units_; }

 private:
  static size_t page_size() {
#ifdef _WIN32
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    return system.dwPageSize;
#else
    return static_cast<size_t>(sysconf(_SC_PAGESIZE));
#endif
  }
  // Two pages, the second of them inaccessible; false when the system refuses.
  bool map_two_pages(size_t page) {
#ifdef _WIN32
    void* map = VirtualAlloc(nullptr, 2 * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (map == nullptr) return false;
    base_ = static_cast<char*>(map);
    DWORD previous;
    return VirtualProtect(base_ + page, page, PAGE_NOACCESS, &previous) != 0;
#else
    void* map = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                     -1, 0);
    if (map == MAP_FAILED) return false;
    base_ = static_cast<char*>(map);
    length_ = 2 * page;
    return mprotect(base_ + page, page, PROT_NONE) == 0;
#endif
  }

  char* base_ = nullptr;
  size_t length_ = 0;
  unichar* units_ = nullptr;
};
