#pragma once
// The data every collation is made of: weight words, pages and page tables, and the
// expansion, contraction and reorder lists, accent sets and combining sequences that hang
// from a collation handle. Built-in data, the generated default weights and loaded sort
// table files all take these forms.
#include <cstdint>

namespace tvu::collate {

// A weight word: primary (bits 31..16), type (15..13), secondary (12..5), tertiary (4..0).
using Weight = uint32_t;

enum WeightType : uint32_t {
  type_plain = 0,
  type_contraction_start = 1,
  type_expansion = 2,
  type_space_class = 3,  // ignorable; U+0020 counts when the collation says so
  type_reorder = 4,      // reorders with the character that follows it
  type_variant = 5,      // keeps the marker bit 0x2000 in its weight
  type_ignorable_6 = 6,
  type_ignorable_7 = 7,
};

// The type field of a weight.
inline constexpr Weight type_bits = 0xE000;

constexpr uint32_t primary_of(Weight weight) { return weight >> 16; }
constexpr uint32_t type_of(Weight weight) { return weight >> 13 & 7u; }
constexpr uint32_t secondary_of(Weight weight) { return weight >> 5 & 0xFFu; }
constexpr uint32_t tertiary_of(Weight weight) { return weight & 0x1Fu; }
constexpr Weight make_weight(uint32_t primary, uint32_t type, uint32_t secondary,
                             uint32_t tertiary) {
  return primary << 16 | (type & 7u) << 13 | (secondary & 0xFFu) << 5 | (tertiary & 0x1Fu);
}

// A page: words[0] is the first low byte it describes, words[1] the last, then one weight
// word for each low byte from first to last. A low byte outside [first, last] has weight 0.
using Page = const uint32_t*;

// The page weight of every basic-plane unit at pages[high][low], each page of 256 words: the
// collation's pages over the default ones, read without a range check (0 where no page has
// a weight).
struct FlatPages {
  const uint32_t* pages[256];
};

// The pages a collation overrides, indexed by the high byte of a code point; a null page
// (or a high byte above highest_page) falls back to the default page. The built-in page
// tables have their flat pages too; a loaded sort table has none.
struct PageTable {
  int32_t highest_page;  // -1: no page of its own
  const Page* pages;
  const FlatPages* flat = nullptr;  // null: units are looked up through the pages
};

// Lists end with an entry whose character is list_end.
constexpr uint16_t list_end = 0xFFFF;

struct ExpansionEntry {
  uint16_t character;
  uint16_t count;
  const Weight* weights;
};

// A suffix is its length in units followed by the units.
struct ContractionAlternative {
  Weight weight;
  const uint16_t* suffix;
};

struct ContractionEntry {
  uint16_t first;
  uint16_t count;  // alternatives
  const ContractionAlternative* alternatives;
};

struct ReorderEntry {
  uint16_t character;
  uint16_t zero;
  const uint16_t* followers;  // ended by 0
};

// A set of the values 0..255: v is a member when bit 31 - v % 32 of words[v / 32] is set.
struct AccentSet {
  uint32_t words[8];
};

constexpr bool is_member(const AccentSet& set, uint32_t value) {
  return value < 256 && (set.words[value / 32] >> (31 - value % 32) & 1u) != 0;
}

// One entry of the combining-sequence table: a first mark and the one or two marks after
// it give a reference mark and an increment of its secondary. Ended by first_mark list_end.
struct CombiningSequence {
  uint16_t first_mark;
  uint16_t following_count;  // 1 or 2
  uint16_t following[2];
  uint16_t reference_mark;
  uint16_t increment;  // 1..7
};

}  // namespace tvu::collate
