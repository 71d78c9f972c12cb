// The one-pass normaliser: every source character is decomposed, its units are placed in the
// output by combining class (a stable insertion within a run of marks), and for the composing
// forms a starter is combined with the starter before it at once, while marks are combined
// with their starter (tail composition) when the next starter arrives and at the end.
#include "chars/normalizer.h"

#include <cstring>

#include "chars/generated/char_tables.h"
#include "chars/hangul.h"
#include "chars/table_lookup.h"
#include "chars/utf16_character.h"
#include "talvekuni.h"

namespace tvu::chars {

namespace {

// The lookup itself, inlined into the normaliser's loop.
inline Decomposition decomposition_of(uint32_t code_point, bool compatibility) {
  if (compatibility) {
    const uint32_t entry = compatibility_entry(code_point);
    if (entry != 0) {
      const uint32_t start = g::compatibility_offsets[entry - 1];
      return {&g::compatibility_pool[start], &g::compatibility_classes[start],
              g::compatibility_offsets[entry] - start};
    }
  }
  const uint32_t entry = canonical_entry(code_point);
  if (entry == 0) return {nullptr, nullptr, 0};
  const uint32_t start = g::canonical_offsets[entry - 1];
  return {&g::canonical_pool[start], &g::canonical_classes[start],
          g::canonical_offsets[entry] - start};
}

// Copies a few units; shorter than a call for the short runs between marks.
inline void copy_units(uint16_t* to, const uint16_t* from, uint32_t count) {
  if (count > 16) {
    std::memcpy(to, from, count * sizeof(uint16_t));
    return;
  }
  for (uint32_t k = 0; k < count; ++k) to[k] = from[k];
}

}  // namespace

Decomposition table_decomposition(uint32_t code_point, bool compatibility) {
  return decomposition_of(code_point, compatibility);
}

uint32_t compose_pair(uint32_t first, uint32_t second) {
  const uint32_t a = composition_first_number(first);
  if (a != 0) {
    const uint32_t b = composition_second_number(second);
    if (b != 0) {
      const uint32_t composite = g::composites[(a - 1) * g::composition_second_count + (b - 1)];
      if (composite != 0) return composite;
    }
  }
  return hangul_compose(first, second);
}

namespace {

// The character that ends just before out[end] (end >= 1).
Character character_before(const uint16_t* out, uint32_t end) {
  if (end >= 2 && is_low_surrogate(out[end - 1]) && is_high_surrogate(out[end - 2]))
    return {pair_code_point(out[end - 2], out[end - 1]), 2};
  return {out[end - 1], 1};
}

class Output {
 public:
  Output(uint16_t* out, uint32_t size, bool compose) : out_(out), size_(size), compose_(compose) {}

  uint32_t count() const { return count_; }
  uint32_t room() const { return size_ - count_; }

  // Places one character (of `length` units and class `cls`) of a decomposition; false when
  // the output is full.
  bool put(const uint16_t* units, uint32_t length, uint32_t cls) {
    if (count_ == size_) return false;
    if (cls != 0) return insert_mark(units, length, cls);
    if (compose_ && count_ > 0) {
      if (last_class_ != 0) {
        compose_tail();
      } else if (length == 1) {
        const uint32_t composite = compose_pair(out_[count_ - 1], units[0]);
        if (composite != 0) {
          out_[count_ - 1] = static_cast<uint16_t>(composite);
          last_class_ = combining_class(composite);
          return true;
        }
      }
    }
    last_class_ = 0;
    out_[count_++] = units[0];
    if (length == 2) {
      if (count_ == size_) return false;
      out_[count_++] = units[1];
    }
    return true;
  }

  // Before a starter that combines with nothing before it: finish the marks before it.
  void prepare_starter() {
    if (compose_ && last_class_ != 0) compose_tail();
  }

  // Copies up to `length` units of class 0 that need no further work; returns how many fit.
  uint32_t copy(const uint16_t* units, uint32_t length) {
    if (length > room()) length = room();
    copy_units(out_ + count_, units, length);
    count_ += length;
    if (length != 0) last_class_ = 0;
    return length;
  }

  // Appends a decomposition whose first character has class 0 (room checked by the caller).
  void append_decomposition(const Decomposition& parts) {
    copy_units(out_ + count_, parts.units, parts.length);
    count_ += parts.length;
    const uint32_t last = parts.length >= 2 && is_low_surrogate(parts.units[parts.length - 1])
                              ? parts.length - 2
                              : parts.length - 1;
    last_class_ = parts.classes[last];
  }

