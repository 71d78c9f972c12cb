#pragma once
// A conversion handle of the library that frees itself.
#include <cstdint>
#include <string>

#include "talvekuni.h"

namespace talvek_uni {

class ConversionHandle {
 public:
  ConversionHandle() = default;
  ~ConversionHandle() { reset(); }
  ConversionHandle(const ConversionHandle&) = delete;
  ConversionHandle& operator=(const ConversionHandle&) = delete;
  ConversionHandle(ConversionHandle&& other) noexcept : handle_(other.handle_) {
    other.handle_ = nullptr;
  }

  // The library's result; the handle is set only on UNIRC_OK.
  int32_t open(int32_t charset_id) {
    reset();
    return uniconv_HandleGet(charset_id, &handle_);
  }
  // A table of the installation tree by its base name.
  int32_t open_table(const std::string& table_name);

  uniconv_Handle* get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  void reset() {
    if (handle_ != nullptr) uniconv_HandleFree(handle_);
    handle_ = nullptr;
  }
  uniconv_Handle* handle_ = nullptr;
};

}  // namespace talvek_uni
