// talvek-uni soundex: Soundex codes of words.
#include <cstdio>
#include <sstream>

#include "arguments.h"
#include "commands.h"
#include "failure.h"
#include "unicode_text.h"

namespace talvek_uni {
namespace {

constexpr OptionRule options[] = {{"variant", 0, true}};

// The code as text: a Thai variant's first letter is a TIS-620 byte, shown as its character.
std::string soundex(const Units& word, int32_t variant) {
  char code[8];
  const int32_t result = unictfrm_Soundex(code, sizeof code, word.c_str(), variant);
  if (result != UNIRC_OK) fail_library("cannot form the Soundex code", result);
  Units text;
  for (const char c : std::string(code)) {
    // char may be signed, in which case 0xA1 would be negative and fail the test below.
    const auto byte = static_cast<unsigned char>(c);
    // Adding 0x0D60 takes byte 0xA1 to U+0E01, the first Thai letter; lower bytes such as ASCII
    // pass unchanged.
    text.push_back(static_cast<unichar>(byte >= 0xA1 ? 0x0D60 + byte : byte));
  }
  return utf8_of_units(text);
}

int run(const std::vector<std::string>& arguments) {
  const ParsedArguments parsed = parse_arguments(arguments, options);
  int32_t variant = 0;
  if (const std::optional<std::string> chosen = parsed.value("variant")) {
    // Compared as text before std::stoi, so that call does not meet a non-number, and spellings
    // such as 02 are refused too.
    if (*chosen != "0" && *chosen != "1" && *chosen != "2" && *chosen != "42" && *chosen != "43")
      fail_usage("unknown variant '" + *chosen + "' (0, 1, 2, 42 or 43)");
    variant = std::stoi(*chosen);
  }
  for_each_text(parsed.operands(), [variant](const Units& text) {
    // Words are separated by white space.
    size_t at = 0;
    // For ' ab  cd', at moves to 1 and end to 3, giving ab; the next round runs from 5 to 7 and
    // gives cd.
    while (at < text.size()) {
      while (at < text.size() && unictype_IsWhiteSpace(text[at])) ++at;
      size_t end = at;
      while (end < text.size() && !unictype_IsWhiteSpace(text[end])) ++end;
      // White space at the end of the text leaves at and end both at its size, which is no word.
      if (end > at) {
        // A copy is needed: soundex passes c_str() without a length, so the word must end where
        // its string does.
        const Units word = text.substr(at, end - at);
        std::printf("%s\t%s\n", utf8_of_units(word).c_str(), soundex(word, variant).c_str());
      }
      at = end;
    }
  });
  return exit_success;
}

}  // namespace

const Command soundex_command{
    "soundex", "show the Soundex codes of words",
    "usage: talvek-uni soundex [--variant 0|1|2|42|43] [WORD...]\n"
    "\n"
    "Writes each word with its Soundex code, a letter and three digits: the WORDs, or the\n"
    "words of each line of the standard input without one. The variant chooses the letters\n"
    "taken: 0 (the default) ASCII letters, 1 Latin-1 letters, 2 Latin-1 letters up to the\n"
    "first character that is none; 42 and 43 Thai and Latin-1 letters, 42 skipping a\n"
    "leading vowel, 43 taking it as the first letter.\n",
    run};

}  // namespace talvek_uni
