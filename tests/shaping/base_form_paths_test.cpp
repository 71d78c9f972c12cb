// The base form's paths against each other on long texts: into an output with room to spare
// (whole words stored, with scratch the next units overwrite), unit by unit near the output's
// end, and runs of plain units (below U+0300) copied in blocks; at every output size and
// alignment, and with a plain run of every length at every offset.
#include <gtest/gtest.h>

#include <random>

#include "shaping/shaping_calls.h"

namespace {

constexpr unichar canary = 0xCAFE;

// Presentation forms as shaping writes them, and the units around them that the base form
// treats each in its own way: marks (transparent), tatweel and letters without forms,
// joiners, forms without an expansion, units between and past the form ranges, Latin.
Units forms_text(std::mt19937& rng, size_t length) {
  const std::u16string_view letters = u"ابتثجحخدذرزسشصضطظعغفقكلمنهويةءأإآؤئىیکگ";
  const std::u16string_view others =
      u"\u064B\u064E\u0651\u0670\u0640\u06D4\u200C\u200D\uFE73\uFBC0\uFE20\uFEFF\u0020\u0041"
      u"\u00E9\u060C\u2028\u0300";
  Units text;
  while (text.size() < length) {
    const auto pick = rng() % 10;
    if (pick < 7) {
      text.push_back(letters[rng() % letters.size()]);
    } else if (pick < 9) {
      text.push_back(others[rng() % others.size()]);
    } else {
      text.push_back(static_cast<unichar>(0xFE70 + rng() % (0xFEFD - 0xFE70)));
    }
  }
  return shaped(text);
}

// The counted base form of `in` into `size` units `shift` units into a buffer followed by
// canaries: nothing is written past the units it reports.
struct Result {
  int32_t code;
  Units units;
};

Result base_form_into(const Units& in, size_t size, size_t shift) {
  Units buffer(shift + size + 8, canary);
  uint32_t length = 0;
  const int32_t code = uniarbsn_DataToBaseForm(buffer.data() + shift, static_cast<int32_t>(size),
                                               in.data(), static_cast<uint32_t>(in.size()),
                                               &length);
  EXPECT_LE(length, size);
  for (size_t i = shift + length; i < buffer.size(); ++i)
    EXPECT_EQ(buffer[i], canary) << "written past the output's length, at " << i - shift;
  for (size_t i = 0; i < shift; ++i) EXPECT_EQ(buffer[i], canary);
  const auto from = buffer.begin() + static_cast<ptrdiff_t>(shift);
  return {code, Units(from, from + static_cast<ptrdiff_t>(length))};
}

TEST(BaseFormPaths, EveryOutputSizeGivesThePrefixOfTheWhole) {
  std::mt19937 rng(8101);
  for (int k = 0; k < 6; ++k) {
    const Units in = forms_text(rng, 300 + rng() % 300);
    const Units whole = base_form(in);
    for (size_t size = 1; size <= whole.size() + 24; ++size) {
      const Result r = base_form_into(in, size, size % 8);
      ASSERT_EQ(r.code, whole.size() < size ? UNIRC_OK : UNIRC_OUTPUT_TOO_SMALL) << size;
      const Units prefix(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(r.units.size()));
      ASSERT_EQ(hex_units(r.units), hex_units(prefix)) << size;
      if (r.code == UNIRC_OK) {
        ASSERT_EQ(r.units.size(), whole.size());
      }
    }
  }
}

TEST(BaseFormPaths, EveryAlignment) {
  std::mt19937 rng(8102);
  const Units in = forms_text(rng, 2000);
  const Units whole = base_form(in);
  for (size_t shift = 0; shift < 8; ++shift) {
    Units shifted(shift, 0x0041);
    shifted.insert(shifted.end(), in.begin(), in.end());
    const Units moved(shifted.begin() + static_cast<ptrdiff_t>(shift), shifted.end());
    const Result r = base_form_into(moved, whole.size() + 100, 7 - shift);
    EXPECT_EQ(r.code, UNIRC_OK);
    EXPECT_EQ(r.units, whole) << shift;
  }
}

// A plain run leaves the output non-joining and is no form, so that the text after it gives
// what it gives alone: base(A + P + B) = base(A + P) + base(B) for a plain run P.
TEST(BaseFormPaths, PlainRunsOfEveryLengthAtEveryOffset) {
  std::mt19937 rng(8103);
  const Units before = forms_text(rng, 64);
  const Units after = forms_text(rng, 64);
  const Units after_alone = base_form(after);
  for (size_t offset = 0; offset < before.size(); offset += 3) {
    const Units a(before.begin(), before.begin() + static_cast<ptrdiff_t>(offset));
    for (size_t length = 1; length <= 40; ++length) {
      Units plain;
      for (size_t i = 0; i < length; ++i)
        plain.push_back(static_cast<unichar>(0x20 + (rng() % (0x300 - 0x20))));
      Units head = a;
      head.insert(head.end(), plain.begin(), plain.end());
      Units text = head;
      text.insert(text.end(), after.begin(), after.end());
      Units expected = base_form(head);
      expected.insert(expected.end(), after_alone.begin(), after_alone.end());
      ASSERT_EQ(hex_units(base_form(text)), hex_units(expected)) << offset << " " << length;
    }
  }
}

}  // namespace
