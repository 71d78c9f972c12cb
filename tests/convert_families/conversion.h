#pragma once
// Test helpers: a conversion handle that frees itself, and conversions of whole strings into
// buffers of an exact size (so that a write past the size is caught by the sanitizers).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "support/utf16_strings.h"
#include "talvekuni.h"

class Handle {
 public:
  explicit Handle(int32_t charset_id) { result_ = uniconv_HandleGet(charset_id, &handle_); }
  ~Handle() {
    if (handle_ != nullptr) uniconv_HandleFree(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  int32_t result() const { return result_; }
  uniconv_Handle* get() const { return handle_; }
  void stop_at_unmapped() { uniconv_SetProperties(handle_, UNICONV_OPTION_STOP_AT_UNMAPPED); }

 private:
  uniconv_Handle* handle_ = nullptr;
  int32_t result_;
};

struct Converted {
  int32_t result;
  std::string bytes;       // 8-bit output, without the terminator
  std::u16string units;    // UTF-16 output, without the terminator
  size_t stop;             // input elements before the stop position
  int32_t count;
};

inline std::string hex(const std::string& bytes) {
  std::string text;
  char cell[4];
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    std::snprintf(cell, sizeof cell, "%02X ", b);
    text += cell;
  }
  return text;
}

inline std::string hex(const std::u16string& units) {
  std::string text;
  char cell[6];
  for (char16_t u : units) {
    std::snprintf(cell, sizeof cell, "%04X ", static_cast<unsigned>(u));
    text += cell;
  }
  return text;
}

// UTF-16 to the handle's character set into an output of output_size bytes.
inline Converted to_bytes(const uniconv_Handle* handle, const std::u16string& input,
                          int32_t output_size = 1024) {
  std::vector<char> output(static_cast<size_t>(output_size), '\x55');
  const unichar* stop = nullptr;
  Converted c{};
  const auto* in = units(input);
  c.result = uniconv_unistreamToS(handle, output.data(), output_size, in, &stop, &c.count);
  EXPECT_GE(c.count, 1);
  EXPECT_LE(c.count, output_size);
  if (c.count >= 1 && c.count <= output_size) {
    EXPECT_EQ(output[static_cast<size_t>(c.count - 1)], '\0') << "output not terminated";
    c.bytes.assign(output.data(), static_cast<size_t>(c.count - 1));
  }
  c.stop = static_cast<size_t>(stop - in);
  return c;
}

// The handle's character set to UTF-16 into an output of output_size units.
inline Converted to_units(const uniconv_Handle* handle, const std::string& input,
                          int32_t output_size = 1024) {
  std::vector<unichar> output(static_cast<size_t>(output_size), 0x5555);
  const char* stop = nullptr;
  Converted c{};
  c.result = uniconv_unistreamFromS(handle, output.data(), output_size, input.c_str(), &stop,
                                    &c.count);
  EXPECT_GE(c.count, 1);
  EXPECT_LE(c.count, output_size);
  if (c.count >= 1 && c.count <= output_size) {
    EXPECT_EQ(output[static_cast<size_t>(c.count - 1)], 0) << "output not terminated";
    c.units.assign(output.begin(), output.begin() + (c.count - 1));
  }
  c.stop = static_cast<size_t>(stop - input.c_str());
  return c;
}
