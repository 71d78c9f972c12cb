#pragma once
// The text kernels of every level this build and processor have, run side by side with the
// scalar path: the one-character steps that every level shares, taken one at a time over the
// measured input.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "talvekuni.h"
#include "text/kernels.h"
#include "text/transcode.h"
#include "text/utf16.h"
#include "text/utf8_forms.h"
#include "text/utf8_sequences.h"

namespace kernel_test {

using tvu::text::KernelLevel;
using tvu::text::Kernels;
using tvu::text::Stop;
using tvu::text::Transcoded;

inline constexpr KernelLevel all_levels[] = {KernelLevel::baseline, KernelLevel::avx2,
                                              KernelLevel::avx512_vbmi};

inline std::string level_name(const ::testing::TestParamInfo<KernelLevel>& info) {
  switch (info.param) {
    case KernelLevel::baseline: return "baseline";
    case KernelLevel::avx2: return "avx2";
    case KernelLevel::avx512_vbmi: return "avx512vbmi";
  }
  return "unknown";
}

// A test for each level; skipped where the processor or the build lacks the level.
class EveryLevel : public ::testing::TestWithParam<KernelLevel> {
 protected:
  void SetUp() override {
    kernels_ = tvu::text::kernels_at(GetParam());
    if (kernels_ == nullptr) GTEST_SKIP() << "not on this processor";
  }
  const Kernels& kernels() const { return *kernels_; }

 private:
  const Kernels* kernels_ = nullptr;
};

#define TVU_EVERY_KERNEL_LEVEL(fixture)                                                  \
  INSTANTIATE_TEST_SUITE_P(Levels, fixture, ::testing::ValuesIn(kernel_test::all_levels), \
                           kernel_test::level_name)

// What a kernel gave: the record and its output buffer.
template <class Out>
struct Run {
  Transcoded t;
  std::vector<Out> out;
};

template <class Out>
bool operator==(const Run<Out>& a, const Run<Out>& b) {
  return a.t.read == b.t.read && a.t.written == b.t.written && a.t.stop == b.t.stop &&
         a.t.overlong == b.t.overlong && a.out == b.out;
}

template <class Out>
std::ostream& operator<<(std::ostream& os, const Run<Out>& r) {
  os << "read " << r.t.read << ", written " << r.t.written << ", stop "
     << static_cast<int>(r.t.stop) << ", overlong " << r.t.overlong;
  if (r.out.size() <= 48) {
    os << ", out";
    for (Out u : r.out) os << ' ' << std::hex << static_cast<uint32_t>(u) << std::dec;
  }
  return os;
}

// Never written by a conversion into the room it is given.
inline constexpr unichar canary16 = 0xEEEE;
inline constexpr uint8_t canary8 = 0xEE;

// An output of `room` elements and a few more, all canaries. A kernel may use the element at
// its end (where the callers write the terminator) as scratch, so that one is set to the
// canary again before the outputs are compared.
template <class Out>
std::vector<Out> output_for(size_t room, size_t shift) {
  return std::vector<Out>(shift + room + 8, sizeof(Out) == 1 ? canary8 : canary16);
}
template <class Out>
Run<Out> finished(Transcoded t, std::vector<Out> out, size_t shift) {
  out[shift + t.written] = sizeof(Out) == 1 ? canary8 : canary16;
  return {t, std::move(out)};
}

// The scalar path of UTF-8 to UTF-16 over the terminated input at `in` (at most `limit`
// bytes): one checked step a sequence.
inline Transcoded scalar_utf8_to_utf16(const uint8_t* in, size_t limit, unichar* out,
                                       size_t room) {
  const size_t size = strnlen(reinterpret_cast<const char*>(in), limit);
  const uint8_t* p = in;
  unichar* o = out;
  bool overlong = false;
  Stop stop = Stop::input_end;
  while (p != in + size) {
    stop = tvu::text::decode_sequence(p, static_cast<size_t>(in + size - p), o,
                                      static_cast<size_t>(out + room - o), overlong);
    if (stop != Stop::input_end) break;
  }
  return {static_cast<size_t>(p - in), static_cast<size_t>(o - out), stop, overlong};
}

// The scalar path of UTF-16 to UTF-8: one checked step a character.
inline Transcoded scalar_utf16_to_utf8(const unichar* in, uint8_t* out, size_t room,
                                       size_t max_characters) {
  const size_t size = tvu::text::length_bounded(in, SIZE_MAX);
  const unichar* p = in;
  uint8_t* o = out;
  Stop stop = Stop::input_end;
  for (size_t characters = 0; p != in + size && characters < max_characters; ++characters) {
    bool pair = false;
    stop = tvu::text::encode_character(p, static_cast<size_t>(in + size - p), o,
                                       static_cast<size_t>(out + room - o), pair);
    if (stop != Stop::input_end) break;
  }
  return {static_cast<size_t>(p - in), static_cast<size_t>(o - out), stop, false};
}

}  // namespace kernel_test
