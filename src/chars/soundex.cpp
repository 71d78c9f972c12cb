// Soundex codes: a first letter and three digits, for Latin and Thai words.
#include <cstring>

#include "chars/generated/char_tables.h"
#include "chars/property_word.h"
#include "talvekuni.h"

namespace {

namespace g = tvu::chars::generated;

constexpr int32_t code_size = 5;  // four code characters and a NUL
constexpr uint32_t thai_last = 0x0E4E;
constexpr uint32_t leading_vowel_first = 0x0E40;
constexpr uint32_t leading_vowel_last = 0x0E44;

bool is_alphabetic(uint32_t unit) {
  // Both bits must be set, hence the comparison with the whole mask and not with 0.
  return (tvu::chars::unit_property(static_cast<uint16_t>(unit)) & 0x20000001u) == 0x20000001u;
}

bool is_thai(uint32_t unit) { return unit >= g::soundex_thai_first && unit <= thai_last; }

// Call only when is_thai(unit) holds; a lower unit would wrap the unsigned subtraction and index
// far outside the table.
uint8_t thai_digit(uint32_t unit) { return g::soundex_thai_digit[unit - g::soundex_thai_first]; }

// Builds the code in place over a buffer that already holds "Z000", so unfilled positions keep
// their 0 and the NUL at index 4 stays. Callers test complete() before each letter, as next() has
// no bounds check of its own.
class Code {
 public:
  explicit Code(char* output) : output_(output) {}
  bool complete() const { return filled_ == 4; }
  bool empty() const { return filled_ == 0; }

  void first(char letter, uint8_t digit) {
    output_[0] = letter;
    filled_ = 1;
    last_ = digit;
  }

  // A letter after the first: its digit is written when it is not 0 and not a repeat.
  void next(uint8_t digit) {
    // last_ changes even when nothing is written, so a letter of digit 0 separates repeats: digits
    // 2, 2 write one 2, but 2, 0, 2 write two.
    if (digit != '0' && digit != last_) output_[filled_++] = static_cast<char>(digit);
    last_ = digit;
  }

  void latin(uint32_t unit) {
    const uint8_t digit = g::soundex_digit[unit];
    if (empty())
      first(static_cast<char>(g::soundex_first_letter[unit]), digit);
    else
      next(digit);
  }

 private:
  char* output_;
  int32_t filled_ = 0;
  uint8_t last_ = '0';
};

// With stop_at_other the first unit that is no accepted letter ends the code, even at the start of
// the word; otherwise such units are skipped.
void latin_soundex(Code& code, const unichar* word, uint32_t limit, bool stop_at_other) {
  for (; *word != 0 && !code.complete(); ++word) {
    if (is_alphabetic(*word) && *word <= limit)
      code.latin(*word);
    else if (stop_at_other)
      return;
  }
}

void thai_soundex(Code& code, const unichar* word, bool skip_leading_vowel) {
  for (; *word != 0 && !code.complete(); ++word) {
    const uint32_t unit = *word;
    if (!is_alphabetic(unit)) continue;
    if (unit <= 0xFF) {
      code.latin(unit);
    } else if (is_thai(unit)) {
      if (!code.empty()) {
        code.next(thai_digit(unit));
        continue;
      }
      uint32_t letter = unit;
      if (skip_leading_vowel && unit >= leading_vowel_first && unit <= leading_vowel_last) {
        ++word;
        // Returning here keeps the loop's own ++word from stepping past the terminator.
        if (*word == 0) return;
        letter = *word;
      }
      // The digit of a unit outside the Thai letters after a skipped vowel is 0.
      const uint8_t digit = is_thai(letter) ? thai_digit(letter) : '0';
      // Maps the low byte into a single-byte code: U+0E01 gives 0x01 - 0x60, which is 0xA1 as a
      // byte.
      code.first(static_cast<char>((letter & 0xFFu) - 0x60u), digit);
    }
  }
}

}  // namespace

extern "C" TVU_API int32_t TVU_CALL unictfrm_Soundex(char* output, int32_t output_size,
                                                     const unichar* word, int32_t variant) {
  if (output_size < code_size) return UNIRC_OUTPUT_TOO_SMALL;
  if (output == nullptr) return UNIRC_NULL_POINTER;
  // Written before the variant is checked, so a bad variant or a null word still leaves a
  // terminated "Z000".
  std::memcpy(output, "Z000", code_size);
  // As unsigned, a negative variant becomes a huge number and fails the range check below.
  const uint32_t mode = static_cast<uint32_t>(variant);
  if (mode > 2 && mode != 42 && mode != 43) return UNIRC_BAD_OPTION;
  if (word == nullptr) return UNIRC_OK;
  Code code(output);
  if (mode <= 2)
    latin_soundex(code, word, mode == 0 ? 0x7Fu : 0xFFu, mode == 2);
  else
    thai_soundex(code, word, mode == 42);
  return UNIRC_OK;
}
