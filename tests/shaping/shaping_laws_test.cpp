// Laws of shaping and the base form over random and real texts: shaping the base form of
// shaped text gives the same shaped text, and the base form gives back the letters.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <string_view>

#include "shaping/shaping_calls.h"

namespace {

constexpr unichar zwnj = 0x200C, zwj = 0x200D;

Units without_joiners(const Units& text) {
  Units out;
  for (unichar u : text)
    if (u != zwnj && u != zwj) out.push_back(u);
  return out;
}

void expect_laws(const Units& text) {
  const Units forms = shaped(text);
  const Units base = base_form(forms);
  EXPECT_EQ(hex_units(shaped(base)), hex_units(forms)) << hex_units(text);
  EXPECT_EQ(hex_units(without_joiners(base)), hex_units(without_joiners(text))) << hex_units(text);
}

Units from_text(const std::u16string& text) { return Units(text.begin(), text.end()); }

TEST(ShapingLaws, RealTexts) {
  const char16_t* texts[] = {
      // Arabic without vowel marks, with lam-alef pairs and punctuation.
      u"لا يزال الأطفال يتعلمون اللغة العربية في المدارس، والإعلام يحتاج إلى الإبداع.",
      // Vocalised Arabic: marks after nearly every letter, alef after marked letters.
      u"كَتَبَ الطَّالِبُ الدَّرْسَ فِي الْكِتَابِ، وَقَالَ: إِنَّ الْعِلْمَ نُورٌ.",
      u"بِسْمِ اللَّهِ الرَّحْمَٰنِ الرَّحِيمِ",
      // Tatweel drawn out between letters, and before an alef.
      u"العـــربيـة جمـــيلة، بـــاب كـــــلام",
      // Persian: farsi yeh, keheh and gaf; a ZWNJ inside words.
      u"این یک کتاب فارسی است که می‌خواهم بگویم زبان‌ها "
      u"زیبا "
      u"هستند.",
      // Urdu: yeh barree, heh doachashmee, tteh.
      u"اردو ایک خوبصورت زبان ہے، ٹیلیفون اور بھائی۔",
      // Mixed with Latin, digits, Arabic digits and a verse number in an end of ayah.
      u"سعر الكتاب 25 دولاراً (USD) في عام ٢٠٢٤ — ۝١ نهاية",
  };
  for (const char16_t* text : texts) expect_laws(from_text(text));
}

TEST(ShapingLaws, RandomTexts) {
  std::mt19937 random(20240601);
  const auto pick = [&](size_t n) {
    return std::uniform_int_distribution<size_t>(0, n - 1)(random);
  };
  const auto one_of = [&](std::u16string_view units) { return units[pick(units.size())]; };
  // What the texts are made of, with weights: letters weighted towards the common ones,
  // every unit of the block, marks, tatweel, lam-alef pairs, joiners, spaces, digits, Latin,
  // and the units the neighbour search passes over or stops at.
  const struct {
    size_t weight;
    std::function<Units()> units;
  } ingredients[] = {
      {45, [&] { return Units{one_of(u"ابتثجحخدذرزسشصضطظعغفقكلمنهويةءأإآؤئىیکگ")}; }},
      {10, [&] { return Units{static_cast<unichar>(0x0621 + pick(0x06FC - 0x0621 + 1))}; }},
      {15, [&] { return Units{static_cast<unichar>(0x064B + pick(0x0655 - 0x064B + 1))}; }},
      {4, [&] { return Units{0x0640}; }},
      {4,
       [&] {
         return Units{0x0644, one_of(u"اآأإ")};
       }},
      {7, [&] { return Units{0x0020}; }},
      {3, [&] { return Units{one_of(u"\u200C\u200D")}; }},
      {4, [&] { return Units{one_of(u"0123456789")}; }},
      {3, [&] { return Units{one_of(u"abcdefghijklmnopqrstuvwxyz")}; }},
      {2, [&] { return Units{one_of(u"٠١٢٣٤٥٦٧٨٩")}; }},
      {3,
       [&] {
         return Units{
             one_of(u"\u06DD\u06DE\u06D4\u060C\u061F\u2028\u202B\u0300\u200B"
                    u"\u00A0\u06E5\u0674\u06D5")};
       }},
      {1, [&] { return Units{0x0000}; }},
  };
  size_t total = 0;
  for (const auto& ingredient : ingredients) total += ingredient.weight;
  for (int round = 0; round < 20000; ++round) {
    Units text;
    const size_t length = pick(40);
    while (text.size() < length) {
      size_t choice = pick(total);
      for (const auto& ingredient : ingredients) {
        if (choice < ingredient.weight) {
          const Units units = ingredient.units();
          text.insert(text.end(), units.begin(), units.end());
          break;
        }
        choice -= ingredient.weight;
      }
    }
    expect_laws(text);
    if (HasFailure()) break;
  }
}

TEST(ShapingLaws, EveryFormOfOneLetterComesBack) {
  // Alone, each presentation form of one letter has a base form that shaping turns back into
  // it: the rows of forms and the expansions agree.
  for (uint32_t cp = 0xFB50; cp <= 0xFEFC; ++cp) {
    if (cp == 0xFBEA) cp = 0xFE70;
    const Units form = {static_cast<unichar>(cp)};
    const Units letters = base_form(form);
    if (without_joiners(letters).size() == 1) {
      EXPECT_EQ(hex_units(shaped(letters)), hex_units(form)) << hex_units(letters);
    }
  }
}

}  // namespace
