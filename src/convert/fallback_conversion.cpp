// Fallback conversion: UTF-16 to plain 8-bit text without a character set, keeping ASCII
// (and, on request, Latin-1) and transliterating what the table knows; the rest becomes "?".
#include "convert/fallback_table.h"
#include "text/utf16.h"

namespace tvu::convert {
namespace {

// UNIFLBAK_ONE_CHARACTER outranks UNIFLBAK_LATIN1: with both set, the lookup uses a
// single-character form while fallback_convert still copies U+0080..U+00FF unchanged.
// UNIFLBAK_LETTERS_ONLY has no effect without UNIFLBAK_ONE_CHARACTER.
FallbackForm form_of(uint32_t flags) {
  if ((flags & UNIFLBAK_ONE_CHARACTER) != 0)
    return (flags & UNIFLBAK_LETTERS_ONLY) != 0 ? FallbackForm::letters_only
                                                : FallbackForm::one_character;
  return (flags & UNIFLBAK_LATIN1) != 0 ? FallbackForm::latin1 : FallbackForm::descriptive;
}

constexpr char unknown[] = "?";

// The bytes that stand for `unit`.
const char* replacement(unichar unit, FallbackForm form) {
  if (unit >= 0xD800 && unit <= 0xDBFF) return unknown;
  const char* entry = fallback_entry(unit, form);
  return entry != nullptr ? entry : unknown;
}

// The bytes written, or UNIRC_FALLBACK_FULL when the output runs out (what was written
// stays).
int32_t fallback_convert(char* output, int32_t output_size, const unichar* input,
                         uint32_t input_length, uint32_t flags) {
  if (output == nullptr || output_size < 1) return UNIRC_FALLBACK_FULL;
  if (input == nullptr && input_length > 0) return UNIRC_FALLBACK_FULL;
  const auto size = static_cast<uint32_t>(output_size);
  const bool keep_latin1 = (flags & UNIFLBAK_LATIN1) != 0;
  const FallbackForm form = form_of(flags);
  uint32_t written = 0;
  for (uint32_t i = 0; i < input_length; ++i) {
    // Reached only with input left over, so an exact fit succeeds: three ASCII characters into a
    // size of 3 return 3, with no NUL added.
    if (written == size) return UNIRC_FALLBACK_FULL;
    const unichar c = input[i];
    if (c < 0x80 || (c < 0x100 && keep_latin1)) {
      output[written++] = static_cast<char>(c);
      continue;
    }
    for (const char* b = replacement(c, form); *b != 0; ++b) {
      // A replacement can be cut short: with one byte of room, U+00C4 in the descriptive form
      // writes "A" and fails before the "e".
      if (written == size) return UNIRC_FALLBACK_FULL;
      output[written++] = *b;
    }
  }
  return static_cast<int32_t>(written);
}

}  // namespace
}  // namespace tvu::convert

extern "C" TVU_API int32_t TVU_CALL uniflbak_DataConvert(char* output, int32_t output_size,
                                                         const unichar* input,
                                                         uint32_t input_length, uint32_t flags) {
  return tvu::convert::fallback_convert(output, output_size, input, input_length, flags);
}

extern "C" TVU_API int32_t TVU_CALL uniflbak_Convert(char* output, int32_t output_size,
                                                     const unichar* input, uint32_t flags) {
  // Checked here as well, because this function stores terminators into the output itself.
  if (output == nullptr || output_size < 1) return UNIRC_FALLBACK_FULL;
  const auto length = input != nullptr ? static_cast<uint32_t>(tvu::text::length(input)) : 0u;
  if (length == 0) {
    output[0] = 0;
    return 0;
  }
  const int32_t written = tvu::convert::fallback_convert(output, output_size, input, length, flags);
  // An exact fit leaves no room for the NUL and counts as full: "abc" needs a size of 4, and with
  // 3 the terminator replaces the "c".
  if (written >= 0 && written < output_size) {
    output[written] = 0;
    return written;
  }
  output[output_size - 1] = 0;
  return UNIRC_FALLBACK_FULL;
}
