#pragma once
// Argument lists of owned texts and one composition call into an output with canaries
// beyond its size, for the composition tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "talvekuni.h"

inline uintptr_t word_of(const char16_t* text) { return reinterpret_cast<uintptr_t>(text); }

// A list made through the exports, holding its own copies of the texts.
class Arguments {
 public:
  explicit Arguments(std::vector<std::u16string> texts) : texts_(std::move(texts)) {
    i18nargs_init(&list_);
    for (const auto& text : texts_) i18nargs_add_arg(&list_, word_of(text.c_str()));
  }
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;

  const i18nargs_List* list() const { return &list_; }

 private:
  std::vector<std::u16string> texts_;
  i18nargs_List list_;
};

inline constexpr unichar canary = 0xCCCC;
inline constexpr size_t canary_units = 8;

struct Composed {
  int32_t result;
  std::u16string text;  // the output up to its terminator; empty when none was written
  bool terminated;      // a terminator lies within the output size
  bool canaries_kept;   // nothing after the terminator, and nothing beyond the size, changed
};

// Composes into an output of `size` units followed by canaries.
inline Composed compose(const std::u16string& template_text, const i18nargs_List* list,
                        uint32_t size) {
  std::vector<unichar> out(size + canary_units, canary);
  Composed c{};
  c.result = i18nstrb_Compose(out.data(), size,
                              reinterpret_cast<const unichar*>(template_text.c_str()), list);
  size_t end = 0;
  while (end < size && out[end] != 0) ++end;
  c.terminated = end < size;
  c.text.assign(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(end));
  c.canaries_kept = true;
  for (size_t i = c.terminated ? end + 1 : end; i < out.size(); ++i)
    if (out[i] != canary) c.canaries_kept = false;
  return c;
}
