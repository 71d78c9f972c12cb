/*
 * Supplies the one- to three-byte texts that fallback conversion writes in place of UTF-16 units
 * it cannot copy. The rows list a code with its forms, and constexpr functions unfold them at
 * compile time into arrays indexed by form and low byte. A short page list, keyed by the high
 * byte, points into those arrays; fallback_entry picks the page, checks the low byte against its
 * range and returns a pointer into the constant data. Nothing changes at run time, so a lookup
 * needs no setup call and no lock. A null result means no entry, and the caller chooses what to
 * write then.
 */
#include "convert/fallback_table.h"

#include <array>
#include <cstddef>

namespace tvu::convert {
namespace {

// One entry: up to three bytes, NUL-padded; an empty entry is no entry.
struct Entry {
  // The fourth byte stays 0 even after a three-byte text, so the array can be handed out as a
  // NUL-terminated string.
  char bytes[4];
  constexpr Entry() : bytes{} {}
  // N counts the literal's closing NUL: "1/4" has N = 4, passes the check and copies three bytes.
  // An empty literal has N = 1 and does not compile, so an absent form has to be written as none.
  template <size_t N>
  constexpr Entry(const char (&text)[N]) : bytes{} {  // NOLINT: rows are written as literals
    static_assert(N >= 2 && N <= 4, "an entry holds one to three bytes");
    for (size_t i = 0; i + 1 < N; ++i) bytes[i] = text[i];
  }
};
// Its first byte is 0, which fallback_entry takes as absent. A code without a row ends up the same
// way, since the page arrays start out zeroed.
constexpr Entry none{};

// Page 0 (U+00A0..U+00FF) has no Latin-1 form: with the Latin-1 flag those characters are
// copied and never looked up.
struct LatinRow {
  // Only the low byte is used, as the array index; the page follows from the table the row stands
  // in. A code of another page would compile and silently land in the slot of an unrelated
  // character.
  uint16_t code;
  // The rows fill these members by position. All have the same type, so changing their order would
  // still compile but would swap the forms.
  Entry descriptive, one_character, letters_only;
};

// Page 1 rows whose four forms are one and the same character.
struct SameRow {
  uint16_t code;
  Entry all;
};

// For page 1 rows whose forms differ. It has a latin1 member, which LatinRow lacks, because
// characters above U+00FF are looked up even when the Latin-1 flag is set.
struct ExtendedRow {
  uint16_t code;
  Entry latin1, descriptive, one_character, letters_only;
};

// U+00C4 gives "Ae", "A" and "A". U+00A9 gives "(C)", "c" and, for letters_only, nothing, which
// fallback conversion turns into "?". A row of three none entries has the same effect as leaving
// the row out.
constexpr LatinRow page_0_rows[] = {
    {0x00A0, " ", " ", none},
    {0x00A1, "!", "!", none},
    {0x00A2, "c/", "c", none},
    {0x00A3, "L-", "L", none},
    {0x00A4, "C", "C", none},
    {0x00A5, "Y=", "Y", none},
    {0x00A6, "|", "|", none},
    {0x00A7, "Sec", "S", none},
    {0x00A8, none, none, none},
    {0x00A9, "(C)", "c", none},
    {0x00AA, "a", "a", "a"},
    {0x00AB, "\042", "\042", none},
    {0x00AC, "not", "~", none},
    {0x00AD, "-", "-", none},
    {0x00AE, "(R)", "r", none},
    {0x00AF, none, none, none},
    {0x00B0, "Deg", "D", none},
    {0x00B1, "+/-", none, none},
    {0x00B2, "^2", "2", none},
    {0x00B3, "^3", "3", none},
    {0x00B4, "'", none, none},
    {0x00B5, "not", none, none},
    {0x00B6, "par", none, none},
    {0x00B7, ".", none, none},
    {0x00B8, none, none, none},
    {0x00B9, "^1", "1", none},
    {0x00BA, "o", "o", "o"},
    {0x00BB, "\042", "\042", none},
    {0x00BC, "1/4", none, none},
    {0x00BD, "1/2", none, none},
    {0x00BE, "3/4", none, none},
    {0x00BF, none, none, none},
    {0x00C0, "A`", "A", "A"},
    {0x00C1, "A'", "A", "A"},
    {0x00C2, "A^", "A", "A"},
    {0x00C3, "A~", "A", "A"},
    {0x00C4, "Ae", "A", "A"},
    {0x00C5, "Aa", "A", "A"},
    {0x00C6, "Ae", "A", "A"},
    {0x00C7, "C,", "C", "C"},
    {0x00C8, "E`", "E", "E"},
    {0x00C9, "E'", "E", "E"},
    {0x00CA, "E^", "E", "E"},
    {0x00CB, "E\042", "E", "E"},
    {0x00CC, "I`", "I", "I"},
    {0x00CD, "I'", "I", "I"},
    {0x00CE, "I^", "I", "I"},
    {0x00CF, "I\042", "I", "I"},
    {0x00D0, "D", "D", "D"},
    {0x00D1, "N~", "N", "N"},
    {0x00D2, "O`", "O", "O"},
    {0x00D3, "O'", "O", "O"},
    {0x00D4, "O^", "O", "O"},
    {0x00D5, "O~", "O", "O"},
    {0x00D6, "Oe", "O", "O"},
    {0x00D7, "x", "x", none},
    {0x00D8, "Oe", "O", "O"},
    {0x00D9, "U`", "U", "U"},
    {0x00DA, "U'", "U", "U"},
    {0x00DB, "U^", "U", "U"},
    {0x00DC, "Ue", "U", "U"},
    {0x00DD, "Y'", "Y", "Y"},
    {0x00DE, "Th", "T", "T"},
    {0x00DF, "ss", "s", "s"},
    {0x00E0, "a`", "a", "a"},
    {0x00E1, "a'", "a", "a"},
    {0x00E2, "a^", "a", "a"},
    {0x00E3, "a~", "a", "a"},
    {0x00E4, "ae", "a", "a"},
    {0x00E5, "aa", "a", "a"},
    {0x00E6, "ae", "a", "a"},
    {0x00E7, "c,", "c", "c"},
    {0x00E8, "e`", "e", "e"},
    {0x00E9, "e'", "e", "e"},
    {0x00EA, "e^", "e", "e"},
    {0x00EB, "e\042", "e", "e"},
    {0x00EC, "i`", "i", "i"},
    {0x00ED, "i'", "i", "i"},
    {0x00EE, "i^", "i", "i"},
    {0x00EF, "i\042", "i", "i"},
    {0x00F0, "d", "d", "d"},
    {0x00F1, "n~", "n", "n"},
    {0x00F2, "o`", "o", "o"},
    {0x00F3, "o'", "o", "o"},
    {0x00F4, "o^", "o", "o"},
    {0x00F5, "o~", "o", "o"},
    {0x00F6, "oe", "o", "o"},
    {0x00F7, "/", "/", none},
    {0x00F8, "oe", "o", "o"},
    {0x00F9, "u`", "u", "u"},
    {0x00FA, "u'", "u", "u"},
    {0x00FB, "u^", "u", "u"},
    {0x00FC, "ue", "u", "u"},
    {0x00FD, "y'", "y", "y"},
    {0x00FE, "th", "t", "t"},
    {0x00FF, "y\042", "y", "y"},
};

// {0x0141, "L"} makes U+0141 "L" in all four forms. If a code also stood in page_1_rows, that row
// would win, because make_page_1 applies this table first.
constexpr SameRow page_1_same_rows[] = {
    {0x0102, "A"}, {0x0103, "a"}, {0x0104, "A"}, {0x0105, "a"}, {0x010A, "C"}, {0x010B, "c"},
    {0x010E, "D"}, {0x010F, "d"}, {0x0114, "E"}, {0x0115, "e"}, {0x0116, "E"}, {0x0117, "e"},
    {0x0118, "E"}, {0x0119, "e"}, {0x011A, "E"}, {0x011B, "e"}, {0x011E, "G"}, {0x011F, "g"},
    {0x0120, "G"}, {0x0121, "g"}, {0x0126, "H"}, {0x0127, "h"}, {0x012C, "I"}, {0x012D, "i"},
    {0x012E, "I"}, {0x012F, "i"}, {0x0130, "I"}, {0x0131, "i"}, {0x0138, "g"}, {0x013D, "L"},
    {0x013E, "l"}, {0x0141, "L"}, {0x0142, "l"}, {0x0147, "N"}, {0x0148, "n"}, {0x014E, "O"},
    {0x014F, "o"}, {0x0158, "R"}, {0x0159, "r"}, {0x0164, "T"}, {0x0165, "t"}, {0x0166, "T"},
    {0x0167, "t"}, {0x016C, "U"}, {0x016D, "u"}, {0x0172, "U"}, {0x0173, "u"}, {0x017B, "Z"},
    {0x017C, "z"}, {0x017F, "s"}, {0x0180, "b"}, {0x0181, "B"}, {0x0182, "B"}, {0x0183, "b"},
    {0x0184, "6"}, {0x0185, "6"}, {0x0186, "O"}, {0x0187, "C"}, {0x0188, "c"}, {0x0189, "D"},
    {0x018A, "D"}, {0x018B, "D"}, {0x018C, "d"}, {0x018D, "d"}, {0x018E, "E"}, {0x018F, "E"},
    {0x0190, "E"}, {0x0191, "F"}, {0x0192, "f"}, {0x0193, "G"}, {0x0196, "I"}, {0x0197, "I"},
    {0x0198, "K"}, {0x0199, "k"}, {0x019A, "l"}, {0x019C, "U"}, {0x019D, "N"}, {0x019E, "n"},
    {0x019F, "O"}, {0x01A0, "O"}, {0x01A1, "o"}, {0x01A4, "P"}, {0x01A5, "p"}, {0x01A6, "R"},
    {0x01A7, "2"}, {0x01A8, "2"}, {0x01AC, "T"}, {0x01AD, "t"}, {0x01AE, "T"}, {0x01AF, "U"},
    {0x01B0, "u"}, {0x01B1, "U"}, {0x01B2, "V"}, {0x01B3, "Y"}, {0x01B4, "y"}, {0x01B5, "Z"},
    {0x01B6, "z"}, {0x01BC, "5"}, {0x01BD, "5"}, {0x01BF, "w"}, {0x01CD, "A"}, {0x01CE, "a"},
    {0x01CF, "I"}, {0x01D0, "i"}, {0x01D1, "O"}, {0x01D2, "o"}, {0x01D3, "U"}, {0x01D4, "u"},
    {0x01DD, "e"}, {0x01E4, "G"}, {0x01E5, "g"}, {0x01E6, "G"}, {0x01E7, "g"}, {0x01E8, "K"},
    {0x01E9, "k"}, {0x01EA, "O"}, {0x01EB, "o"}, {0x01F0, "j"}, {0x01F7, "W"},
};

// The octal escapes are Latin-1 bytes, such as \264 for the acute accent and \257 for the macron:
// U+0106 is "C" plus the accent byte in the latin1 form, "C'" in the descriptive form and plain
// "C" in the other two. An octal escape ends after three digits, so "\323e" is two bytes; a
// hexadecimal escape would take the "e" as a further digit.
constexpr ExtendedRow page_1_rows[] = {
    {0x0100, "A\257", "A", "A", "A"},
    {0x0101, "a\257", "a", "a", "a"},
    {0x0106, "C\264", "C'", "C", "C"},
    {0x0107, "c\264", "c'", "c", "c"},
    {0x0108, "C^", "C^", "C", "C"},
    {0x0109, "c^", "c^", "c", "c"},
    {0x010C, "Ch", "Ch", "C", "C"},
    {0x010D, "ch", "ch", "c", "c"},
    {0x0110, "Dj", "Dj", "D", "D"},
    {0x0111, "dj", "dj", "d", "d"},
    {0x0112, "E\257", "E", "E", "E"},
    {0x0113, "e\257", "e", "e", "e"},
    {0x011C, "G^", "G^", "G", "G"},
    {0x011D, "g^", "g^", "g", "g"},
    {0x0122, "G\270", "G", "G", "G"},
    {0x0123, "g\270", "g", "g", "g"},
    {0x0124, "H^", "H^", "H", "H"},
    {0x0125, "h^", "h^", "h", "h"},
    {0x0128, "I~", "I~", "I", "I"},
    {0x0129, "i~", "i~", "i", "i"},
    {0x012A, "I\257", "I", "I", "I"},
    {0x012B, "i\257", "i", "i", "i"},
    {0x0132, "Ij", "Ij", "Y", "Y"},
    {0x0133, "ij", "ij", "y", "y"},
    {0x0134, "J^", "J^", "J", "J"},
    {0x0135, "j^", "j^", "j", "j"},
    {0x0136, "K\270", "K", "K", "K"},
    {0x0137, "k\270", "k", "k", "k"},
    {0x0139, "L\264", "L'", "L", "L"},
    {0x013A, "l\264", "l'", "l", "l"},
    {0x013B, "L\270", "L", "L", "L"},
    {0x013C, "l\270", "l", "l", "l"},
    {0x013F, "L\267", "L", "L", "L"},
    {0x0140, "l\267", "l", "l", "l"},
    {0x0143, "N\264", "N'", "N", "N"},
    {0x0144, "n\264", "n'", "n", "n"},
    {0x0145, "N\270", "N", "N", "N"},
    {0x0146, "n\270", "n", "n", "n"},
    {0x0149, "'n", "'n", "n", "n"},
    {0x014A, "Ng", "Ng", "N", "N"},
    {0x014B, "ng", "ng", "n", "n"},
    {0x014C, "O\257", "O", "O", "O"},
    {0x014D, "o\257", "o", "o", "o"},
    {0x0150, "O\264\264", "O\042", "O", "O"},
    {0x0151, "o\264\264", "o\042", "o", "o"},
    {0x0152, "Oe", "Oe", "O", "O"},
    {0x0153, "oe", "oe", "o", "o"},
    {0x0154, "R\264", "R'", "R", "R"},
    {0x0155, "r\264", "r'", "r", "r"},
    {0x0156, "R\270", "R", "R", "R"},
    {0x0157, "r\270", "r", "r", "r"},
    {0x015A, "S\264", "S'", "S", "S"},
    {0x015B, "s\264", "s'", "s", "s"},
    {0x015C, "S^", "S^", "S", "S"},
    {0x015D, "s^", "s^", "s", "s"},
    {0x015E, "S\270", "S", "S", "S"},
    {0x015F, "s\270", "s", "s", "s"},
    {0x0160, "Sh", "Sh", "S", "S"},
    {0x0161, "sh", "sh", "s", "s"},
    {0x0162, "T\270", "T", "T", "T"},
    {0x0163, "t\270", "t", "t", "t"},
    {0x0168, "U~", "U~", "U", "U"},
    {0x0169, "u~", "u~", "u", "u"},
    {0x016A, "U\257", "U", "U", "U"},
    {0x016B, "u\257", "u", "u", "u"},
    {0x016E, "U\260", "U", "U", "U"},
    {0x016F, "u\260", "u", "u", "u"},
    {0x0170, "U\264\264", "U\042", "U", "U"},
    {0x0171, "u\264\264", "u\042", "u", "u"},
    {0x0174, "W^", "W^", "W", "W"},
    {0x0175, "w^", "w^", "w", "w"},
    {0x0176, "Y^", "Y^", "Y", "Y"},
    {0x0177, "y^", "y^", "y", "y"},
    {0x0178, "Y\250", "Y\042", "Y", "Y"},
    {0x0179, "Z\264", "Z'", "Z", "Z"},
    {0x017A, "z\264", "z'", "z", "z"},
    {0x017D, "Zh", "Zh", "Z", "Z"},
    {0x017E, "zh", "zh", "z", "z"},
    {0x0194, "Gh", "Gh", "G", "G"},
    {0x0195, "hv", "hv", "h", "h"},
    {0x019B, "tl", "tl", "t", "t"},
    {0x01A2, "Gh", "Gh", "G", "G"},
    {0x01A3, "gh", "gh", "g", "g"},
    {0x01A9, "Sh", "Sh", "S", "S"},
    {0x01AA, "shw", "shw", "s", "s"},
    {0x01AB, "tj", "tj", "t", "t"},
    {0x01B7, "Zh", "Zh", "Z", "Z"},
    {0x01B8, "`", "`", "`", none},
    {0x01B9, "`", "`", "`", none},
    {0x01BA, "zhw", "zhw", "z", "z"},
    {0x01BB, "dz", "dz", "d", "d"},
    {0x01BE, "ts", "ts", "t", "t"},
    {0x01C0, "|", "|", "|", none},
    {0x01C1, "||", "||", "|", none},
    {0x01C2, "|=", "|=", "|", none},
    {0x01C3, "!", "!", "!", none},
    {0x01C4, "DZh", "DZh", "D", "D"},
    {0x01C5, "Dzh", "Dzh", "D", "D"},
    {0x01C6, "dzh", "dzh", "d", "d"},
    {0x01C7, "LJ", "LJ", "L", "L"},
    {0x01C8, "Lj", "Lj", "L", "L"},
    {0x01C9, "lj", "lj", "l", "l"},
    {0x01CA, "NJ", "NJ", "N", "N"},
    {0x01CB, "Nj", "Nj", "N", "N"},
    {0x01CC, "nj", "nj", "n", "n"},
    {0x01D5, "\334\257", "U\042", "U", "U"},
    {0x01D6, "\374\257", "u\042", "u", "u"},
    {0x01D7, "\334\264", "U\042\264", "U", "U"},
    {0x01D8, "\374\264", "u\042\264", "u", "u"},
    {0x01D9, "\334", "U\042", "U", "U"},
    {0x01DA, "\374", "u\042", "u", "u"},
    {0x01DB, "\334`", "U\042`", "U", "U"},
    {0x01DC, "\374`", "u\042`", "u", "u"},
    {0x01DE, "\304\257", "A\042", "A", "A"},
    {0x01DF, "\344\257", "a\042", "a", "a"},
    {0x01E0, "A\257", "A", "A", "A"},
    {0x01E1, "a\257", "a", "a", "a"},
    {0x01E2, "\306\257", "Ae", "A", "A"},
    {0x01E3, "\346\257", "ae", "a", "a"},
    {0x01EC, "O\257", "O", "O", "O"},
    {0x01ED, "o\257", "o", "o", "o"},
    {0x01EE, "Dzh", "Dzh", "V", "V"},
    {0x01EF, "dzh", "dzh", "v", "v"},
    {0x01F1, "DZ", "DZ", "D", "D"},
    {0x01F2, "Dz", "Dz", "D", "D"},
    {0x01F3, "dz", "dz", "d", "d"},
    {0x01F4, "G\264", "G'", "G", "G"},
    {0x01F5, "g\264", "g'", "g", "g"},
    {0x01F6, "Hv", "Hv", "H", "H"},
    {0x01F8, "N`", "N`", "N", "N"},
    {0x01F9, "n`", "n`", "n", "n"},
    {0x01FA, "\305\264", "Aa'", "A", "A"},
    {0x01FB, "\345\264", "aa'", "a", "a"},
    {0x01FC, "\306\264", "Ae'", "A", "A"},
    {0x01FD, "\346\264", "ae'", "a", "a"},
    {0x01FE, "\323e", "Oe'", "O", "O"},
    {0x01FF, "\363e", "oe'", "o", "o"},
};

// Each form has a slot for every possible low byte, so building a page and reading it are plain
// indexing, [form][low byte], without a search.
constexpr uint32_t form_count = 4;
using FormArrays = std::array<std::array<Entry, 256>, form_count>;

// The enumerator's value is the index. The lists in pages are written by position, so FallbackForm
// must number latin1, descriptive, one_character and letters_only from 0 to 3 in that order.
constexpr uint32_t at(FallbackForm form) { return static_cast<uint32_t>(form); }

constexpr FormArrays make_page_0() {
  // The braces make each slot an empty entry. The latin1 array stays empty throughout, and the
  // page list gives null for that form instead of pointing to it.
  FormArrays page{};
  for (const LatinRow& row : page_0_rows) {
    const uint32_t low = row.code & 0xFFu;
    page[at(FallbackForm::descriptive)][low] = row.descriptive;
    page[at(FallbackForm::one_character)][low] = row.one_character;
    page[at(FallbackForm::letters_only)][low] = row.letters_only;
  }
  return page;
}

constexpr FormArrays make_page_1() {
  FormArrays page{};
  // These rows must be applied before the extended ones: both loops write to the same slots, and
  // the later write stays.
  for (const SameRow& row : page_1_same_rows)
    for (uint32_t form = 0; form < form_count; ++form) page[form][row.code & 0xFFu] = row.all;
  for (const ExtendedRow& row : page_1_rows) {
    const uint32_t low = row.code & 0xFFu;
    page[at(FallbackForm::latin1)][low] = row.latin1;
    page[at(FallbackForm::descriptive)][low] = row.descriptive;
    page[at(FallbackForm::one_character)][low] = row.one_character;
    page[at(FallbackForm::letters_only)][low] = row.letters_only;
  }
  return page;
}

// Page 0xFB: the Latin ligatures U+FB00..U+FB06, spelled out in the Latin-1 and descriptive
// forms and cut to their first letter in the other two.
constexpr Entry ligatures_spelled[] = {"ff", "fi", "fl", "ffi", "ffl", "st", "st"};
// Runs parallel to ligatures_spelled: slot i stands for U+FB00 + i in both, so slot 3 is "ffi"
// there and "f" here. Both must hold the seven entries that the page range 0x00..0x06 promises, or
// a lookup would read past the end.
constexpr Entry ligatures_first_letter[] = {"f", "f", "f", "f", "f", "s", "s"};

// Page 0xFF: U+FF01..U+FF5E are the fullwidth forms of U+0021..U+007E, in every form.
constexpr std::array<Entry, 0x5E> make_fullwidth() {
  // U+FF01..U+FF5E are 0x5E characters, which is the array's size and also the last low byte of
  // the page, because the page starts at 1.
  std::array<Entry, 0x5E> entries{};
  // Slot 0x20 belongs to U+FF21 and gets 0x21 + 0x20 = 0x41, the letter "A". The other bytes stay
  // 0 and end the string.
  for (uint32_t i = 0; i < entries.size(); ++i) entries[i].bytes[0] = static_cast<char>(0x21 + i);
  return entries;
}

// Built by the compiler as constants, so the arrays are complete before any code runs, whatever
// the initialisation order of other static objects.
constexpr FormArrays page_0 = make_page_0();
constexpr FormArrays page_1 = make_page_1();
constexpr std::array<Entry, 0x5E> fullwidth = make_fullwidth();

// A present page: its first and last low byte and, per form, the entries from first to last
// (null: the form has no entries on this page).
struct Page {
  // Must be unique in the page list, since the lookup stops at the first page with a matching high
  // byte.
  uint8_t high;
  // Behind each non-null form pointer there must be last - first + 1 entries; the lookup checks a
  // low byte against this range only, not against an array size.
  uint8_t first;
  uint8_t last;
  // Each pointer leads to the entry of the first low byte, not of low byte 0, which is why
  // fallback_entry subtracts first.
  const Entry* forms[form_count];  // latin1, descriptive, one_character, letters_only
};

// Page 0 begins at 0xA0, so its pointers are moved on by 0xA0, leaving the 96 slots up to 0xFF.
// U+0080..U+009F lie below that range and have no entry.
constexpr Page pages[] = {
    {0x00, 0xA0, 0xFF,
     {nullptr, &page_0[at(FallbackForm::descriptive)][0xA0],
      &page_0[at(FallbackForm::one_character)][0xA0],
      &page_0[at(FallbackForm::letters_only)][0xA0]}},
    {0x01, 0x00, 0xFF,
     {page_1[0].data(), page_1[1].data(), page_1[2].data(), page_1[3].data()}},
    {0xFB, 0x00, 0x06,
     {ligatures_spelled, ligatures_spelled, ligatures_first_letter, ligatures_first_letter}},
    {0xFF, 0x01, 0x5E, {fullwidth.data(), fullwidth.data(), fullwidth.data(), fullwidth.data()}},
};

}  // namespace

// The returned text is in static storage, so the caller must not free it. For U+FB03 the high byte
// 0xFB picks the ligature page and the low byte 3 picks slot 3: "ffi" in the latin1 and
// descriptive forms, "f" in the others.
const char* fallback_entry(unichar unit, FallbackForm form) {
  const uint32_t high = unit >> 8;
  const uint32_t low = unit & 0xFFu;
  for (const Page& page : pages) {
    if (page.high != high) continue;
    // Must come before the indexing below, which relies on low being at least first. U+FF5F, for
    // example, has low byte 0x5F, above the page's 0x5E, and gets null. The search can end here
    // because no other page has this high byte.
    if (low < page.first || low > page.last || page.forms[at(form)] == nullptr) return nullptr;
    const Entry& entry = page.forms[at(form)][low - page.first];
    // An empty entry is reported as null, not as an empty string. Otherwise fallback conversion
    // would write nothing for U+00A8 and the character would vanish instead of becoming "?".
    return entry.bytes[0] != 0 ? entry.bytes : nullptr;
  }
  // No page has this high byte, as with U+20AC, the euro sign, whose high byte is 0x20.
  return nullptr;
}

}  // namespace tvu::convert
