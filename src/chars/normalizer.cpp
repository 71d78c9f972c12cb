// The one-pass normaliser: every source character is decomposed, its units are placed in the
// output by combining class (a stable insertion within a run of marks), and for the composing
// forms a starter is combined with the starter before it at once, while marks are combined
// with their starter (tail composition) when the next starter arrives and at the end.
#include "chars/normalizer.h"

#include <cstring>

#include "chars/generated/char_tables.h"
#include "chars/hangul.h"
#include "chars/normalizer_output.h"
#include "chars/normalizer_runs.h"
#include "chars/table_lookup.h"
#include "talvekuni.h"
#include "text/utf16.h"

namespace tvu::chars {

namespace {

// The full decomposition of a code point from the canonical table, or for compatibility
// from the compatibility table with the canonical table as fallback. Hangul syllables are
// not in the tables (see hangul.h).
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

}  // namespace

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

using normalizing::copy_run_end;
using normalizing::Output;
using normalizing::put_parts;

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
    // The decomposing forms copy marks in order too.
    uint32_t end = copy_run_end<form>(src, i, src_length, [&] { return output.last_class(); });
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
      // Each unit with room after it for a stable decomposition and the next unit's check
      // goes at once, as does the whole run when its last unit has that room.
      constexpr uint32_t margin = g::stable_longest + 1;
      const uint32_t room = output.room();
      const uint32_t at_once = room >= run + margin ? run : room > margin ? room - margin : 0;
      if (at_once > 0) {
        output.prepare_starter();
        output.copy(src + i, at_once);
        i += at_once;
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
    if (!composes && is_hangul_syllable(unit) && output.room() >= hangul_jamo_most) {
      // Syllables decompose to jamo of class 0, which are simply appended, as are the spaces
      // and stops between them. Near the end of the output they go unit by unit below, so
      // that a partly written syllable is kept.
      i = output.append_syllables(src, i, src_length);
      continue;
    }
    if (composes && is_vowel_or_trailing_jamo(unit)) {
      // Conjoining jamo compose by rule, syllable after syllable; one the rule does not take
      // (class 0, no decomposition) is put as any other unit.
      uint32_t reached = output.compose_jamo(src, i, src_length);
      if (reached == i) {
        if (!output.put(src + i, 1, 0)) return full(i);
        ++reached;
      }
      i = reached;
      continue;
    }
    if (!text::is_high_surrogate(unit) && !is_hangul_syllable(unit)) {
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
    const text::Character ch = text::character_at(src + i, src_length - i);
    uint16_t jamo[hangul_jamo_most];
    const uint8_t jamo_classes[hangul_jamo_most] = {0, 0, 0};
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