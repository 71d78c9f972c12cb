// talvek-uni info: what the library knows about each character of a text.
#include <cstdio>
#include <string>

#include "arguments.h"
#include "commands.h"
#include "failure.h"
#include "file_io.h"
#include "unicode_text.h"

namespace talvek_uni {
namespace {

// Indexed by bits 31..28 of the property word.
const char* const kinds[16] = {
    "unassigned",  "control, format or space", "graphic", "surrogate", "private use", "", "", "",
    "noncharacter"};
// Indexed by bits 27..24 of the property word. The last entry covers four classes that share one
// value, so the word alone can't tell them apart.
const char* const bidi_classes[16] = {
    "ON", "L", "R",  "EN", "ES",  "ET", "AN",  "CS",
    "B",  "S", "WS", "AL", "NSM", "BN", "PDF", "LRE, RLE, LRO or RLO"};

// Ties a flag to its label; bit is a position counted from 0, not a mask.
struct Flag {
  uint32_t bit;
  const char* name;
};

// Bits 23..20 hold for every kind.
constexpr Flag common_flags[] = {
    {23, "delimiter"}, {22, "non-break"}, {21, "composing"}, {20, "nonspacing mark"}};
// The low bits change their meaning with the kind: bit 0 is "zero width" here but "alphabetic" in
// the graphic table. A table may therefore be applied only after the kind has been checked.
constexpr Flag control_flags[] = {{0, "zero width"},     {1, "space"},
                                  {2, "white space"},    {3, "ISO control"},
                                  {4, "bidi control"},   {5, "join control"},
                                  {6, "format control"}, {8, "ignorable in identifiers"}};
// Read only for kind 2, the graphic characters.
constexpr Flag graphic_flags[] = {{0, "alphabetic"},        {1, "ideographic"},
                                  {3, "composite"},         {4, "numeric"},
                                  {5, "decimal digit"},     {6, "extender"},
                                  {7, "hexadecimal digit"}, {8, "paired"},
                                  {9, "left of pair"},      {10, "dash"},
                                  {11, "hyphen"},           {12, "punctuation"},
                                  {13, "quotation mark"},   {14, "terminal punctuation"},
                                  {15, "currency symbol"},  {16, "diacritic"},
                                  {17, "identifier part"},  {19, "mathematical"}};

// Appends the labels of the set bits in table order. The array is taken by reference so that its
// length is deduced and tables of different sizes need no count.
template <size_t N>
void add_flags(std::string& names, uint32_t word, const Flag (&flags)[N]) {
  for (const Flag& flag : flags) {
    if ((word >> flag.bit & 1) == 0) continue;
    // names may already hold labels from an earlier table, so the separator depends on the string
    // and not on the position in this table.
    if (!names.empty()) names += ", ";
    names += flag.name;
  }
}

// Splits the word into kind, bidi class and flags. For 0x21000081 the kind is 2 and the class 1,
// and bits 7 and 0 are set, which gives "graphic; bidi L; alphabetic, hexadecimal digit".
std::string property_names(uint32_t word) {
  const uint32_t kind = word >> 28;
  std::string names = kinds[kind][0] != 0 ? kinds[kind] : "kind " + std::to_string(kind);
  names += std::string("; bidi ") + bidi_classes[word >> 24 & 0xF];
  std::string flags;
  add_flags(flags, word, common_flags);
  if (kind == 1) add_flags(flags, word, control_flags);
  if (kind == 2) add_flags(flags, word, graphic_flags);
  // The flags are collected apart so that a word without any ends after the bidi class, with no
  // dangling separator.
  return flags.empty() ? names : names + "; " + flags;
}

std::string characters(const Units& units) {
  std::string text;
  // code_point_name also reports how many units it took, so a surrogate pair is passed in one step
  // and named once.
  for (size_t i = 0; i < units.size();) {
    size_t length = 0;
    if (!text.empty()) text += ' ';
    text += code_point_name(units.c_str() + i, &length);
    i += length;
  }
  return text;
}

// The character and its UTF-8 form, unless it is a control or cannot be shown.
std::string shown(const Units& character) {
  // Kind 2 is graphic; for the others nothing is printed. The leading space belongs to the result,
  // so callers can append it without testing whether it is empty.
  const uint32_t kind = unictype_UTF16GetProperty(character.c_str()) >> 28;
  if (kind != 2) return "";
  return " " + utf8_of_units(character);
}

Units normalized(const Units& character, int32_t form) {
  // Room for the decomposition of one character. When the call fails the character itself is
  // returned, which describe then treats as having no decomposition.
  unichar out[64];
  int32_t length = 0;
  const unichar* stop = nullptr;
  if (unictfrm_DataNormalize(out, 64, character.c_str(), static_cast<int32_t>(character.size()),
                             &length, &stop, form) != UNIRC_OK)
    return character;
  return Units(out, static_cast<size_t>(length));
}

std::string case_line(const Units& character) {
  const unichar* p = character.c_str();
  // The mappings work in place, so each gets its own copy and the original stays for the
  // comparisons below.
  Units upper = character, lower = character;
  unictfrm_StrToUpper(upper.data());
  unictfrm_StrToLower(lower.data());
  // The tests run in order and the first that holds names the case. A pair is listed only where
  // the mapping changed the character, so a title case letter can show both.
  std::string kind = unictfrm_UTF16IsUpper(p)   ? "upper case"
                     : unictfrm_UTF16IsLower(p) ? "lower case"
                     : unictfrm_UTF16IsTitle(p) ? "title case"
                                                : "no case";
  if (upper != character) kind += "; upper " + characters(upper) + shown(upper);
  if (lower != character) kind += "; lower " + characters(lower) + shown(lower);
  return kind;
}

std::string numeric_line(const Units& character) {
  const unichar* p = character.c_str();
  // Zero and above is the value itself. -2 says that the value has to be fetched as a
  // floating-point number, so one half prints as 0.5. Other negative results mean that there is
  // none.
  const int32_t whole = unictfrm_UTF16ToIntValue(p);
  std::string line;
  if (whole >= 0) {
    line = "numeric value " + std::to_string(whole);
  } else if (whole == -2) {
    char text[32];
    std::snprintf(text, sizeof text, "numeric value %g", unictfrm_UTF16ToFloatValue(p));
    line = text;
  }
  // Asked separately because a character can be a hexadecimal digit without having a numeric
  // value: the letter A gives just "hexadecimal digit 10", while 7 gives both parts.
  const int32_t hex = unictfrm_UTF16ToHexValue(p);
  if (hex >= 0)
    line += (line.empty() ? "" : "; ") + std::string("hexadecimal digit ") + std::to_string(hex);
  return line;
}

// Prints the block for exactly one character, held in one or two units. Lines that would say
// nothing, such as an absent numeric value or an unchanged decomposition, are left out.
void describe(const Units& character) {
  size_t length = 0;
  const unichar* p = character.c_str();
  const std::string name = code_point_name(p, &length);
  const std::string utf8 = utf8_of_units(character);
  std::printf("%s%s  UTF-8 %s\n", name.c_str(), shown(character).c_str(),
              hex_bytes(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()).c_str());
  const uint32_t word = unictype_UTF16GetProperty(p);
  std::printf("  property word 0x%08X: %s\n", word, property_names(word).c_str());
  std::printf("  case: %s\n", case_line(character).c_str());
  const std::string numeric = numeric_line(character);
  if (!numeric.empty()) std::printf("  %s\n", numeric.c_str());
  std::printf("  combining class %d\n", static_cast<int>(unictfrm_GetCombiningClass(p)));
  // Form 2 gives the canonical and form 4 the compatibility decomposition. The second is compared
  // with the first, not with the character, so it appears only when it adds something: e acute has
  // the same result in both and gets one line.
  const Units canonical = normalized(character, 2);
  const Units compatibility = normalized(character, 4);
  if (canonical != character)
    std::printf("  canonical decomposition %s\n", characters(canonical).c_str());
  if (compatibility != canonical)
    std::printf("  compatibility decomposition %s\n", characters(compatibility).c_str());
}

// "U+XXXX" with one to six hexadecimal digits names a code point.
bool code_point_operand(const std::string& operand, Units& character) {
  // Three to eight characters are the prefix and one to six digits. False means "not this
  // notation", and run then reads the operand as ordinary text, as it does for U+XYZ.
  if (operand.size() < 3 || operand.size() > 8 || (operand[0] != 'U' && operand[0] != 'u') ||
      operand[1] != '+')
    return false;
  uint32_t value = 0;
  for (size_t i = 2; i < operand.size(); ++i) {
    const char c = operand[i];
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                             : -1;
    if (digit < 0) return false;
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  // Room for a surrogate pair and the closing 0: U+1F600 becomes D83D DE00 0.
  unichar units[3];
  // The operand has the right notation here, so a bad value ends in an error rather than being
  // taken as text. Zero is refused because the assignment below reads up to the first 0 and would
  // give an empty character.
  if (value == 0 || uniutf32_unicodeFromUTF32(units, value) != 0)
    fail_usage(operand + " is no code point from U+0001 to U+10FFFF");
  character = units;
  return true;
}

int run(const std::vector<std::string>& arguments) {
  const ParsedArguments parsed = parse_arguments(arguments, {});
  expect_operands(parsed, 1, 1000, "a text or U+XXXX");
  size_t number = 0;
  for (const std::string& operand : parsed.operands()) {
    // Counts the U+ operands too, so that the number in an error message is the position on the
    // command line.
    ++number;
    Units character;
    if (code_point_operand(operand, character)) {
      describe(character);
      continue;
    }
    const Units text = units_of_utf8(operand, "argument " + std::to_string(number));
    // Moves by whole characters, so both halves of a surrogate pair are described together. A
    // combining mark is a character of its own and gets its own block.
    for (size_t i = 0; i < text.size(); i += character_length(text.c_str() + i))
      describe(text.substr(i, character_length(text.c_str() + i)));
  }
  return exit_success;
}

}  // namespace

const Command info_command{
    "info", "show the properties of characters",
    "usage: talvek-uni info TEXT|U+XXXX...\n"
    "\n"
    "Shows, for every character of each TEXT (UTF-8) or for each code point U+XXXX, what the\n"
    "library's Unicode 3.1 character data say: the property word decoded into its kind, its\n"
    "bidirectional class and its flags, the case and the case pair, the numeric value, the\n"
    "canonical combining class and the canonical and compatibility decompositions.\n",
    run};

}  // namespace talvek_uni
