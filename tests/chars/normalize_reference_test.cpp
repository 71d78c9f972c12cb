// The normaliser against a plain restatement of its one-pass algorithm: random mixtures of
// marks, composites, Hangul, surrogates and plain letters, normalised into every output size
// from 1 unit up, must give the same result code, output, count and stop position. This
// holds the copying shortcuts to the exact behaviour of the unit-by-unit algorithm,
// including where the output runs full.
#include <gtest/gtest.h>

#include <random>

#include "chars/data_normalize.h"
#include "support/utf16_strings.h"

namespace {

bool high(unichar u) { return (u & 0xFC00) == 0xD800; }
bool low(unichar u) { return (u & 0xFC00) == 0xDC00; }

int32_t class_of(const Units& ch) { return unictfrm_GetCombiningClass(terminated(ch).data()); }

// Characters of a unit sequence, a surrogate pair as one.
std::vector<Units> characters(const Units& units) {
  std::vector<Units> out;
  for (size_t i = 0; i < units.size();) {
    const size_t n = high(units[i]) && i + 1 < units.size() && low(units[i + 1]) ? 2 : 1;
    out.emplace_back(units.begin() + static_cast<long>(i),
                     units.begin() + static_cast<long>(i + n));
    i += n;
  }
  return out;
}

// The composite of a starter and one following unit, through the composing form.
unichar compose(unichar a, unichar b) {
  const Units both = normalize(Units{a, b}, 1);
  return both.size() == 1 ? both[0] : 0;
}

struct Result {
  int32_t code;
  Units out;
  size_t stop;
  bool operator==(const Result&) const = default;
};

// The algorithm unit by unit.
class Reference {
 public:
  Reference(size_t size, bool composes) : size_(size), composes_(composes) {}

  bool put(const Units& ch) {
    if (out_.size() == size_) return false;
    const int32_t cls = class_of(ch);
    if (cls != 0) {
      if (size_ - out_.size() < ch.size()) return false;
      size_t position = out_.size();
      while (position > 0) {
        const Units before = last_character(position);
        if (class_of(before) <= cls) break;
        position -= before.size();
      }
      out_.insert(out_.begin() + static_cast<long>(position), ch.begin(), ch.end());
      return true;
    }
    if (composes_ && !out_.empty()) {
      const Units last = last_character(out_.size());
      if (class_of(last) != 0) {
        tail();
      } else if (ch.size() == 1 && last.size() == 1) {
        const unichar composite = compose(last[0], ch[0]);
        if (composite != 0) {
          out_.back() = composite;
          return true;
        }
      }
    }
    // A pair needs room for both units, known once the tail composition has run.
    if (size_ - out_.size() < ch.size()) return false;
    out_.insert(out_.end(), ch.begin(), ch.end());
    return true;
  }

  void tail() {
    size_t position = out_.size();
    Units starter;
    while (position > 0) {
      const Units ch = last_character(position);
      position -= ch.size();
      if (class_of(ch) == 0) {
        starter = ch;
        break;
      }
    }
    if (starter.size() != 1 || position + 1 == out_.size()) return;
    unichar composite = starter[0];
    Units kept;
    int32_t kept_class = -1;
    for (const Units& ch : characters(Units(out_.begin() + static_cast<long>(position) + 1,
                                            out_.end()))) {
      const int32_t cls = class_of(ch);
      if (ch.size() == 1 && (kept_class < 0 || kept_class < cls)) {
        const unichar combined = compose(composite, ch[0]);
        if (combined != 0) {
          composite = combined;
          continue;
        }
      }
      kept.insert(kept.end(), ch.begin(), ch.end());
      kept_class = cls;
    }
    out_.resize(position);
    out_.push_back(composite);
    out_.insert(out_.end(), kept.begin(), kept.end());
  }

  const Units& out() const { return out_; }

 private:
  Units last_character(size_t end) const {
    if (end >= 2 && low(out_[end - 1]) && high(out_[end - 2]))
      return Units{out_[end - 2], out_[end - 1]};
    return Units{out_[end - 1]};
  }

  size_t size_;
  bool composes_;
  Units out_;
};

Units decomposition(const Units& ch, int32_t form) {
  const uint32_t unit = ch[0];
  if (ch.size() == 1 && unit >= 0xAC00 && unit <= 0xD7A3) {
    const uint32_t index = unit - 0xAC00;
    Units jamo{static_cast<unichar>(0x1100 + index / 588),
               static_cast<unichar>(0x1161 + index % 588 / 28)};
    if (index % 28 != 0) jamo.push_back(static_cast<unichar>(0x11A7 + index % 28));
    return jamo;
  }
  return normalize(ch, form == 1 || form == 2 ? 2 : 4);
}

Result reference_normalize(const Units& source, size_t size, int32_t form) {
  Reference output(size, form == 1 || form == 3);
  size_t i = 0;
  for (const Units& ch : characters(source)) {
    for (const Units& part : characters(decomposition(ch, form)))
      if (!output.put(part)) return {UNIRC_OUTPUT_TOO_SMALL, output.out(), i};
    i += ch.size();
  }
  if (form == 1 || form == 3) output.tail();
  return {UNIRC_OK, output.out(), source.size()};
}

Result library_result(const Units& source, size_t size, int32_t form) {
  Units out(size + 1, 0x7777);
  int32_t count = -1;
  const unichar* stop = nullptr;
  const int32_t code =
      unictfrm_DataNormalize(out.data(), static_cast<int32_t>(size), source.data(),
                             static_cast<int32_t>(source.size()), &count, &stop, form);
  EXPECT_EQ(out[size], 0x7777);
  out.resize(static_cast<size_t>(count));
  return {code, out, static_cast<size_t>(stop - source.data())};
}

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
