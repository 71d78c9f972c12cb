// The functions that read UTF-8: the terminated and the counted decoders, the one-character
// decoder, the boundary search and the successor. Input: an output size, a count for the
// counted decoder, a start for the boundary search, then the bytes.
#include "fuzz_input.h"

namespace {

using Units = std::vector<unichar>;

struct Decoded {
  int32_t result;
  Units output;  // up to the terminator
  size_t stop;
};

// A decoder's checks: the output within its size and terminated, the stop inside the input,
// the result one the header names.
template <class Decode>
Decoded decode(const char* text, size_t length, int32_t size, Decode call) {
  fuzz::GuardedOutput<unichar> output(size);
  const char* stop = nullptr;
  const int32_t result = call(output.data(), size, &stop);
  FUZZ_CHECK(output.intact());
  FUZZ_CHECK(stop >= text && stop <= text + length);
  FUZZ_CHECK(result >= UNIUTF_OVERLONG && result != UNIUTF_NO_SUCCESSOR_IN_PLANE &&
             result != UNIUTF_NO_SUCCESSOR);
  const auto at = static_cast<size_t>(stop - text);
  if (size < 1) {
    FUZZ_CHECK(result == UNIUTF_OUTPUT_TOO_SMALL && at == 0);
    return {result, {}, at};
  }
  // Every outcome terminates the output.
  const unichar* out = output.data();
  size_t written = 0;
  while (written < static_cast<size_t>(size) && out[written] != 0) ++written;
  FUZZ_CHECK(written < static_cast<size_t>(size));
  if (result >= 0) FUZZ_CHECK(out[result] == 0);
  // An overlong form is reported also when the output filled after it, short of the end.
  if (result >= 0) FUZZ_CHECK(at == length);
  if (result == UNIUTF_ILL_FORMED || result == UNIUTF_OUTPUT_TOO_SMALL) FUZZ_CHECK(at < length);
  return {result, Units(out, out + written), at};
}

Decoded decode_terminated(const std::vector<char>& text, int32_t size) {
  const size_t length = fuzz::length_of(text.data());
  return decode(text.data(), length, size, [&](unichar* out, int32_t n, const char** stop) {
    return uniutf8_unistrFromUTF8(out, n, text.data(), stop);
  });
}

// Surrogates decoded one by one, and U+FFFE and U+FFFF, which the encoder refuses, do not
// come back as they came.
bool encodes_back(const Units& units) {
  for (unichar u : units)
    if ((u >= 0xD800 && u <= 0xDFFF) || u >= 0xFFFE) return false;
  return true;
}

// Clean UTF-8 comes back unchanged from the encoder.
void check_round_trip(const std::vector<char>& text, const Decoded& whole) {
  if (whole.result < 0 || !encodes_back(whole.output)) return;
  const size_t length = fuzz::length_of(text.data());
  const Units units = fuzz::terminated(whole.output);
  fuzz::GuardedOutput<char> bytes(static_cast<int32_t>(length + 1));
  const unichar* stop = nullptr;
  FUZZ_CHECK(uniutf8_unistrToUTF8(bytes.data(), bytes.size(), units.data(), &stop) ==
             static_cast<int32_t>(length));
  FUZZ_CHECK(bytes.intact() && std::memcmp(bytes.data(), text.data(), length + 1) == 0);
}

void check_boundaries(const std::vector<char>& text, size_t from) {
  const size_t length = fuzz::length_of(text.data());
  if (from > length) from = length;
  const int32_t distance = uniutf8_synchUTF8(text.data() + from);
  FUZZ_CHECK(distance >= UNIUTF_ILL_FORMED);
  if (distance < 0) return;
  FUZZ_CHECK(from + static_cast<size_t>(distance) <= length);
  for (size_t i = from; i < from + static_cast<size_t>(distance); ++i)
    FUZZ_CHECK((static_cast<uint8_t>(text[i]) & 0xC0) == 0x80);
}

// The successor is terminated within its output and is itself clean UTF-8.
void check_successor(const std::vector<char>& text, int32_t size) {
  fuzz::GuardedOutput<char> output(size);
  const int32_t result = uniutf8_nextChar(output.data(), size, text.data());
  FUZZ_CHECK(output.intact());
  FUZZ_CHECK(result >= UNIUTF_NO_SUCCESSOR && result != UNIUTF_OVERLONG);
  if (result < 0) return;
  FUZZ_CHECK(result <= 4 && result < size && output.data()[result] == 0);
  unichar units[3];
  FUZZ_CHECK(uniutf8_unistrFromUTF8(units, 3, output.data(), nullptr) >= 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  const int32_t small = static_cast<int32_t>(input.pick(26)) - 1;  // -1..24
  const uint8_t count_choice = input.byte();
  const uint8_t boundary_start = input.byte();
  const std::vector<char> bytes = input.rest<char>();
  const std::vector<char> text = fuzz::terminated(bytes);
  const size_t length = fuzz::length_of(text.data());

  const Decoded whole = decode_terminated(text, static_cast<int32_t>(length + 1));
  FUZZ_CHECK(whole.result != UNIUTF_OUTPUT_TOO_SMALL);
  const Decoded part = decode_terminated(text, small);
  if (small >= 1) FUZZ_CHECK(part.output.size() <= whole.output.size() &&
                             std::equal(part.output.begin(), part.output.end(),
                                        whole.output.begin()));

  // The counted form reads no further than its count and decodes what the terminated form
  // decodes of the input cut there.
  const size_t count = bytes.empty() ? 0 : count_choice % (bytes.size() + 1);
  const std::vector<char> counted(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(count));
  const char* const counted_start = count != 0 ? counted.data() : "";  // never a null input
  const std::vector<char> cut = fuzz::terminated(bytes, 0, count);
  const size_t cut_length = fuzz::length_of(cut.data());
  for (const int32_t n : {small, static_cast<int32_t>(cut_length + 1)}) {
    const Decoded expected = decode_terminated(cut, n);
    const Decoded got = decode(counted_start, cut_length, n, [&](unichar* out, int32_t m,
                                                                 const char** stop) {
      return uniutf8_unistrNFromUTF8(out, m, counted_start, static_cast<int32_t>(count), stop);
    });
    FUZZ_CHECK(got.result == expected.result && got.output == expected.output &&
               got.stop == expected.stop);
  }

  // One character: the first unit of the whole decoding.
  unichar unit = 0x5555;
  const int32_t one = uniutf8_unicodeFromUTF8(&unit, text.data());
  FUZZ_CHECK(one == UNIUTF_ILL_FORMED || one == UNIUTF_OVERLONG || (one >= 1 && one <= 3));
  if (one != UNIUTF_ILL_FORMED) FUZZ_CHECK(unit == (whole.output.empty() ? 0 : whole.output[0]));

  check_round_trip(text, whole);
  check_boundaries(text, boundary_start);
  check_successor(text, small);
  return 0;
}
