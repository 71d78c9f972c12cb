// The normaliser's quick paths against the unit-by-unit algorithm (normalize_reference.h):
// runs copied whole (eight units a step against each form's copy ranges, and for the
// decomposing forms marks in order), syllables decomposed and jamo composed in tight loops.
// Real and random texts in every form get a break at every offset (a mark, a character that
// changes, a surrogate pair, a conjoining vowel, the terminator) and go into every output size
// around the break and around the end; more random texts of long runs, in every form, go into
// every output size.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string_view>

#include "chars/normalize_reference.h"

namespace {

using normalize_reference::library_result;
using normalize_reference::library_terminated;
using normalize_reference::reference_normalize;
using normalize_reference::reference_terminated;

const std::vector<int32_t> all_forms = {1, 2, 3, 4};

// Long enough for the runs to reach the eight-unit steps, and a break to fall in each lane.
const std::u16string_view real_texts[] = {
    u"The quick brown fox jumps over the lazy dog; the engine sorts rows.",
    u"Les élèves étudient à l'école où la forêt côtoie le château; Straße, Hügel.",
    u"ガラスのビンに水をそそぎ、ドアのそばでデザートを食べながら、バスを待った。",
    u"한국어 문장은 한글 음절로 이루어져 있습니다. 데이터베이스가 정렬합니다.",
    u"Ａ ｶﾞ ﬁ ① ㌀ ¼ x² are the same in the compatibility forms as Ab 2.",
};

// A text of `length` units or a few more in long runs: mostly units that some form copies,
// from each of the copy ranges and beside them, a few to a text as in a script, with
// `rare_percent` of units that change or marks.
Units random_long_runs(std::mt19937& random, size_t length, int rare_percent) {
  static const std::vector<Units> runs = {
      {'a'},    {'Z'},    {' '},    {'.'},    {0x00E9}, {0x00DF}, {0x00FC}, {0x0131},
      {0x0439}, {0x3001}, {0x3042}, {0x304C}, {0x30AC}, {0x30FC}, {0x4E00}, {0x9F8D},
      {0xAC00}, {0xAC01}, {0xD7A3}, {0x1100}, {0x1161}, {0x11A8}, {0x05D0}, {0xFF76},
  };
  static const std::vector<Units> rare = {
      {0x0301}, {0x0316}, {0x0327}, {0x05B0}, {0x3099}, {0x00C5}, {0x0958},
      {0xFB01}, {0x2460}, {0x00A0}, {0xD834, 0xDD65}, {0xD840, 0xDC00}, {0xDC00},
  };
  std::uniform_int_distribution<size_t> pick_run(0, runs.size() - 1);
  std::uniform_int_distribution<size_t> pick_rare(0, rare.size() - 1);
  std::uniform_int_distribution<int> percent(0, 99);
  std::vector<Units> script;
  for (int k = 0; k < 3; ++k) script.push_back(runs[pick_run(random)]);
  std::uniform_int_distribution<size_t> pick_script(0, script.size() - 1);
  Units text;
  while (text.size() < length) {
    const Units& ch =
        percent(random) < rare_percent ? rare[pick_rare(random)] : script[pick_script(random)];
    text.insert(text.end(), ch.begin(), ch.end());
  }
  return text;
}

// Each text as it is and in every form.
std::vector<Units> in_every_form(const std::vector<Units>& texts) {
  std::set<Units> all;
  for (const Units& text : texts) {
    all.insert(text);
    for (const int32_t form : all_forms) all.insert(normalize(text, form));
  }
  return {all.begin(), all.end()};
}

// The real texts and a few random ones, in every form.
std::vector<Units> texts_to_break() {
  std::vector<Units> texts;
  for (const std::u16string_view text : real_texts) texts.emplace_back(text.begin(), text.end());
  std::mt19937 random(31);
  for (const int rare_percent : {0, 3}) texts.push_back(random_long_runs(random, 48, rare_percent));
  return in_every_form(texts);
}

// Output sizes around `at` (the output length where a break falls) and around the end.
std::set<size_t> sizes_around(size_t at, size_t needed) {
  std::set<size_t> sizes;
  for (size_t size = at > 2 ? at - 2 : 1; size <= at + 6; ++size) sizes.insert(size);
  for (size_t size = needed > 2 ? needed - 2 : 1; size <= needed + 1; ++size) sizes.insert(size);
  return sizes;
}

Units with_break(const Units& text, size_t at, const Units& inserted) {
  Units source(text.begin(), text.begin() + static_cast<long>(at));
  source.insert(source.end(), inserted.begin(), inserted.end());
  source.insert(source.end(), text.begin() + static_cast<long>(at), text.end());
  return source;
}

TEST(NormalizerQuickPaths, BreakAtEveryOffset) {
  const std::vector<Units> breaks = {
      {0x0301},          // a mark that composes with a Latin letter
      {0x0316},          // a mark of a lower class than the acute
      {0x0325},          // composes with a: after à or á, before their own mark
      {0x3099},          // the voicing mark of kana
      {0x0301, 0x0316},  // marks out of order, which every form reorders
      {0x05B1, 0x05B0},  // marks one class apart, out of order
      {0x212B},          // a singleton: changes in every form
      {0xFB01},          // changes in the compatibility forms
      {0x00E9},          // stable: decomposes and composes back
      {0x1161},          // a conjoining vowel after whatever comes before
      {0xD840, 0xDC00},  // a supplementary starter
      {0xD834, 0xDD65},  // a supplementary mark
      {0xDC00},          // a lone low surrogate
  };
  for (const Units& text : texts_to_break()) {
    for (const Units& inserted : breaks) {
      for (size_t at = 0; at <= text.size(); ++at) {
        const Units source = with_break(text, at, inserted);
        for (const int32_t form : all_forms) {
          const Units prefix(source.begin(), source.begin() + static_cast<long>(at));
          for (const size_t size :
               sizes_around(normalize(prefix, form).size(), normalize(source, form).size())) {
            ASSERT_EQ(library_result(source, size, form),
                      reference_normalize(source, size, form))
                << "text " << text.size() << " units, break " << std::hex << inserted[0]
                << std::dec << " at " << at << ", form " << form << ", size " << size;
          }
        }
      }
    }
  }
}

TEST(NormalizerQuickPaths, TerminatorAtEveryOffset) {
  for (const Units& text : texts_to_break()) {
    for (size_t at = 0; at <= text.size(); ++at) {
      Units source = text;
      source.insert(source.begin() + static_cast<long>(at), 0);  // the rest is not read
      const Units prefix(text.begin(), text.begin() + static_cast<long>(at));
      for (const int32_t form : all_forms) {
        const size_t needed = normalize(prefix, form).size();
        for (const size_t size : sizes_around(needed, needed + 1)) {
          ASSERT_EQ(library_terminated(source, size, form),
                    reference_terminated(source, size, form))
              << "text " << text.size() << " units, terminator at " << at << ", form " << form
              << ", size " << size;
        }
      }
    }
  }
}

TEST(NormalizerQuickPaths, EveryOutputSizeOfRandomLongRuns) {
  std::mt19937 random(15);
  for (int round = 0; round < 40; ++round) {
    const Units source =
        random_long_runs(random, 72, round % 3 == 0 ? 0 : round % 3 == 1 ? 3 : 12);
    for (const Units& text : in_every_form({source})) {
      for (const int32_t form : all_forms) {
        const size_t needed = normalize(text, form).size();
        for (size_t size = 1; size <= needed + 2; ++size) {
          ASSERT_EQ(library_result(text, size, form), reference_normalize(text, size, form))
              << "round " << round << " text " << text.size() << " units, form " << form
              << ", size " << size;
        }
      }
    }
  }
}

}  // namespace
