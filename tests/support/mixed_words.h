#pragma once
// A large, reproducible list of words in many scripts for the collation laws and benchmarks:
// Latin with accents (precomposed and as combining marks, in both orders) and case, Cyrillic
// with its contractions, Greek with breathings, hiragana and katakana with voiced marks
// (precomposed, combining, halfwidth), Hangul syllables and jamo, ideographs of the basic and
// supplementary planes, Thai with prevowels, digits and punctuation. Built from a fixed seed
// with the raw output of std::mt19937, whose sequence the standard fixes.
#include <cstdint>
#include <random>
#include <vector>

#include "talvekuni.h"

namespace mixed_words {

using Word = std::vector<unichar>;

namespace detail {

class Source {
 public:
  explicit Source(uint32_t seed) : engine_(seed) {}
  uint32_t below(uint32_t n) { return static_cast<uint32_t>(engine_() % n); }
  bool one_in(uint32_t n) { return below(n) == 0; }
  template <class T, size_t n>
  T pick(const T (&items)[n]) {
    return items[below(static_cast<uint32_t>(n))];
  }

 private:
  std::mt19937 engine_;
};

inline void push(Word& word, uint32_t cp) {
  if (cp >= 0x10000) {
    word.push_back(static_cast<unichar>(0xD800 + ((cp - 0x10000) >> 10)));
    word.push_back(static_cast<unichar>(0xDC00 + (cp & 0x3FF)));
  } else {
    word.push_back(static_cast<unichar>(cp));
  }
}

inline const uint32_t latin_consonants[] = {'b', 'c', 'd', 'f', 'g', 'h', 'j', 'k', 'l', 'm',
                                            'n', 'p', 'q', 'r', 's', 't', 'v', 'w', 'x', 'z',
                                            0xE7, 0xF1, 0xDF, 0xF0, 0xFE, 0x142, 0x161, 0x17E};
inline const uint32_t latin_vowels[] = {'a',   'e',   'i',   'o',   'u',   'y',   0xE1,
                                        0xE0,  0xE2,  0xE4,  0xE3,  0xE5,  0xE6,  0xE9,
                                        0xE8,  0xEA,  0xEB,  0xED,  0xEE,  0xF3,  0xF4,
                                        0xF6,  0xF8,  0xFA,  0xFC,  0x153, 0x151, 0x171};
// Marks that follow a base letter, alone or two of them in either order.
inline const uint32_t latin_marks[] = {0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306,
                                       0x0307, 0x0308, 0x030A, 0x030C, 0x031B, 0x0323,
                                       0x0327, 0x0328, 0x0345};

inline uint32_t upper(uint32_t cp) {
  if ((cp >= 'a' && cp <= 'z') || (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)) return cp - 0x20;
  return cp;
}

inline Word latin(Source& s) {
  Word w;
  const uint32_t syllables = 1 + s.below(4);
  const uint32_t casing = s.below(6);  // 0: capitalised, 1: all upper, else lower
  for (uint32_t i = 0; i < syllables; ++i) {
    uint32_t c = s.pick(latin_consonants);
    uint32_t v = s.pick(latin_vowels);
    if (casing == 1 || (casing == 0 && i == 0)) c = upper(c);
    if (casing == 1) v = upper(v);
    push(w, c);
    push(w, v);
    if (s.one_in(4)) {
      push(w, s.pick(latin_marks));
      if (s.one_in(2)) push(w, s.pick(latin_marks));
    }
    if (s.one_in(6)) push(w, s.pick(latin_consonants));
  }
  if (s.one_in(10)) {  // compound words: hyphen, apostrophe, space, full stop
    const uint32_t joiners[] = {'-', '\'', ' ', '.'};
    push(w, s.pick(joiners));
    push(w, s.pick(latin_consonants));
    push(w, s.pick(latin_vowels));
  }
  return w;
}

inline Word cyrillic(Source& s) {
  // Letters with and without the marks of the default contractions (и + breve, е + diaeresis).
  const uint32_t letters[] = {0x430, 0x431, 0x432, 0x433, 0x434, 0x435, 0x436, 0x437,
                              0x438, 0x439, 0x43A, 0x43B, 0x43C, 0x43D, 0x43E, 0x43F,
                              0x440, 0x441, 0x442, 0x443, 0x444, 0x445, 0x446, 0x447,
                              0x448, 0x449, 0x44B, 0x44C, 0x44D, 0x44E, 0x44F, 0x451,
                              0x456, 0x457, 0x4D9, 0x4E9};
  const uint32_t marks[] = {0x0306, 0x0308, 0x0301, 0x030B};
  Word w;
  const uint32_t n = 2 + s.below(8);
  const bool capital = s.one_in(3);
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t c = s.pick(letters);
    if (capital && i == 0) c = c >= 0x4D0 ? c - 1 : c >= 0x450 ? c - 0x50 : c - 0x20;
    push(w, c);
    if (s.one_in(8)) push(w, s.pick(marks));
  }
  return w;
}

inline Word greek(Source& s) {
  const uint32_t letters[] = {0x3B1, 0x3B2, 0x3B3, 0x3B4, 0x3B5, 0x3B6, 0x3B7, 0x3B8, 0x3B9,
                              0x3BA, 0x3BB, 0x3BC, 0x3BD, 0x3BE, 0x3BF, 0x3C0, 0x3C1, 0x3C2,
                              0x3C3, 0x3C4, 0x3C5, 0x3C6, 0x3C7, 0x3C8, 0x3C9, 0x3AC, 0x3AD,
                              0x3AE, 0x3AF, 0x3CC, 0x3CD, 0x3CE, 0x1F00, 0x1F04, 0x1F80};
  const uint32_t marks[] = {0x0313, 0x0314, 0x0301, 0x0300, 0x0342, 0x0345};
  Word w;
  const uint32_t n = 2 + s.below(7);
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t c = s.pick(letters);
    if (i == 0 && c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2 && s.one_in(3)) c -= 0x20;
    push(w, c);
    if (s.one_in(5)) {  // breathing and accent, with or without iota subscript, either order
      push(w, s.pick(marks));
      push(w, s.pick(marks));
      if (s.one_in(3)) push(w, s.pick(marks));
    }
  }
  return w;
}

