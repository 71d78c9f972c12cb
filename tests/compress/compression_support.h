#pragma once
// What the compression tests share: byte strings, guarded output buffers whose units past
// the given size hold a canary, and calls of the compressors and expanders that return
// their result, output and stop position together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "support/utf16_strings.h"
#include "talvekuni.h"

using Bytes = std::vector<uint8_t>;

// An output of `size` elements followed by canaries; every element starts as the canary,
// so that a test can tell written elements from untouched ones.
template <class Element>
class Guarded {
 public:
  static constexpr Element canary = static_cast<Element>(0xA5A5);
  static constexpr size_t guard = 16;

  explicit Guarded(int32_t size)
      : size_(size > 0 ? static_cast<size_t>(size) : 0), data_(size_ + guard, canary) {}
  Element* data() { return data_.data(); }
  // True while nothing at or past `limit` was written.
  bool untouched_from(size_t limit) const {
    for (size_t k = limit; k < data_.size(); ++k)
      if (data_[k] != canary) return false;
    return true;
  }
  bool guard_intact() const { return untouched_from(size_); }
  std::vector<Element> prefix(size_t count) const {
    return std::vector<Element>(data_.begin(), data_.begin() + static_cast<ptrdiff_t>(count));
  }

 private:
  size_t size_;
  std::vector<Element> data_;
};

// A result with what a call wrote and where it stopped.
template <class Element>
struct Outcome {
  int32_t result = 0;
  std::vector<Element> output;  // the elements the result says were written, or all of them
  ptrdiff_t stop = -1;          // index into the input
};

inline Outcome<uint8_t> rcsu_compress(const Units& in, int32_t out_size) {
  Guarded<uint8_t> out(out_size);
  const unichar* stop = nullptr;
  Outcome<uint8_t> o;
  o.result =
      unircsu_dataCompress(out.data(), out_size, in.data(), static_cast<int32_t>(in.size()), &stop);
  EXPECT_TRUE(out.untouched_from(out_size > 0 ? static_cast<size_t>(out_size) - 1 : 0))
      << "the last byte of the buffer and what follows stay unwritten";
  o.output = out.prefix(o.result > 0 ? static_cast<size_t>(o.result) : 0);
  o.stop = stop - in.data();
  return o;
}

// Room for any RCSU stream: no unit takes more than four bytes.
inline int32_t rcsu_room(size_t units) { return static_cast<int32_t>(4 * units + 8); }

inline Outcome<unichar> rcsu_expand(const Bytes& in, int32_t out_size) {
  Guarded<unichar> out(out_size);
  const uint8_t* stop = nullptr;
  Outcome<unichar> o;
  o.result =
      unircsu_dataExpand(out.data(), out_size, in.data(), static_cast<int32_t>(in.size()), &stop);
  const size_t room = out_size > 0 ? static_cast<size_t>(out_size) - 1 : 0;
  EXPECT_TRUE(out.untouched_from(room))
      << "the last unit of the buffer and what follows stay unwritten";
  // On failure: the units written, up to the first canary.
  size_t n = 0;
  if (o.result >= 0)
    n = static_cast<size_t>(o.result);
  else
    while (n < room && out.data()[n] != Guarded<unichar>::canary) ++n;
  o.output = out.prefix(n);
  o.stop = stop - in.data();
  return o;
}

// An expansion of a terminated output: the result, the output up to the terminator the call
// wrote (every result writes one when the output has a unit) and the stop. `call` takes the
// output, its size and the stop output.
template <class In, class Call>
Outcome<unichar> expand_terminated(const std::vector<In>& in, int32_t out_size, Call call) {
  Guarded<unichar> out(out_size);
  const In* stop = nullptr;
  Outcome<unichar> o;
  o.result = call(out.data(), out_size, &stop);
  EXPECT_TRUE(out.guard_intact());
  size_t n = 0;
  while (n < static_cast<size_t>(std::max(out_size, 0)) && out.data()[n] != 0) ++n;
  if (out_size > 0) {
    EXPECT_LT(n, static_cast<size_t>(out_size)) << "the output is terminated";
  }
  o.output = out.prefix(n);
  o.stop = stop - in.data();
  return o;
}

inline Outcome<unichar> rcsu_expand_string(const Bytes& in, int32_t out_size) {
  return expand_terminated(in, out_size, [&](unichar* out, int32_t size, const uint8_t** stop) {
    return unircsu_strExpand(out, size, in.data(), stop);
  });
}

inline Outcome<unichar> compact_compress(const Units& terminated_in, int32_t out_size) {
  Guarded<unichar> out(out_size);
  const unichar* stop = nullptr;
  Outcome<unichar> o;
  o.result = unicmprs_strCompress(out.data(), out_size, terminated_in.data(), &stop);
  EXPECT_TRUE(out.guard_intact());
  // On failure the whole buffer, which holds a terminated compressed string.
  o.output = out.prefix(o.result > 0 ? static_cast<size_t>(o.result)
                                     : static_cast<size_t>(std::max(out_size, 0)));
  o.stop = stop - terminated_in.data();
  return o;
}

inline Outcome<unichar> compact_expand(const Units& compressed, int32_t out_size) {
  return expand_terminated(compressed, out_size,
                           [&](unichar* out, int32_t size, const unichar** stop) {
                             return unicmprs_strExpand(out, size, compressed.data(), stop);
                           });
}

// The result, and the output where the call succeeded, and the stop of a table row.
template <class Element>
void expect_outcome(const Outcome<Element>& o, int32_t result, const std::vector<Element>& output,
                    ptrdiff_t stop) {
  EXPECT_EQ(o.result, result);
  if (result >= 0) {
    EXPECT_EQ(o.output, output);
  }
  EXPECT_EQ(o.stop, stop);
}

// The units without their terminator.
inline Units without_terminator(Units units) {
  if (!units.empty() && units.back() == 0) units.pop_back();
  return units;
}
