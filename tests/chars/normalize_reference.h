#pragma once
// A plain restatement of the normaliser's one-pass algorithm, unit by unit, and the library's
// answers in the same shape: the result code, the output the count covers and the stop
// position, through unictfrm_DataNormalize and, with the terminator rule, unictfrm_Normalize.
// The tests hold the copying shortcuts to it, including where the output runs full.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <utility>

#include "chars/data_normalize.h"
#include "support/utf16_strings.h"

namespace normalize_reference {

inline bool high(unichar u) { return (u & 0xFC00) == 0xD800; }
inline bool low(unichar u) { return (u & 0xFC00) == 0xDC00; }

inline int32_t class_of(const Units& ch) {
  static std::map<Units, int32_t> known;
  const auto found = known.find(ch);
  if (found != known.end()) return found->second;
  return known[ch] = unictfrm_GetCombiningClass(terminated(ch).data());
}

// Characters of a unit sequence, a surrogate pair as one.
inline std::vector<Units> characters(const Units& units) {
  std::vector<Units> out;
  for (size_t i = 0; i < units.size();) {
    const size_t n = high(units[i]) && i + 1 < units.size() && low(units[i + 1]) ? 2 : 1;
    out.emplace_back(units.begin() + static_cast<long>(i),
                     units.begin() + static_cast<long>(i + n));
    i += n;
  }
  return out;
}

// The composite of a starter and one following unit: Hangul by rule, any other pair through
// the composing form of the two units alone.
inline unichar compose(unichar a, unichar b) {
  if (a >= 0x1100 && a < 0x1100 + 19 && b >= 0x1161 && b < 0x1161 + 21)
    return static_cast<unichar>(0xAC00 + ((a - 0x1100) * 21 + (b - 0x1161)) * 28);
  if (a >= 0xAC00 && a <= 0xD7A3 && (a - 0xAC00) % 28 == 0 && b > 0x11A7 && b < 0x11A7 + 28)
    return static_cast<unichar>(a + (b - 0x11A7));
  if ((a >= 0x1100 && a <= 0x11FF) || (a >= 0xAC00 && a <= 0xD7A3)) return 0;
  static std::map<std::pair<unichar, unichar>, unichar> known;
  const auto found = known.find({a, b});
  if (found != known.end()) return found->second;
  const Units both = normalize(Units{a, b}, 1);
  return known[{a, b}] = both.size() == 1 ? both[0] : 0;
}

struct Result {
  int32_t code;
  size_t count;
  Units out;    // the units the count covers, or for unictfrm_Normalize the whole buffer
  size_t stop;  // source units before the stop position
  bool operator==(const Result&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Result& r) {
  os << "code " << r.code << " count " << r.count << " stop " << r.stop << " out" << std::hex;
  for (const unichar u : r.out) os << ' ' << u;
  return os << std::dec;
}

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

// The full decomposition of one character: Hangul by rule, any other through the library's
// decomposing form of the character alone.
inline Units decomposition(const Units& ch, int32_t form) {
  const uint32_t unit = ch[0];
  if (ch.size() == 1 && unit >= 0xAC00 && unit <= 0xD7A3) {
    const uint32_t index = unit - 0xAC00;
    Units jamo{static_cast<unichar>(0x1100 + index / 588),
               static_cast<unichar>(0x1161 + index % 588 / 28)};
    if (index % 28 != 0) jamo.push_back(static_cast<unichar>(0x11A7 + index % 28));
    return jamo;
  }
  static std::map<std::pair<Units, int32_t>, Units> known;
  const bool compatibility = form == 3 || form == 4;
  const auto found = known.find({ch, compatibility});
  if (found != known.end()) return found->second;
  return known[{ch, compatibility}] = normalize(ch, compatibility ? 4 : 2);
}

inline Result reference_normalize(const Units& source, size_t size, int32_t form) {
  Reference output(size, form == 1 || form == 3);
  size_t i = 0;
  for (const Units& ch : characters(source)) {
    for (const Units& part : characters(decomposition(ch, form)))
      if (!output.put(part))
        return {UNIRC_OUTPUT_TOO_SMALL, output.out().size(), output.out(), i};
    i += ch.size();
  }
  if (form == 1 || form == 3) output.tail();
  return {UNIRC_OK, output.out().size(), output.out(), source.size()};
}

inline Result library_result(const Units& source, size_t size, int32_t form) {
  Units out(size + 1, 0x7777);
  int32_t count = -1;
  const unichar* stop = nullptr;
  const int32_t code =
      unictfrm_DataNormalize(out.data(), static_cast<int32_t>(size), source.data(),
                             static_cast<int32_t>(source.size()), &count, &stop, form);
  EXPECT_EQ(out[size], 0x7777);
  out.resize(static_cast<size_t>(count));
  return {code, out.size(), out, static_cast<size_t>(stop - source.data())};
}

// unictfrm_Normalize of the units up to the first terminator of `source`, the whole buffer
// of `size` units (0x7777 where nothing was written) in the result.
inline Result reference_terminated(const Units& source, size_t size, int32_t form) {
  size_t length = 0;
  while (length < source.size() && source[length] != 0) ++length;
  Result r = reference_normalize(Units(source.begin(), source.begin() + static_cast<long>(length)),
                                 size, form);
  Units buffer(size, 0x7777);
  std::copy(r.out.begin(), r.out.end(), buffer.begin());
  if (r.count < size) {
    buffer[r.count] = 0;
    return {r.code, r.count, buffer, r.stop};
  }
  // No room for the terminator: it takes the last unit, or both units of a pair there.
  const size_t last = size - 1;
  if (last >= 1 && low(buffer[last]) && high(buffer[last - 1])) buffer[last - 1] = 0;
  buffer[last] = 0;
  return {UNIRC_OUTPUT_TOO_SMALL, r.count, buffer, length};
}

inline Result library_terminated(const Units& source, size_t size, int32_t form) {
  Units out(size + 1, 0x7777);
  int32_t count = -1;
  const unichar* stop = nullptr;
  const int32_t code = unictfrm_Normalize(out.data(), static_cast<int32_t>(size), source.data(),
                                          &count, &stop, form);
  EXPECT_EQ(out[size], 0x7777);
  out.resize(size);
  return {code, static_cast<size_t>(count), out, static_cast<size_t>(stop - source.data())};
}

}  // namespace normalize_reference
