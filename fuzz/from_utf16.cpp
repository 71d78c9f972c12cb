// Every converter's conversion from UTF-16 on arbitrary units (lone surrogates and
// noncharacters included), and the conversions to ASCII of the fallback transliteration and
// the printable rendering. Input: the converter, the option bit, an output size, the
// fallback flags, then the units (little-endian).
#include "converters.h"

namespace {

// The fallback transliteration of `length` units, counted and terminated.
void check_fallback(const std::vector<unichar>& units, int32_t size, uint32_t flags) {
  // The units without a terminator to lean on.
  fuzz::GuardedOutput<char> counted(size);
  const int32_t written = uniflbak_DataConvert(counted.data(), size, units.data(),
                                               static_cast<uint32_t>(units.size()), flags);
  FUZZ_CHECK(counted.intact());
  FUZZ_CHECK(written == UNIRC_FALLBACK_FULL || (written >= 0 && written <= size));

  const std::vector<unichar> text = fuzz::terminated(units);
  fuzz::GuardedOutput<char> output(size);
  const int32_t before_nul = uniflbak_Convert(output.data(), size, text.data(), flags);
  FUZZ_CHECK(output.intact());
  if (before_nul == UNIRC_FALLBACK_FULL) {
    FUZZ_CHECK(output.data()[size - 1] == 0);
  } else {
    FUZZ_CHECK(before_nul >= 0 && before_nul < size && output.data()[before_nul] == 0);
  }
}

// The printable rendering: a terminated prefix of the rendering into a roomy output.
void check_printable(const std::vector<unichar>& text, int32_t size, bool escapes) {
  const auto roomy = static_cast<int32_t>(6 * fuzz::length_of(text.data()) + 1);
  fuzz::GuardedOutput<char> whole(roomy);
  FUZZ_CHECK(uniconv_ToPrintable(whole.data(), roomy, text.data(), escapes) == UNIRC_OK);
  fuzz::GuardedOutput<char> part(size);
  const int32_t result = uniconv_ToPrintable(part.data(), size, text.data(), escapes);
  FUZZ_CHECK(whole.intact() && part.intact());
  FUZZ_CHECK(result == UNIRC_OK || result == UNIRC_CVT_OUTPUT_TOO_SMALL);
  const size_t length = strnlen(part.data(), static_cast<size_t>(size));
  FUZZ_CHECK(length < static_cast<size_t>(size));
  FUZZ_CHECK(std::memcmp(part.data(), whole.data(), length) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  const fuzz::DirectionChoices choices = fuzz::read_direction_choices(input);
  const uint8_t flags = input.byte();
  const std::vector<unichar> units = input.rest<unichar>();
  const std::vector<unichar> text = fuzz::terminated(units);
  const auto length = static_cast<int32_t>(fuzz::length_of(text.data()));

  // No family gives more than four bytes for a unit (a shift-out, a pair and a shift-in). A
  // small output of a stateful set closes in single-byte mode where the whole goes on.
  fuzz::check_direction<char>(choices, uniconv_unistreamToS, uniconv_unistrToS, text,
                              4 * length + 1, choices.converter.stateless());

  // One unit to one byte.
  fuzz::GuardedOutput<char> byte(1);
  uniconv_unicodeToC(choices.handle(), byte.data(), text[0]);
  FUZZ_CHECK(byte.intact());

  fuzz::context = "fallback";
  check_fallback(units, choices.small, flags & 7u);
  check_printable(text, choices.small, (flags & 8u) != 0);
  return 0;
}