  // Appends the conjoining jamo of a syllable (room checked by the caller).
  void append_jamo(uint32_t syllable) {
    const uint32_t index = syllable - hangul_first;
    const uint32_t trailing = index % trailing_count;
    out_[count_] = static_cast<uint16_t>(leading_first + index / (vowel_count * trailing_count));
    out_[count_ + 1] = static_cast<uint16_t>(
        vowel_first + (index % (vowel_count * trailing_count)) / trailing_count);
    count_ += 2;
    if (trailing != 0) out_[count_++] = static_cast<uint16_t>(trailing_base + trailing);
    last_class_ = 0;
  }

  // Combines the marks after the last starter with it where nothing blocks them.
  void compose_tail() {
    uint32_t position = count_;
    Character starter{0, 0};
    while (position > 0) {
      const Character ch = character_before(out_, position);
      position -= ch.units;
      if (combining_class(ch.code_point) == 0) {
        starter = ch;
        break;
      }
    }
    if (starter.units != 1 || position + 1 == count_) return;
    uint32_t composite = starter.code_point;
    uint32_t write = position + 1;
    uint32_t read = position + 1;
    bool kept_any = false;
    uint32_t kept_class = 0;
    while (read < count_) {
      const Character ch = character_at(out_ + read, count_ - read);
      const uint32_t cls = combining_class(ch.code_point);
      if (ch.units == 1 && (!kept_any || kept_class < cls)) {
        const uint32_t combined = compose_pair(composite, ch.code_point);
        if (combined != 0) {
          composite = combined;
          ++read;
          continue;
        }
      }
      for (uint32_t k = 0; k < ch.units; ++k) out_[write++] = out_[read++];
      kept_any = true;
      kept_class = cls;
    }
    out_[position] = static_cast<uint16_t>(composite);
    count_ = write;
    last_class_ = kept_any ? kept_class : combining_class(composite);
  }

 private:
  bool insert_mark(const uint16_t* units, uint32_t length, uint32_t cls) {
    if (size_ - count_ < length) return false;
    uint32_t position = count_;
    if (last_class_ > cls) {
      while (position > 0) {
        const Character before = character_before(out_, position);
        if (combining_class(before.code_point) <= cls) break;
        position -= before.units;
      }
      std::memmove(out_ + position + length, out_ + position,
                   (count_ - position) * sizeof(uint16_t));
    } else {
      last_class_ = cls;
    }
    for (uint32_t k = 0; k < length; ++k) out_[position + k] = units[k];
    count_ += length;
    return true;
  }

