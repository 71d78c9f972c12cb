// Reading collation elements: raw weights with contractions and absorbed marks, the binary
// orders, Hangul syllables, implicit weights and what each weight type makes of a weight.
#include "collate/element_reader.h"

#include <algorithm>

#include "chars/hangul.h"
#include "collate/absorbed_marks.h"
#include "collate/combining_sequence.h"
#include "collate/list_search.h"

namespace tvu::collate {

namespace {

uint32_t code_point_at(const unichar* p, const unichar* end) {
  return text::character_at(p, static_cast<size_t>(end - p)).code_point;
}

bool suffix_matches(const uint16_t* suffix, const unichar* q, const unichar* end) {
  const uint32_t length = suffix[0];
  if (length > static_cast<size_t>(end - q)) return false;
  for (uint32_t i = 0; i < length; ++i)
    if (q[i] != suffix[1 + i]) return false;
  return true;
}

// The first alternative of an entry whose whole suffix is the text at [q, end).
const ContractionAlternative* matching_alternative(const ContractionEntry& entry,
                                                   const unichar* q, const unichar* end) {
  for (uint32_t i = 0; i < entry.count; ++i)
    if (suffix_matches(entry.alternatives[i].suffix, q, end)) return &entry.alternatives[i];
  return nullptr;
}

// The first entry of a collation's own list for the character: it decides within that list.
const ContractionEntry* own_contractions(const ContractionEntry* list, unichar character) {
  return first_entry(list, &ContractionEntry::first, character);
}

// The default list is sorted by first character, one entry each.
const ContractionEntry* default_contractions(unichar character) {
  return first_sorted_entry(generated::default_contractions, generated::default_contraction_count,
                            &ContractionEntry::first, character);
}

// The entry of a list sorted by character, searched in order up to the first entry above it.
const ExpansionEntry* find_expansion(const ExpansionEntry* list, unichar character) {
  for (; list->character != list_end && list->character <= character; ++list)
    if (list->character == character) return list;
  return nullptr;
}

// The default list is long and sorted: a binary search finds what the scan in order finds.
const ExpansionEntry* find_default_expansion(unichar character) {
  return first_sorted_entry(generated::default_expansions, generated::default_expansion_count,
                            &ExpansionEntry::character, character);
}

const ExpansionEntry* expansion_of(const unisort_Handle& handle, unichar character) {
  if (handle.expansions != nullptr) {
    const ExpansionEntry* own = find_expansion(handle.expansions, character);
    if (own != nullptr) return own;
  }
  return find_default_expansion(character);
}

// Where an element's weights go: the buffer, or only their count.
template <bool store>
struct Sink {
  Weight* weights;
  uint32_t count = 0;
  void put(Weight w) {
    if constexpr (store) weights[count] = w;
    ++count;
  }
};

// Ideographs and every other code point without a table weight: two weights from its base and
// its low bits; U+FFFF sorts last with one.
template <bool store>
void implicit_weights(uint32_t c, Sink<store>& sink) {
  if (c == 0xFFFF) {
    sink.put(0xFFFF1FFF);
    return;
  }
  uint32_t base = 0xFBC0;
  if ((c >= 0x4E00 && c <= 0x9FA5) || (c >= 0xFA0E && c <= 0xFA2D))
    base = 0xFB40;
  else if ((c >= 0x3400 && c <= 0x4DB5) || (c >= 0x20000 && c <= 0x2A6D6))
    base = 0xFB80;
  sink.put((base + (c >> 15)) << 16 | 0x0402);
  sink.put(((c & 0x7FFF) | 0x8000) << 16 | 0x0402);
}

// A character without a table weight: nothing for an ill-formed surrogate, the jamo of a
// Hangul syllable as their pages give them, implicit weights for the rest.
template <bool store>
void untabled_weights(const unisort_Handle& handle, uint32_t c, Sink<store>& sink) {
  if (text::is_surrogate(c)) return;
  unichar jamo[chars::hangul_jamo_most];
  const uint32_t jamo_count = chars::hangul_decompose(c, jamo);
  if (jamo_count == 0) {
    implicit_weights(c, sink);
    return;
  }
  for (uint32_t i = 0; i < jamo_count; ++i) {
    const Weight w = unit_weight(handle, jamo[i]);
    if (w != 0) sink.put(w);
  }
}

// Code-unit order (id 50) and code point order (id 260).
template <bool store>
uint32_t binary_element(const unisort_Handle& handle, const unichar* p, const unichar* end,
                        Sink<store>& sink) {
  const uint32_t unit = p[0];
  if (handle.collation_id == code_unit_order_id || unit < text::surrogate_first) {
    sink.put(unit << 16);
    return 1;
  }
  const text::Character c = text::character_at(p, static_cast<size_t>(end - p));
  if (c.units == 2) {
    sink.put((0xFFE0 + (c.code_point >> 16)) << 16);
    sink.put((c.code_point & 0xFFFF) << 16);
    return 2;
  }
  sink.put(0xFFE00000);
  sink.put(unit << 16);
  return 1;
}

// What an element makes of its raw weight r (the character at p, r.units with what it
// absorbed): its weights by type, and the units it takes.
template <bool store>
uint32_t weights_of(const unisort_Handle& handle, const unichar* p, const unichar* end, Lookup r,
                    Sink<store>& sink) {
  if (r.weight == 0) {
    untabled_weights(handle, code_point_at(p, end), sink);
    return r.units;
  }
  const Weight m = level_weight(handle, r.weight);
  switch (type_of(r.weight)) {
    case type_plain:
      sink.put(m);
      break;
    case type_expansion: {
      const ExpansionEntry* entry = expansion_of(handle, p[0]);
      if (entry == nullptr) break;
      const uint32_t count = std::min<uint32_t>(entry->count, element_weights_most);
      for (uint32_t i = 0; i < count; ++i) sink.put(level_weight(handle, entry->weights[i]));
      break;
    }
    case type_space_class:
      if (p[0] == 0x0020 && (handle.options & option_space_not_ignorable) != 0) sink.put(m);
      break;
    case type_reorder:
      if (p + 1 < end && reorders_with(handle, p[0], p[1])) {
        const Lookup f = raw_weight(handle, p + 1, end);
        const bool variant = type_of(f.weight) == type_variant;
        sink.put(level_weight(handle, f.weight) | (variant ? variant_marker : 0));
        sink.put(m);
        return r.units + f.units;
      }
      sink.put(m);
      break;
    case type_variant:
      sink.put(m | variant_marker);
      break;
    default:  // a contraction start that stayed one, and the ignorable types 6 and 7
      break;
  }
  return r.units;
}

template <bool store>
uint32_t element(const unisort_Handle& handle, const unichar* p, const unichar* end,
                 Sink<store>& sink) {
  if (p == end) return 0;
  if (!reads_tables(handle)) return binary_element(handle, p, end, sink);
  return weights_of(handle, p, end, raw_weight(handle, p, end), sink);
}

// The raw weight w of the character at p (w.units of it) with the combining marks that
// follow it absorbed.
Lookup with_absorbed_marks(const unisort_Handle& handle, const unichar* p, const unichar* end,
                           Lookup w) {
  const unichar* q = p + w.units;
  if (q == end) return w;
  const auto weight_of = [&](unichar unit) {
    return text::is_surrogate(unit) ? 0 : unit_weight(handle, unit);
  };
  const AbsorbedMarks marks =
      absorbed_marks(q, weight_of(*q), [end](const unichar* at) { return at == end; }, weight_of);
  return {with_marks(handle, w.weight, p, marks), w.units + marks.count};
}

}  // namespace

Lookup raw_weight(const unisort_Handle& handle, const unichar* p, const unichar* end) {
  Lookup w = page_weight(handle, p, end);
  if (primary_of(w.weight) == 0 && is_nonspacing_mark(code_point_at(p, end))) return w;
  if (type_of(w.weight) == type_contraction_start) {
    const unichar* q = p + w.units;
    w.weight &= ~type_bits;
    if (q == end) return w;
    const ContractionAlternative* alternative = nullptr;
    for (const ContractionEntry* entry : contractions_of(handle, p[0]).entries) {
      if (entry != nullptr && alternative == nullptr)
        alternative = matching_alternative(*entry, q, end);
    }
    if (alternative != nullptr) return {alternative->weight, w.units + alternative->suffix[0]};
  }
  return with_absorbed_marks(handle, p, end, w);
}

// More than one mark: the secondary of the reference mark the combining-sequence table gives
// for the marks, plus its increment (the first mark's own when the table has none).
Weight with_mark_sequence(const unisort_Handle& handle, Weight base, const unichar* p,
                          const AbsorbedMarks& marks) {
  Weight w = base & ~secondary_bits;
  unichar reference = 0;
  const uint32_t increment =
      sequence_increment(p + 1, static_cast<int32_t>(marks.count - 1), &reference);
  if (increment == 0) return w | (marks.first[0] & mark_bits);
  const Weight r = unit_weight(handle, reference);
  if (r == 0) w |= marks.first[0] & mark_bits;
  return w | ((increment << 5) + (r & secondary_bits));
}

Contractions contractions_of(const unisort_Handle& handle, unichar start) {
  return {{own_contractions(handle.contractions, start), default_contractions(start)}};
}

bool Contractions::may_take(unichar unit, uint32_t min_length) const {
  for (const ContractionEntry* entry : entries) {
    if (entry == nullptr) continue;
    for (uint32_t i = 0; i < entry->count; ++i) {
      const uint16_t* suffix = entry->alternatives[i].suffix;
      if (suffix[0] >= min_length && suffix[1] == unit) return true;
    }
  }
  return false;
}

bool reorders_with(const unisort_Handle& handle, unichar character, unichar follower) {
  const ReorderEntry* entry = first_entry(handle.reorders, &ReorderEntry::character, character);
  if (entry == nullptr) return false;
  for (const uint16_t* f = entry->followers; *f != 0; ++f)
    if (*f == follower) return true;
  return false;
}

uint32_t read_element(const unisort_Handle& handle, const unichar* p, const unichar* end,
                      Weight* weights, uint32_t* count) {
  Sink<true> sink{weights};
  const uint32_t units = element(handle, p, end, sink);
  *count = sink.count;
  return units;
}

uint32_t element_weights(const unisort_Handle& handle, const unichar* p, const unichar* end,
                         Lookup raw, Weight* weights, uint32_t* count) {
  Sink<true> sink{weights};
  const uint32_t units = weights_of(handle, p, end, raw, sink);
  *count = sink.count;
  return units;
}

uint32_t count_element(const unisort_Handle& handle, const unichar* p, const unichar* end,
                       uint32_t* count) {
  Sink<false> sink{nullptr};
  const uint32_t units = element(handle, p, end, sink);
  *count = sink.count;
  return units;
}

}  // namespace tvu::collate
