#pragma once
// Texts for the compression laws: seeded random mixes of blocks (scripts, the private-use
// range that RCSU reads as window definitions, controls, lone surrogates, the top of the
// plane) in stretches of random length, and phrases of real text in several scripts.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/utf16_strings.h"

namespace test_texts {

struct Block {
  uint32_t first, last;
};

// Blocks that the writers treat differently: ASCII and the five plain controls, the other
// controls, the initial window, scripts with placed windows and without, CJK, Hangul,
// surrogates on their own, both private-use ranges, and the half-width forms up to 0xFFFD.
inline constexpr Block blocks[] = {
    {0x0020, 0x007E}, {0x0001, 0x001F}, {0x007F, 0x00FF}, {0x0100, 0x017F}, {0x0370, 0x03FF},
    {0x0400, 0x04FF}, {0x0530, 0x05FF}, {0x0600, 0x06FF}, {0x0F40, 0x0FBF}, {0x3000, 0x30FF},
    {0x3130, 0x318F}, {0x4E00, 0x4EFF}, {0x4E00, 0x9FFF}, {0xAC00, 0xD7A3}, {0xD800, 0xDFFF},
    {0xE000, 0xEFFF}, {0xF000, 0xF8FF}, {0xFF00, 0xFFFD}, {0x0000, 0x0000}, {0xFF80, 0xFFFD},
};
inline constexpr size_t nul_block = 18;
inline constexpr size_t private_use_block = 15;

struct Mix {
  bool nul = false;         // U+0000 may appear (counted data only)
  bool private_use = true;  // U+E000..U+EFFF may appear
};

class RandomTexts {
 public:
  explicit RandomTexts(uint32_t seed) : rng_(seed) {}

  uint32_t below(uint32_t n) { return static_cast<uint32_t>(rng_() % n); }

  // Mostly short lengths, where the budget rules bite, with now and then a long text.
  size_t length() {
    const uint32_t kind = below(10);
    if (kind < 3) return below(8);
    if (kind < 8) return below(80);
    if (kind < 9) return below(600);
    return 1000 + below(3000);
  }

  Units text(size_t length, Mix mix) {
    Units units;
    while (units.size() < length) {
      size_t b = below(sizeof blocks / sizeof blocks[0]);
      if ((b == nul_block && !mix.nul) || (b == private_use_block && !mix.private_use)) b = 0;
      const Block block = blocks[b];
      // Stretches of one block, from a single unit to long runs.
      const size_t stretch = below(4) == 0 ? 1 + below(300) : 1 + below(12);
      for (size_t k = 0; k < stretch && units.size() < length; ++k)
        units.push_back(static_cast<unichar>(block.first + below(block.last - block.first + 1)));
    }
    return units;
  }

  Units text(Mix mix) { return text(length(), mix); }

 private:
  std::mt19937 rng_;
};

// Phrases of real text, each repeated to some hundreds of units.
inline const std::vector<std::u16string>& phrases() {
  static const std::vector<std::u16string> all = {
      u"Les élèves français étudient à l'école où la forêt côtoie le château. ",
      u"Die Straße führt über grüne Hügel; Mädchen und Jungen spielen fröhlich. ",
      u"Съешь же ещё этих мягких французских булок, да выпей чаю. Москва — столица. ",
      u"Ξεσκεπάζω την ψυχοφθόρα βδελυγμία. Η Αθήνα είναι η πρωτεύουσα της Ελλάδας. ",
      u"日本語の文章は漢字、ひらがな、カタカナを組み合わせて書かれます。　東京の天気。",
      u"اللغة العربية من أكثر اللغات انتشارا في العالم، ويتحدث بها الملايين. ",
      u"עברית היא שפה שמית. ירושלים היא עיר עתיקה. ",
      u"हिन्दी भारत की एक प्रमुख भाषा है। ",
      u"한국어 문장은 한글 음절로 이루어져 있습니다. ",
      u"中文文本由汉字组成，数据库系统每秒转换和排序数百万行文字。",
      u"Party 🎉 time 😀 with 🍕 and 𝔘𝔫𝔦𝔠𝔬𝔡𝔢 ",
      u"Mixed: Ωmega, Жук, 東京, عربي, ｶﾀｶﾅ, \uE123\uE124 private, tab\tand\x01control. ",
  };
  return all;
}

inline Units repeated(const std::u16string& phrase, size_t units) {
  Units text;
  while (text.size() + phrase.size() <= units)
    text.insert(text.end(), phrase.begin(), phrase.end());
  return text;
}

}  // namespace test_texts
