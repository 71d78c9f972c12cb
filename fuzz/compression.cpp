// The RCSU and compact expanders on arbitrary input, and both formats' round trips. Input:
// an output size, then the bytes, read as compressed input and as UTF-16 units.
#include <algorithm>

#include "fuzz_input.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Units = std::vector<unichar>;

template <class Out>
bool starts_with(const std::vector<Out>& whole, const std::vector<Out>& part) {
  return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

// unircsu_dataExpand into `size` units: within the output and its input, a stated result.
Units rcsu_expand(const Bytes& in, int32_t size, int32_t* result_out) {
  fuzz::GuardedOutput<unichar> out(size);
  const uint8_t* stop = nullptr;
  const int32_t result = unircsu_dataExpand(out.data(), size, in.data(),
                                            static_cast<int32_t>(in.size()), &stop);
  FUZZ_CHECK(out.intact());
  FUZZ_CHECK(result >= UNIRCSU_BAD_BYTE);
  FUZZ_CHECK(result < 0 || result <= std::max(size - 1, 0));
  if (size >= 1 && !in.empty())
    FUZZ_CHECK(stop != nullptr && stop >= in.data() && stop <= in.data() + in.size());
  *result_out = result;
  return result >= 0 ? Units(out.data(), out.data() + result) : Units{};
}

void check_rcsu_expanders(const Bytes& in, int32_t small) {
  int32_t whole_result = 0;
  const Units whole = rcsu_expand(in, static_cast<int32_t>(in.size() + 2), &whole_result);
  FUZZ_CHECK(whole_result != UNIRCSU_NO_ROOM);
  int32_t part_result = 0;
  const Units part = rcsu_expand(in, small, &part_result);
  if (part_result >= 0) FUZZ_CHECK(part_result == whole_result && part == whole);

  // The string form reads up to its terminator and never past it: the input ends with the
  // bytes that close a string in either mode, in a buffer of exactly that size.
  Bytes text = in;
  text.insert(text.end(), {0, 0, 0});
  text.shrink_to_fit();
  const int32_t length = unircsu_strLength(text.data());
  FUZZ_CHECK(length >= UNIRCSU_BAD_BYTE);
  fuzz::GuardedOutput<unichar> out(small);
  const int32_t result = unircsu_strExpand(out.data(), small, text.data(), nullptr);
  FUZZ_CHECK(out.intact());
  if (result > 0) {
    FUZZ_CHECK(result == length && result <= small && out.data()[result - 1] == 0);
  }
}

// A run of a high byte other than 0 holds as many packed units as its header says, 0x0000
// among them (two characters U+xx00): the string extends over them whatever they hold, so
// the input is followed by room for the longest run (128 packed units) after its terminator.
constexpr size_t longest_run_units = 128;

void check_compact_expanders(const Units& in, int32_t small) {
  Units text = in;
  text.resize(in.size() + 1 + longest_run_units, 0);
  text.shrink_to_fit();
  const int32_t length = unicmprs_strLength(text.data());
  fuzz::GuardedOutput<unichar> out(small);
  const unichar* stop = nullptr;
  const int32_t result = unicmprs_strExpand(out.data(), small, text.data(), &stop);
  FUZZ_CHECK(out.intact());
  FUZZ_CHECK(result >= UNICMPRS_TRUNCATED);
  if (small >= 1) {
    FUZZ_CHECK(stop != nullptr && stop >= text.data() && stop < text.data() + text.size());
    if (result > 0) FUZZ_CHECK(result == length && out.data()[result - 1] == 0);
  }
  (void)unicmprs_strIsCompressed(text.data());
}

bool holds_noncharacter(const Units& units) {
  return std::any_of(units.begin(), units.end(), [](unichar u) { return u >= 0xFFFE; });
}

void check_rcsu_round_trip(const Units& in) {
  const auto n = static_cast<int32_t>(in.size());
  fuzz::GuardedOutput<uint8_t> packed(4 * n + 8);  // room for the stream form of any text
  const int32_t bytes = unircsu_dataCompress(packed.data(), packed.size(), in.data(), n, nullptr);
  FUZZ_CHECK(packed.intact());
  if (holds_noncharacter(in)) {
    FUZZ_CHECK(bytes == UNIRCSU_NONCHARACTER);
    return;
  }
  FUZZ_CHECK(bytes >= 0 && bytes < packed.size());
  const Bytes stream(packed.data(), packed.data() + bytes);
  int32_t result = 0;
  const Units back = rcsu_expand(stream, n + 1, &result);
  FUZZ_CHECK(result == n && back == in);
}

void check_compact_round_trip(const Units& in) {
  const Units text = fuzz::terminated(in);
  const auto n = static_cast<int32_t>(text.size());
  fuzz::GuardedOutput<unichar> packed(n);
  const int32_t units = unicmprs_strCompress(packed.data(), n, text.data(), nullptr);
  FUZZ_CHECK(packed.intact());
  Units in_place = text;
  unichar* end = nullptr;
  const int32_t in_place_units = unicmprs_strCompressInPlace(in_place.data(), &end);
  if (holds_noncharacter(text) && std::find(text.begin(), text.end(), 0xFFFF) != text.end()) {
    FUZZ_CHECK(units == UNICMPRS_FAILED && in_place_units == UNICMPRS_FAILED && in_place == text);
    return;
  }
  FUZZ_CHECK(units >= 1 && units <= n && packed.data()[units - 1] == 0);
  FUZZ_CHECK(in_place_units == units &&
             std::equal(in_place.begin(), in_place.begin() + units, packed.data()));
  FUZZ_CHECK(unicmprs_strLength(packed.data()) == n);
  fuzz::GuardedOutput<unichar> back(n);
  FUZZ_CHECK(unicmprs_strExpand(back.data(), n, packed.data(), nullptr) == n);
  FUZZ_CHECK(back.intact() && std::equal(text.begin(), text.end(), back.data()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  const int32_t small = input.output_size(16, 4096) - 1;  // 0..15, sometimes 4095
  Bytes bytes(data + (size - input.remaining()), data + size);
  fuzz::FuzzInput units_input(bytes.data(), bytes.size());
  const Units units = units_input.rest<unichar>();
  check_rcsu_expanders(bytes, small);
  check_compact_expanders(units, small);
  check_rcsu_round_trip(units);
  check_compact_round_trip(units);
  return 0;
}
