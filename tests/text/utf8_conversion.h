#pragma once
// Runs of the UTF-8 conversions for the text tests: what a call gave (result, stop position
// and the whole output buffer, canaries included), with the input at a chosen offset.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "support/utf16_strings.h"
#include "talvekuni.h"
#include "text_test_support.h"

namespace text_test {

// Never written by a correct conversion.
inline constexpr unichar canary16 = 0xEEEE;
inline constexpr uint8_t canary8 = 0xEE;

template <class Unit>
struct Outcome {
  int32_t result;
  size_t stop;
  std::vector<Unit> out;
  bool operator==(const Outcome&) const = default;
};

// The output buffer only while it is short enough to read.
template <class Unit>
std::ostream& operator<<(std::ostream& os, const Outcome<Unit>& o) {
  os << "result " << o.result << ", stop " << o.stop << ", out";
  if (o.out.size() > 64) return os << ' ' << o.out.size() << " elements";
  for (Unit u : o.out) os << ' ' << std::hex << static_cast<uint32_t>(u) << std::dec;
  return os;
}

// The output buffer of out_size elements: one canary element for sizes below 1.
inline size_t buffer_size(int32_t out_size) {
  return out_size > 0 ? static_cast<size_t>(out_size) : 1;
}

// Decodes the terminated `in`, placed `shift` bytes into a buffer that ends with it (so that
// the sanitizer sees any read past the terminator), into out_size units; with a limit,
// through the bounded variant.
inline Outcome<unichar> library_decode(const Bytes& in, int32_t out_size,
                                       std::optional<int32_t> limit, size_t shift = 0) {
  Bytes placed(shift, 'x');
  placed.insert(placed.end(), in.begin(), in.end());
  const char* start = chars(placed) + shift;
  Units out(buffer_size(out_size), canary16);
  const char* stop = nullptr;
  const int32_t r = limit ? uniutf8_unistrNFromUTF8(out.data(), out_size, start, *limit, &stop)
                          : uniutf8_unistrFromUTF8(out.data(), out_size, start, &stop);
  return {r, static_cast<size_t>(stop - start), out};
}

// Encodes the terminated `in`, placed likewise, into out_size bytes; with a count, through
// the counted variant.
inline Outcome<uint8_t> library_encode(const Units& in, int32_t out_size,
                                       std::optional<int32_t> count, size_t shift = 0) {
  Units placed(shift, 'x');
  placed.insert(placed.end(), in.begin(), in.end());
  const unichar* start = placed.data() + shift;
  Bytes out(buffer_size(out_size), canary8);
  const unichar* stop = nullptr;
  char* o = chars(out);
  const int32_t r = count ? uniutf8_unistrNToUTF8(o, out_size, start, *count, &stop)
                          : uniutf8_unistrToUTF8(o, out_size, start, &stop);
  return {r, static_cast<size_t>(stop - start), out};
}

}  // namespace text_test
