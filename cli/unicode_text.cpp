/*
 * Converts text between UTF-8 and UTF-16 and feeds operands or input lines, one at a time, to a
 * callback. Both converters call the library on zero-terminated runs and put each embedded 0 back
 * themselves, so a 0 inside the text survives in either direction.
 */
#include "unicode_text.h"

#include <cstdio>
#include <iostream>
#include <vector>

#include "failure.h"
#include "result_codes.h"

namespace talvek_uni {

Units units_of_utf8(const std::string& text, const std::string& where) {
  Units units;
  // A UTF-8 byte yields at most one unit, so this holds any run plus its terminator.
  std::vector<unichar> piece(text.size() + 1);
  // The reader stops at a 0 byte, which is a character of the text here.
  for (size_t at = 0; at <= text.size();) {
    const char* stop = nullptr;
    const size_t rest = text.size() - at;
    const int32_t result =
        uniutf8_unistrNFromUTF8(piece.data(), static_cast<int32_t>(piece.size()), text.c_str() + at,
                                static_cast<int32_t>(rest), &stop);
    const auto read = static_cast<size_t>(stop - (text.c_str() + at));
    if (result < 0) {
      const size_t offset = at + read;
      if (result == UNIUTF_OVERLONG || result == UNIUTF_ILL_FORMED)
        fail_input(where + ": byte " + std::to_string(offset) +
                   ": the text is not well-formed UTF-8 (" +
                   describe_result(result, CodeScheme::utf) + ")");
      fail_input(where + ": " + describe_result(result, CodeScheme::utf));
    }
    units.append(piece.data(), static_cast<size_t>(result));
    at += read;
    // Stopping short of the end means a 0 of the text: for "a", 0, "b" the first pass stops at 1,
    // the 0 is appended, and reading resumes at 2.
    if (at >= text.size()) break;
    units.push_back(0);
    ++at;
  }
  return units;
}

std::string utf8_of_units(const Units& units) {
  std::string text;
  // A unit needs at most three bytes; a surrogate pair takes four for its two units.
  std::vector<char> piece(3 * units.size() + 1);
  Units rest = units;
  for (unichar& unit : rest)
    if (unit >= 0xFFFE) unit = 0xFFFD;
  for (size_t at = 0; at <= rest.size();) {
    const unichar* stop = nullptr;
    const int32_t written = uniutf8_unistrToUTF8(piece.data(), static_cast<int32_t>(piece.size()),
                                                 rest.c_str() + at, &stop);
    if (written < 0)
      fail_input("cannot write the text as UTF-8: " + describe_result(written, CodeScheme::utf));
    text.append(piece.data(), static_cast<size_t>(written));
    at = static_cast<size_t>(stop - rest.c_str());
    if (at >= rest.size()) break;
    text.push_back(0);
    ++at;
  }
  return text;
}

// Each text is used before the next is decoded, so an ill-formed one fails after the earlier ones
// were handled.
void for_each_text(const std::vector<std::string>& operands,
                   const std::function<void(const Units&)>& use) {
  if (!operands.empty()) {
    size_t number = 0;
    for (const std::string& operand : operands)
      use(units_of_utf8(operand, "argument " + std::to_string(++number)));
    return;
  }
  std::string line;
  for (size_t number = 1; std::getline(std::cin, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    use(units_of_utf8(line, "line " + std::to_string(number)));
  }
}

size_t character_length(const unichar* p) {
  // p[1] is read only after a high surrogate, so a terminated string is never overrun; a lone
  // surrogate counts as one.
  return p[0] >= 0xD800 && p[0] < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000 ? 2 : 1;
}

std::string code_point_name(const unichar* p, size_t* length) {
  *length = character_length(p);
  // A lone surrogate keeps its own value here, while the pair D83D DE00 becomes 1F600.
  uint32_t value = p[0];
  if (*length == 2) uniutf32_unicodeToUTF32(&value, p);
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", value);
  return text;
}

}  // namespace talvek_uni