  uint16_t* out_;
  uint32_t size_;
  uint32_t count_ = 0;
  uint32_t last_class_ = 0;  // class of the last character of the output (0 when empty)
  bool compose_;
};

struct FormTraits {
  uint16_t floor;       // every unit below it may be copied
  uint16_t span_first;  // and every unit of this range
  uint16_t span_length;
  uint64_t below_mask;  // four units that share no bit with it are all below the floor
  uint8_t copy;         // the quick flag of the units the form copies
};

constexpr uint64_t mask_below(uint16_t floor) {
  uint32_t power = 0x8000;
  while (power > floor) power >>= 1;
  const uint64_t unit = static_cast<uint16_t>(~(power - 1u));
  return unit * 0x0001000100010001ull;
}

constexpr uint16_t span_length(uint16_t first, uint16_t last) {
  return static_cast<uint16_t>(last - first);
}

template <NormalForm form>
constexpr FormTraits traits_of() {
  switch (form) {
    case form_c:
      return {g::floor_c, g::span_c_first, span_length(g::span_c_first, g::span_c_last),
              mask_below(g::floor_c), g::quick_copy_c};
    case form_d:
      return {g::floor_d, g::span_d_first, span_length(g::span_d_first, g::span_d_last),
              mask_below(g::floor_d), g::quick_copy_d};
    case form_kc:
      return {g::floor_kc, g::span_kc_first, span_length(g::span_kc_first, g::span_kc_last),
              mask_below(g::floor_kc), g::quick_copy_kc};
    case form_kd: break;
  }
  return {g::floor_kd, g::span_kd_first, span_length(g::span_kd_first, g::span_kd_last),
          mask_below(g::floor_kd), g::quick_copy_kd};
}

// The end of the run of units that the form copies, from `end` on.
template <NormalForm form>
uint32_t copy_run_end(const uint16_t* src, uint32_t end, uint32_t length) {
  static constexpr FormTraits traits = traits_of<form>();
  const auto in_span = [](uint16_t unit) {
    return static_cast<uint16_t>(unit - traits.span_first) <= traits.span_length;
  };
  while (end < length) {
    const uint16_t unit = src[end];
    if (unit < traits.floor) {
      ++end;
      // Text below the floor goes four units at a time.
      while (length - end >= 4) {
        uint64_t four;
        std::memcpy(&four, src + end, sizeof four);
        if ((four & traits.below_mask) != 0) break;
        end += 4;
      }
    } else if (in_span(unit)) {
      ++end;
      while (end < length && in_span(src[end])) ++end;
    } else if ((quick_flags(unit) & traits.copy) != 0) {
      ++end;
    } else {
      break;
    }
  }
  return end;
}

// Places the characters of a decomposition; false when the output runs full.
bool put_parts(Output& output, const Decomposition& parts) {
  for (uint32_t k = 0; k < parts.length;) {
    const uint32_t units =
        k + 1 < parts.length && is_high_surrogate(parts.units[k]) ? 2u : 1u;
    if (!output.put(parts.units + k, units, parts.classes[k])) return false;
    k += units;
  }
  return true;
}

template <NormalForm form>
int32_t normalize_to(uint16_t* out, uint32_t out_size, const uint16_t* src, uint32_t src_length,
                     int32_t* out_length, const uint16_t** stop) {
  constexpr bool composes = form == form_c || form == form_kc;
  constexpr bool compatibility = form == form_kc || form == form_kd;
  Output output(out, out_size, composes);
  const auto full = [&](uint32_t at) {
    *out_length = static_cast<int32_t>(output.count());
    *stop = src + at;
    return UNIRC_OUTPUT_TOO_SMALL;
  };
  const auto stable = [](uint16_t unit) { return (quick_flags(unit) & g::quick_stable) != 0; };

  uint32_t i = 0;
  while (i < src_length) {
    // Runs of units the form leaves as they are. A stable unit (one that decomposes and
    // composes back) is left only when a copied unit or the end follows it, and only with
    // room for its decomposition and the next unit's check, as the full path would need.
    uint32_t end = copy_run_end<form>(src, i, src_length);
    if (composes && end > i && end < src_length && stable(src[end - 1])) --end;
    if (end > i) {
      if (output.room() == 0) return full(i);
      const uint32_t run = end - i;
      if (!composes) {
        const uint32_t copied = output.copy(src + i, run);
        if (copied < run) return full(i + copied);
        i = end;
        continue;
      }
      if (output.room() >= run + g::stable_longest + 1) {
        output.prepare_starter();
        output.copy(src + i, run);
        i = end;
        continue;
      }
      if (!stable(src[i])) {  // close to the end of the output: one unit at a time
        output.prepare_starter();
        output.copy(src + i, 1);
        ++i;
        continue;
      }
    }
    const uint16_t unit = src[i];
    if (!composes && is_hangul_syllable(unit)) {
      // Syllables decompose to jamo of class 0, which are simply appended.
      while (i < src_length && is_hangul_syllable(src[i]) && output.room() >= 3) {
        output.append_jamo(src[i]);
        ++i;
      }
      if (i < src_length && is_hangul_syllable(src[i]) && output.room() < 3) {
        // Written unit by unit below, so that a partly written syllable is kept.
      } else {
        continue;
      }
    }
    if (!is_high_surrogate(unit) && !is_hangul_syllable(unit)) {
      // A basic-plane character: its table decomposition, or itself.
      const Decomposition parts = decomposition_of(unit, compatibility);
      if (parts.length == 0) {
        if (!output.put(src + i, 1, combining_class(unit))) return full(i);
      } else if (!composes && parts.classes[0] == 0 && output.room() >= parts.length) {
        // Decomposing forms append a decomposition that starts with a starter as it is:
        // its marks are in canonical order and stay behind that starter.
        output.append_decomposition(parts);
      } else if (!put_parts(output, parts)) {
        return full(i);
      }
      ++i;
      continue;
    }
    const Character ch = character_at(src + i, src_length - i);
    uint16_t jamo[4];
    const uint8_t jamo_classes[4] = {0, 0, 0, 0};
    Decomposition parts{jamo, jamo_classes, hangul_decompose(ch.code_point, jamo)};
    if (parts.length == 0) parts = decomposition_of(ch.code_point, compatibility);
    if (parts.length == 0) {
      if (!output.put(src + i, ch.units, combining_class(ch.code_point))) return full(i);
    } else if (!put_parts(output, parts)) {
      return full(i);
    }
    i += ch.units;
  }
  if (composes) output.compose_tail();
  *out_length = static_cast<int32_t>(output.count());
  *stop = src + src_length;
  return UNIRC_OK;
}

}  // namespace

int32_t normalize(uint16_t* out, uint32_t out_size, const uint16_t* src, uint32_t src_length,
                  int32_t* out_length, const uint16_t** stop, NormalForm form) {
  switch (form) {
    case form_c: return normalize_to<form_c>(out, out_size, src, src_length, out_length, stop);
    case form_d: return normalize_to<form_d>(out, out_size, src, src_length, out_length, stop);
    case form_kc: return normalize_to<form_kc>(out, out_size, src, src_length, out_length, stop);
    case form_kd: break;
  }
  return normalize_to<form_kd>(out, out_size, src, src_length, out_length, stop);
}

}  // namespace tvu::chars
