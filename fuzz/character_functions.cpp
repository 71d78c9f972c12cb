// Case mapping, width folding, numeric values, digit strings, Soundex and the property spans on
// arbitrary UTF-16 (lone surrogates included). Input: a radix, a width, a Soundex variant, an
// output size, a number (four bytes), then the units.
#include "fuzz_input.h"

namespace {

using Units = std::vector<unichar>;

bool is_surrogate(unichar u) { return u >= 0xD800 && u <= 0xDFFF; }

// A string function working in place keeps the length and agrees with the function of one
// unit on every unit outside the surrogates.
void check_in_place(const Units& text, void (*on_string)(unichar*), unichar (*on_unit)(unichar)) {
  Units s = text;
  on_string(s.data());
  FUZZ_CHECK(fuzz::length_of(s.data()) == fuzz::length_of(text.data()));
  for (size_t i = 0; text[i] != 0; ++i)
    if (!is_surrogate(text[i])) FUZZ_CHECK(s[i] == on_unit(text[i]));
}

// The properties read at every position (a pair is read as one character).
void check_positions(const Units& text) {
  for (size_t i = 0; text[i] != 0; ++i) {
    const unichar* p = text.data() + i;
    const unichar u = text[i];
    const int32_t kinds[] = {unictfrm_UTF16IsUpper(p), unictfrm_UTF16IsLower(p),
                             unictfrm_UTF16IsTitle(p)};
    for (const int32_t kind : kinds) FUZZ_CHECK(kind == 0 || kind == 1);
    if (!is_surrogate(u)) {
      FUZZ_CHECK(kinds[0] == unictfrm_IsUpper(u) && kinds[1] == unictfrm_IsLower(u) &&
                 kinds[2] == unictfrm_IsTitle(u));
      FUZZ_CHECK(unictfrm_UTF16ToIntValue(p) == unictfrm_ToIntValue(u));
      FUZZ_CHECK(unictfrm_UTF16ToHexValue(p) == unictfrm_ToHexValue(u));
      // The floating value reads the unit alone.
      const double value = unictfrm_UTF16ToFloatValue(p);
      FUZZ_CHECK(value == unictfrm_ToFloatValue(u));
      const int32_t whole = unictfrm_ToIntValue(u);
      if (whole >= 0) FUZZ_CHECK(value == static_cast<double>(whole));
    }
    FUZZ_CHECK(unictfrm_UTF16ToIntValue(p) >= -2);
    const int32_t hex = unictfrm_UTF16ToHexValue(p);
    FUZZ_CHECK(hex >= -1 && hex <= 15);
    unictype_UTF16GetProperty(p);
  }
}

// A number written in a radix reads back as itself; the output is terminated within its size.
void check_digits(const Units& text, int32_t radix, int32_t width, int32_t size, uint32_t number) {
  uint32_t value = 0x55555555;
  const int32_t read = unictfrm_StrToInt(&value, text.data(), radix);
  const bool radix_valid = radix >= 2 && radix <= 16;
  FUZZ_CHECK(radix_valid ? (read == UNIRC_OK || read == UNIRC_NOT_A_DIGIT ||
                            read == UNIRC_DIGIT_TOO_LARGE)
                         : read == UNIRC_BAD_RADIX);

  fuzz::GuardedOutput<unichar> output(size);
  const int32_t written = unictfrm_IntToStr(output.data(), size, number, radix, width);
  FUZZ_CHECK(output.intact());
  if (written != UNIRC_OK) return;
  const size_t length = fuzz::length_of(output.data());
  FUZZ_CHECK(length < static_cast<size_t>(size));
  if (width != 0) return;  // a width may cut the leading digits
  FUZZ_CHECK(unictfrm_StrToInt(&value, output.data(), radix) == UNIRC_OK && value == number);
}

void check_soundex(const Units& text, int32_t variant, int32_t size) {
  fuzz::GuardedOutput<char> output(size);
  const int32_t result = unictfrm_Soundex(output.data(), size, text.data(), variant);
  FUZZ_CHECK(output.intact());
  FUZZ_CHECK(result == UNIRC_OK || result == UNIRC_OUTPUT_TOO_SMALL || result == UNIRC_BAD_OPTION);
  if (result != UNIRC_OK) return;
  // A letter (any byte: a skipped Thai vowel gives the next unit's low byte less 0x60), three
  // digits and the terminator.
  for (int i = 1; i < 4; ++i) FUZZ_CHECK(output.data()[i] >= '0' && output.data()[i] <= '9');
  FUZZ_CHECK(output.data()[4] == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  const auto radix = static_cast<int32_t>(input.pick(18));
  const auto width = static_cast<int32_t>(input.pick(36)) - 1;
  constexpr int32_t variants[] = {0, 1, 2, 42, 43, 3, -1};
  const int32_t variant = variants[input.pick(sizeof variants / sizeof variants[0])];
  const int32_t small = static_cast<int32_t>(input.pick(12)) - 1;
  uint32_t number = 0;
  for (int i = 0; i < 4; ++i) number = number << 8 | input.byte();
  const Units text = fuzz::terminated(input.rest<unichar>());
  const size_t length = fuzz::length_of(text.data());

  check_in_place(text, unictfrm_StrToUpper, unictfrm_ToUpper);
  check_in_place(text, unictfrm_StrToLower, unictfrm_ToLower);
  check_in_place(text, unictfrm_StrFoldASCII, unictfrm_FoldASCII);
  check_in_place(text, unictfrm_StrFoldCZone, unictfrm_FoldCZone);
  check_positions(text);
  check_digits(text, radix, width, small, number);
  check_soundex(text, variant, small);
  FUZZ_CHECK(static_cast<size_t>(unictype_Span(text.data(), number)) <= length);
  FUZZ_CHECK(static_cast<size_t>(unictype_CSpan(text.data(), number)) <= length);
  return 0;
}