inline Word kana(Source& s) {
  Word w;
  const uint32_t n = 2 + s.below(6);
  const uint32_t form = s.below(4);  // hiragana, katakana, halfwidth, mixed
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t kind = form == 3 ? s.below(3) : form;
    if (kind == 2) {
      push(w, 0xFF66 + s.below(0x38));
      if (s.one_in(4)) push(w, s.one_in(2) ? 0xFF9E : 0xFF9F);
      continue;
    }
    const uint32_t base = kind == 0 ? 0x3041 : 0x30A1;
    push(w, base + s.below(0x53));
    if (s.one_in(5)) push(w, s.one_in(3) ? 0x309A : 0x3099);
    if (s.one_in(12)) push(w, 0x30FC);  // prolonged sound mark
  }
  return w;
}

inline Word hangul(Source& s) {
  Word w;
  const uint32_t n = 1 + s.below(4);
  for (uint32_t i = 0; i < n; ++i) {
    if (s.one_in(6)) {  // conjoining jamo
      push(w, 0x1100 + s.below(19));
      push(w, 0x1161 + s.below(21));
      if (s.one_in(2)) push(w, 0x11A8 + s.below(27));
    } else {
      push(w, 0xAC00 + s.below(11172));
    }
  }
  return w;
}

inline Word ideographs(Source& s) {
  Word w;
  const uint32_t n = 1 + s.below(4);
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t kind = s.below(10);
    if (kind < 6)
      push(w, 0x4E00 + s.below(0x51A6));
    else if (kind == 6)
      push(w, 0x3400 + s.below(0x19B6));
    else if (kind == 7)
      push(w, 0x20000 + s.below(0xA6D7));
    else if (kind == 8)
      push(w, 0xF900 + s.below(0x12E));  // compatibility ideographs
    else
      push(w, s.one_in(2) ? 0x3005 : 0x3007);
  }
  return w;
}

inline Word thai(Source& s) {
  Word w;
  const uint32_t n = 2 + s.below(6);
  for (uint32_t i = 0; i < n; ++i) {
    if (s.one_in(3)) push(w, 0x0E40 + s.below(5));  // prevowel, usually before a consonant
    push(w, 0x0E01 + s.below(0x2E));
    if (s.one_in(4)) push(w, 0x0E48 + s.below(4));  // tone mark
  }
  return w;
}

inline Word digits_and_punctuation(Source& s) {
  const uint32_t others[] = {'-', '/', ':', ',', '.', '(', ')', '#', '%', '+', 0x2013, 0x00A0,
                             0x0660, 0x0661, 0x0966, 0xFF10, 0x2460, 0x00BD, 0x2026};
  Word w;
  const uint32_t n = 1 + s.below(7);
  for (uint32_t i = 0; i < n; ++i) push(w, s.one_in(3) ? s.pick(others) : '0' + s.below(10));
  return w;
}

}  // namespace detail

// `count` words, the same every time for the same seed. No word is empty.
inline std::vector<Word> generate(size_t count, uint32_t seed = 20241) {
  detail::Source s(seed);
  std::vector<Word> words;
  words.reserve(count);
  while (words.size() < count) {
    const uint32_t kind = s.below(20);
    if (kind < 9)
      words.push_back(detail::latin(s));
    else if (kind < 11)
      words.push_back(detail::cyrillic(s));
    else if (kind < 12)
      words.push_back(detail::greek(s));
    else if (kind < 14)
      words.push_back(detail::kana(s));
    else if (kind < 15)
      words.push_back(detail::hangul(s));
    else if (kind < 17)
      words.push_back(detail::ideographs(s));
    else if (kind < 18)
      words.push_back(detail::thai(s));
    else
      words.push_back(detail::digits_and_punctuation(s));
  }
  return words;
}

}  // namespace mixed_words
