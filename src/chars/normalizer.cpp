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

Decomposition table_decomposition(uint32_t code_point, bool compatibility) {
  if (compatibility) {
    const uint32_t entry = compatibility_entry(code_point);
    if (entry != 0) {
      const uint32_t start = g::compatibility_offsets[entry - 1];
      return {&g::compatibility_pool[start], g::compatibility_offsets[entry] - start};
    }
  }
  const uint32_t entry = canonical_entry(code_point);
  if (entry == 0) return {nullptr, 0};
  const uint32_t start = g::canonical_offsets[entry - 1];
  return {&g::canonical_pool[start], g::canonical_offsets[entry] - start};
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

  // Places one character of a decomposition; false when the output is full.
  bool put(const uint16_t* units, uint32_t length, uint32_t code_point) {
    if (count_ == size_) return false;
    const uint32_t cls = combining_class(code_point);
    if (cls != 0) return insert_mark(units, length, cls);
    if (compose_ && count_ > 0) {
      const Character last = character_before(out_, count_);
      if (combining_class(last.code_point) != 0) {
        compose_tail();
      } else if (length == 1 && last.units == 1) {
        const uint32_t composite = compose_pair(last.code_point, code_point);
        if (composite != 0) {
          out_[count_ - 1] = static_cast<uint16_t>(composite);
          return true;
        }
      }
    }
    out_[count_++] = units[0];
    if (length == 2) {
      if (count_ == size_) return false;
      out_[count_++] = units[1];
    }
    return true;
  }

  // Before a starter that cannot combine with anything: finish the marks before it.
  void prepare_inert_starter() {
    if (compose_ && count_ > 0 &&
        combining_class(character_before(out_, count_).code_point) != 0)
      compose_tail();
  }

  // Copies up to `length` units that need no further work; returns how many fitted.
  uint32_t copy(const uint16_t* units, uint32_t length) {
    const uint32_t room = size_ - count_;
    if (length > room) length = room;
    std::memcpy(out_ + count_, units, length * sizeof(uint16_t));
    count_ += length;
    return length;
  }

  bool room_for(uint32_t units) const { return size_ - count_ >= units; }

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
  }

 private:
  bool insert_mark(const uint16_t* units, uint32_t length, uint32_t cls) {
    if (size_ - count_ < length) return false;
    uint32_t position = count_;
    while (position > 0) {
      const Character before = character_before(out_, position);
      if (combining_class(before.code_point) <= cls) break;
      position -= before.units;
    }
    std::memmove(out_ + position + length, out_ + position,
                 (count_ - position) * sizeof(uint16_t));
    for (uint32_t k = 0; k < length; ++k) out_[position + k] = units[k];
    count_ += length;
    return true;
  }

  uint16_t* out_;
  uint32_t size_;
  uint32_t count_ = 0;
  bool compose_;
};

struct FormTraits {
  uint16_t floor;  // every unit below needs no work
  uint8_t busy;    // quick flags that need work
};

FormTraits traits_of(NormalForm form) {
  const uint8_t decompose = g::quick_canonical | g::quick_mark | g::quick_surrogate;
  switch (form) {
    case form_c: return {g::compose_floor, static_cast<uint8_t>(decompose | g::quick_second)};
    case form_d: return {g::decompose_floor, decompose};
    case form_kc:
      return {g::compatibility_floor,
              static_cast<uint8_t>(decompose | g::quick_second | g::quick_compatibility)};
    case form_kd: break;
  }
  return {g::compatibility_floor, static_cast<uint8_t>(decompose | g::quick_compatibility)};
}

}  // namespace

int32_t normalize(uint16_t* out, uint32_t out_size, const uint16_t* src, uint32_t src_length,
                  int32_t* out_length, const uint16_t** stop, NormalForm form) {
  const bool composes = form == form_c || form == form_kc;
  const bool compatibility = form == form_kc || form == form_kd;
  const FormTraits traits = traits_of(form);
  Output output(out, out_size, composes);
  const auto inert = [&](uint16_t unit) {
    return unit < traits.floor || (quick_flags(unit) & traits.busy) == 0;
  };
  const auto full = [&](uint32_t at) {
    *out_length = static_cast<int32_t>(output.count());
    *stop = src + at;
    return UNIRC_OUTPUT_TOO_SMALL;
  };

  uint32_t i = 0;
  while (i < src_length) {
    const uint16_t unit = src[i];
    if (inert(unit)) {
      // Units that neither decompose nor combine with what is before them.
      uint32_t end = i + 1;
      while (end < src_length && inert(src[end])) ++end;
      if (!output.room_for(1)) return full(i);
      output.prepare_inert_starter();
      const uint32_t copied = output.copy(src + i, end - i);
      if (copied < end - i) return full(i + copied);
      i = end;
      continue;
    }
    if (composes && is_hangul_syllable(unit) && output.room_for(2)) {
      // A syllable decomposes to jamo that the composing forms rebuild at once from L + V
      // (+ T); that needs room for two units at the moment V arrives.
      output.prepare_inert_starter();
      output.copy(src + i, 1);
      ++i;
      continue;
    }
    const Character ch = character_at(src + i, src_length - i);
    uint16_t jamo[4];
    Decomposition parts{jamo, hangul_decompose(ch.code_point, jamo)};
    if (parts.length == 0) parts = table_decomposition(ch.code_point, compatibility);
    if (parts.length == 0) parts = {src + i, ch.units};
    for (uint32_t k = 0; k < parts.length;) {
      const Character part = character_at(parts.units + k, parts.length - k);
      if (!output.put(parts.units + k, part.units, part.code_point)) return full(i);
      k += part.units;
    }
    i += ch.units;
  }
  if (composes) output.compose_tail();
  *out_length = static_cast<int32_t>(output.count());
  *stop = src + src_length;
  return UNIRC_OK;
}

}  // namespace tvu::chars
