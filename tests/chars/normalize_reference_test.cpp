// The normaliser against a plain restatement of its one-pass algorithm: random mixtures of
// marks, composites, Hangul, surrogates and plain letters, normalised into every output size
// from 1 unit up, must give the same result code, output, count and stop position. This
// holds the copying shortcuts to the exact behaviour of the unit-by-unit algorithm,
// including where the output runs full.
#include <gtest/gtest.h>

#include <random>

#include "chars/normalize_reference.h"

namespace {

using normalize_reference::library_result;
using normalize_reference::reference_normalize;

TEST(NormalizerReference, EveryOutputSizeOfRandomMixtures) {
  const std::vector<Units> palette = {
      {'a'},    {'e'},    {'s'},    {'x'},    {' '},    {0x00E9}, {0x00C5}, {0x0301},
      {0x0316}, {0x0323}, {0x0307}, {0x1E69}, {0x304B}, {0x304C}, {0x3099}, {0xAC00},
      {0xAC01}, {0x1100}, {0x1161}, {0x11A8}, {0x0958}, {0x212B}, {0xFB01}, {0x1E9B},
      {0xFF76}, {0xFF9E}, {0x0B47}, {0x0B3E}, {0xD800}, {0xDC00}, {0x0344}, {0xF900},
      {0x00A8}, {0x0F73}, {0xD834, 0xDD65}, {0xD834, 0xDD5E}, {0xD840, 0xDC00},
      {0xD834, 0xDD6D}, {0x00E0, 0x0328}, {0x01D5},
  };
  std::mt19937 random(20011);
  std::uniform_int_distribution<size_t> pick(0, palette.size() - 1);
  std::uniform_int_distribution<size_t> length(1, 9);
  for (int round = 0; round < 400; ++round) {
    Units source;
    for (size_t n = length(random); n > 0; --n) {
      const Units& ch = palette[pick(random)];
      source.insert(source.end(), ch.begin(), ch.end());
    }
    for (int32_t form = 1; form <= 4; ++form) {
      const size_t needed = normalize(source, form).size();
      for (size_t size = 1; size <= needed + 2; ++size) {
        ASSERT_EQ(library_result(source, size, form), reference_normalize(source, size, form))
            << "round " << round << " form " << form << " size " << size;
      }
    }
  }
}

}  // namespace
