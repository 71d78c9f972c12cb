#pragma once
// The normaliser's output buffer: insertion of marks by combining class, composition of a
// starter with the one before it and of the marks after the last starter (tail composition),
// and the counts the output-full rule needs.
#include <cstdint>
#include <cstring>

#include "chars/hangul.h"
#include "chars/normalizer.h"
#include "chars/table_lookup.h"
#include "text/utf16.h"

namespace tvu::chars::normalizing {

// Copies `count` units (`width` to twice as many) as a head and a tail of `width` units
// that overlap.
template <size_t width>
inline void copy_head_and_tail(uint16_t* to, const uint16_t* from, uint32_t count) {
  uint8_t head[width * sizeof(uint16_t)];
  uint8_t tail[width * sizeof(uint16_t)];
  std::memcpy(head, from, sizeof head);
  std::memcpy(tail, from + count - width, sizeof tail);
  std::memcpy(to, head, sizeof head);
  std::memcpy(to + count - width, tail, sizeof tail);
}

// Copies a few units; shorter than a call for the short runs between the characters that
// change, and never beyond the units it is given.
inline void copy_units(uint16_t* to, const uint16_t* from, uint32_t count) {
  if (count > 16) {
    std::memcpy(to, from, count * sizeof(uint16_t));
  } else if (count >= 8) {
    copy_head_and_tail<8>(to, from, count);
  } else if (count >= 4) {
    copy_head_and_tail<4>(to, from, count);
  } else if (count >= 2) {
    copy_head_and_tail<2>(to, from, count);
  } else if (count == 1) {
    to[0] = from[0];
  }
}

// The character that ends just before out[end] (end >= 1).
inline text::Character character_before(const uint16_t* out, uint32_t end) {
  if (end >= 2 && text::is_low_surrogate(out[end - 1]) && text::is_high_surrogate(out[end - 2]))
    return {text::combine_surrogates(out[end - 2], out[end - 1]), 2};
  return {out[end - 1], 1};
}

class Output {
 public:
  Output(uint16_t* out, uint32_t size, bool compose) : out_(out), size_(size), compose_(compose) {}

  uint32_t count() const { return count_; }
  uint32_t room() const { return size_ - count_; }
  // The class of the last character of the output, looked up only now after a copied run
  // that may end in a mark.
  uint32_t last_class() {
    if (last_class_ == class_not_looked_up) last_class_ = combining_class(out_[count_ - 1]);
    return last_class_;
  }

  // Places one character (of `length` units and class `cls`) of a decomposition; false when
  // the output is full or has no room for the whole character.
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
    // A pair is written whole or not at all; its room is known only now, as the tail
    // composition may have shortened the output.
    if (room() < length) return false;
    last_class_ = 0;
    out_[count_++] = units[0];
    if (length == 2) out_[count_++] = units[1];
    return true;
  }

  // Composes conjoining jamo by rule from src[at] on, as the unit-by-unit path would: a
  // vowel or trailing consonant with the jamo or syllable before it, a leading consonant
  // with the vowel after it where there is room for both (the vowel finds the output full
  // otherwise); the plain units between syllables are copied. Stops at anything else;
  // returns the source position reached.
  uint32_t compose_jamo(const uint16_t* src, uint32_t at, uint32_t length) {
    while (at < length && count_ < size_ && count_ > 0 && last_class_ == 0) {
      const uint16_t unit = src[at];
      const uint32_t syllable = hangul_compose(out_[count_ - 1], unit);
      if (syllable != 0) {
        out_[count_ - 1] = static_cast<uint16_t>(syllable);
        ++at;
        continue;
      }
      if (unit <= g::plain_last) {
        out_[count_++] = unit;
        ++at;
        continue;
      }
      if (at + 1 == length || room() < 2) break;
      const uint32_t leading_vowel = hangul_compose(unit, src[at + 1]);
      if (leading_vowel == 0) break;
      out_[count_++] = static_cast<uint16_t>(leading_vowel);
      at += 2;
    }
    return at;
  }

  // Before a starter that combines with nothing before it: finish the marks before it.
  void prepare_starter() {
    if (compose_ && last_class_ != 0) compose_tail();
  }

  // Copies up to `length` units that need no further work, of class 0 for the composing
  // forms, marks in order too for the decomposing ones; returns how many fit.
  uint32_t copy(const uint16_t* units, uint32_t length) {
    if (length > room()) length = room();
    copy_units(out_ + count_, units, length);
    count_ += length;
    if (length != 0) last_class_ = compose_ ? 0 : class_not_looked_up;
    return length;
  }

  // Appends a decomposition whose first character has class 0 (room checked by the caller).
  void append_decomposition(const Decomposition& parts) {
    copy_units(out_ + count_, parts.units, parts.length);
    count_ += parts.length;
    const bool ends_in_pair =
        parts.length >= 2 && text::is_low_surrogate(parts.units[parts.length - 1]);
    const uint32_t last = ends_in_pair ? parts.length - 2 : parts.length - 1;
    last_class_ = parts.classes[last];
  }

  // Appends the conjoining jamo of the syllables from src[at] on (one at least) and the
  // plain units between them (spaces and stops), while there is room for the jamo of one
  // more; returns the source position reached.
  uint32_t append_syllables(const uint16_t* src, uint32_t at, uint32_t length) {
    uint16_t* to = out_ + count_;
    uint16_t* const last_room = out_ + size_ - hangul_jamo_most;
    do {
      const uint16_t unit = src[at];
      if (is_hangul_syllable(unit)) {
        to += hangul_decompose(unit, to);
      } else if (unit <= g::plain_last) {
        *to++ = unit;
      } else {
        break;
      }
      ++at;
    } while (at < length && to <= last_room);
    count_ = static_cast<uint32_t>(to - out_);
    last_class_ = 0;
    return at;
  }

  // Combines the marks after the last starter with it where nothing blocks them.
  void compose_tail() {
    uint32_t position = count_;
    text::Character starter{0, 0};
    while (position > 0) {
      const text::Character ch = character_before(out_, position);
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
      const text::Character ch = text::character_at(out_ + read, count_ - read);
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
    if (last_class() > cls) {
      while (position > 0) {
        const text::Character before = character_before(out_, position);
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
  static constexpr uint32_t class_not_looked_up = 0x100;  // above every class
  uint32_t last_class_ = 0;  // class of the last character of the output (0 when empty)
  bool compose_;
};

// Places the characters of a decomposition; false when the output runs full.
inline bool put_parts(Output& output, const Decomposition& parts) {
  for (uint32_t k = 0; k < parts.length;) {
    const uint32_t units =
        k + 1 < parts.length && text::is_high_surrogate(parts.units[k]) ? 2u : 1u;
    if (!output.put(parts.units + k, units, parts.classes[k])) return false;
    k += units;
  }
  return true;
}

}  // namespace tvu::chars::normalizing
