// The UTF-32 functions: UTF-32 values (any 32 bits) to UTF-16, and arbitrary UTF-16 units
// (lone surrogates included) to UTF-32. Input: an output size, then the same bytes read as
// 32-bit values and as 16-bit units.
#include "fuzz_input.h"

namespace {

template <class Out>
struct Converted {
  int32_t result;
  std::vector<Out> output;  // the units written for the input before the stop
  size_t stop;
};

// A string conversion's checks: the output within its size, the stop inside the input, the
// output terminated on success. `units_of` gives the output units of one input element.
template <class Out, class In, class Convert, class UnitsOf>
Converted<Out> run(const std::vector<In>& text, int32_t size, Convert convert, UnitsOf units_of) {
  const size_t length = fuzz::length_of(text.data());
  fuzz::GuardedOutput<Out> output(size);
  const In* stop = nullptr;
  const int32_t result = convert(output.data(), size, text.data(), &stop);
  FUZZ_CHECK(output.intact());
  FUZZ_CHECK(stop >= text.data() && stop <= text.data() + length);
  const auto at = static_cast<size_t>(stop - text.data());
  FUZZ_CHECK(result >= UNIUTF_OUTPUT_TOO_SMALL);
  if (size < 1) FUZZ_CHECK(result == UNIUTF_OUTPUT_TOO_SMALL && at == 0);
  size_t written = 0;
  for (size_t i = 0; i < at; i += units_of(text.data() + i).second)
    written += units_of(text.data() + i).first;
  FUZZ_CHECK(written < static_cast<size_t>(size < 1 ? 1 : size));
  if (result >= 0) FUZZ_CHECK(at == length && static_cast<size_t>(result) == written &&
                              output.data()[written] == 0);
  if (result < 0) FUZZ_CHECK(at < length || size < 1);
  return {result, std::vector<Out>(output.data(), output.data() + written), at};
}

template <class Unit>
bool starts_with(const std::vector<Unit>& text, const std::vector<Unit>& prefix) {
  return prefix.size() <= text.size() && std::equal(prefix.begin(), prefix.end(), text.begin());
}

bool is_high(uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low(uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Output units and input elements of one element of each direction.
std::pair<size_t, size_t> from_utf32(const uint32_t* v) { return {*v >= 0x10000 ? 2 : 1, 1}; }
std::pair<size_t, size_t> to_utf32(const unichar* u) {
  return {1, is_high(u[0]) && is_low(u[1]) ? 2 : 1};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  const int32_t small = static_cast<int32_t>(input.pick(26)) - 1;  // -1..24
  fuzz::FuzzInput same_rest = input;
  const std::vector<uint32_t> values = fuzz::terminated(input.rest<uint32_t>());
  const std::vector<unichar> units = fuzz::terminated(same_rest.rest<unichar>());

  const auto from = [](unichar* out, int32_t n, const uint32_t* in, const uint32_t** stop) {
    return uniutf32_unistrFromUTF32(out, n, in, stop);
  };
  const size_t value_count = fuzz::length_of(values.data());
  const auto whole = run<unichar>(values, static_cast<int32_t>(2 * value_count + 1), from,
                                  from_utf32);
  FUZZ_CHECK(whole.result != UNIUTF_OUTPUT_TOO_SMALL);
  FUZZ_CHECK(starts_with(whole.output, run<unichar>(values, small, from, from_utf32).output));

  const auto to = [](uint32_t* out, int32_t n, const unichar* in, const unichar** stop) {
    return uniutf32_unistrToUTF32(out, n, in, stop);
  };
  const size_t unit_count = fuzz::length_of(units.data());
  const auto values_of_units = run<uint32_t>(units, static_cast<int32_t>(unit_count + 1), to,
                                             to_utf32);
  FUZZ_CHECK(values_of_units.result != UNIUTF_OUTPUT_TOO_SMALL);
  FUZZ_CHECK(starts_with(values_of_units.output, run<uint32_t>(units, small, to, to_utf32).output));

  // Well-formed UTF-16 comes back unchanged through UTF-32.
  if (values_of_units.result >= 0) {
    const auto back = run<unichar>(fuzz::terminated(values_of_units.output),
                                   static_cast<int32_t>(unit_count + 1), from, from_utf32);
    FUZZ_CHECK(back.result >= 0);
    FUZZ_CHECK(back.output == std::vector<unichar>(units.begin(), units.end() - 1));
  }

  // One character each way.
  uint32_t value = 0x55555555;
  const int32_t one = uniutf32_unicodeToUTF32(&value, units.data());
  FUZZ_CHECK(one == 0 || one == UNIUTF_ILL_FORMED);
  if (one == 0 && units[0] != 0) FUZZ_CHECK(!values_of_units.output.empty() &&
                                            values_of_units.output[0] == value);
  fuzz::GuardedOutput<unichar> pair(3);
  const int32_t back = uniutf32_unicodeFromUTF32(pair.data(), values[0]);
  FUZZ_CHECK(pair.intact());
  FUZZ_CHECK(back == (values[0] > 0x10FFFF ? UNIUTF_ILL_FORMED : 0));
  return 0;
}
