// The base form: presentation forms back to their letters, with the joiners that make shaping
// give the same forms again.
//
// After each form the joiner table gives the joiners by the form classes of the form and of
// the unit after it. That alone misses a context in three ways: a mark between two forms
// hides the second from the table, a unit that is no form may still join (tatweel, a letter
// without forms), and a letter that falls back to its isolated form joins on one side all the
// same. So for a form that stands for one letter, the letter's shaping is checked on each
// side against what the output will hold there, and where it would not give the form back a
// joiner more is written: before the letter, or after it ahead of the table's joiners.
// Wherever the table's joiners are enough nothing is added.
//
// The joiners around a form depend on a few facts of it (its kind), on whether the output
// before it joins forward, on the next unit's form class and, for some, on whether what
// follows joins backward; they are worked out for every case while compiling.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#include "shaping/joining.h"
#include "shaping/letter_forms.h"
#include "shaping/shaping.h"
#include "talvekuni.h"
#include "text/ascii_runs.h"

namespace tvu::shaping {
namespace {

// A letter's context: bit 0 when the unit before it joins forward, bit 1 when the unit after
// it joins backward; as a number, the form index shaping gives it. Each bit as the class of a
// neighbour:
constexpr int8_t class_of_bit[2] = {non_joining, join_causing};

// What decides the joiners around a form.
struct Kind {
  uint8_t form_class;
  // The contexts in which shaping the form's letter gives the form back, a bit each. A form
  // of more than one unit (a ligature, a mark on a space or tatweel) or of none never comes
  // back from shaping; it has all four, so that no joiner is added for it.
  uint8_t contexts;
  bool empty;  // no units
  // Whether the expansion's last unit that is not transparent joins forward.
  bool last_joins_forward;

  constexpr bool operator==(const Kind&) const = default;
};

// What the base form needs to know of a presentation form.
struct FormFacts {
  Expansion expansion;
  Kind kind;
  uint8_t kind_number;
  bool first_joins_backward;  // the expansion's first unit
};

// The class of a unit of an expansion: U+0020 and U+0621, the units outside the class table,
// are non-joining.
constexpr int8_t expansion_unit_class(uint16_t u) {
  return in_class_table(u) ? class_in_table(u) : non_joining;
}

constexpr FormFacts facts_of(uint32_t number) {
  FormFacts facts{expansion_at(number), {}, 0, false};
  const Expansion& expansion = facts.expansion;
  facts.kind.form_class = expansion.form_class;
  facts.kind.empty = expansion.length == 0;
  for (uint32_t context = 0; context < 4; ++context) {
    const uint8_t form = form_between(class_of_bit[context & 1], class_of_bit[context >> 1]);
    if (expansion.length != 1 || shaped_form(expansion.units[0], form) == form_unit(number))
      facts.kind.contexts |= static_cast<uint8_t>(1u << context);
  }
  for (uint32_t i = 0; i < expansion.length; ++i) {
    const int8_t cls = expansion_unit_class(expansion.units[i]);
    if (i == 0) facts.first_joins_backward = joins_backward(cls);
    if (cls != transparent) facts.kind.last_joins_forward = joins_forward(cls);
  }
  return facts;
}

// Room for the kinds of the forms (eleven); the count is checked below.
constexpr uint32_t kind_room = 16;

struct FormFactsTable {
  std::array<FormFacts, form_count> forms{};
  std::array<Kind, kind_room> kinds{};
  uint32_t kind_count = 0;
};

constexpr FormFactsTable form_facts = [] {
  FormFactsTable table;
  for (uint32_t number = 0; number < form_count; ++number) {
    FormFacts facts = facts_of(number);
    uint32_t kind = 0;
    while (kind < table.kind_count && !(table.kinds[kind] == facts.kind)) ++kind;
    if (kind == table.kind_count) table.kinds[table.kind_count++] = facts.kind;
    facts.kind_number = static_cast<uint8_t>(kind);
    table.forms[number] = facts;
  }
  return table;
}();
static_assert(form_facts.kind_count <= kind_room);

constexpr bool comes_back(uint8_t contexts, bool forward, bool backward) {
  return ((contexts >> (forward + 2 * backward)) & 1) != 0;
}

// Whether some unit after the letter lets it come back after a unit that joins forward or not.
constexpr bool comes_back_after(uint8_t contexts, bool forward) {
  return comes_back(contexts, forward, false) || comes_back(contexts, forward, true);
}

// Whether the joiner the letter of a form needs before it when comes_back_after fails joins:
// a ZWNJ where one lets the form come back, else a ZWJ.
constexpr bool joiner_before_joins(uint8_t contexts) { return !comes_back_after(contexts, false); }

constexpr uint16_t joiner(bool joins) { return joins ? zero_width_joiner : zero_width_non_joiner; }

// The joiners of each action of the joiner table.
struct Joiners {
  uint8_t count;
  uint16_t units[2];
};

constexpr Joiners joiners_of_action[5] = {
    {0, {0, 0}},
    {1, {zero_width_joiner, 0}},
    {1, {zero_width_non_joiner, 0}},
    {2, {zero_width_joiner, zero_width_non_joiner}},
    {2, {zero_width_non_joiner, zero_width_joiner}},
};

// The joiners around one form: one before its expansion or none, up to three after it (and
// room for a fourth, so that the four are stored as one word), and whether the output's last
// unit that is not transparent joins forward then.
struct alignas(16) Joining {
  uint16_t after[4];
  uint16_t before;  // 0 for none
  uint8_t after_count;
  bool forward;
};

// The joiners around a form of `kind` after output that joins forward or not, before a unit
// of `next_form`, when what follows it joins backward or not (`follower_joins`, asked only
// where the table writes no joiner after it).
constexpr Joining joining_for(const Kind& kind, bool forward, uint8_t next_form,
                              bool follower_joins) {
  Joining joining{{0, 0, 0, 0}, 0, 0, forward};
  // Whether the unit the letter sees before it joins forward.
  bool before = forward;
  if (!comes_back_after(kind.contexts, before)) {
    before = joiner_before_joins(kind.contexts);
    joining.before = joiner(before);
  }
  joining.forward = kind.empty ? before : kind.last_joins_forward;
  const Joiners& table = joiners_of_action[g::joiner_actions[next_form][kind.form_class]];
  // The unit after the letter: the table's first joiner, or what follows.
  const bool after = table.count != 0 ? table.units[0] == zero_width_joiner : follower_joins;
  if (!comes_back(kind.contexts, before, after)) {
    joining.after[joining.after_count++] = joiner(!after);
    joining.forward = !after;
  }
  for (uint32_t i = 0; i < table.count; ++i) {
    joining.after[joining.after_count++] = table.units[i];
    joining.forward = table.units[i] == zero_width_joiner;
  }
  return joining;
}

// What the loop reads of a unit, in one word, the same for forms and for units that are no
// form (bit fields from the lowest): what it writes itself, a form's expansion or the unit
// (bits 0..31, two units in memory order, so that they are stored as one word), how many
// units that is (32..39); the row of its decisions, its kind * 5 (40..47); 3 + whether its
// letter joins forward (48..55), the place of its follower's bit; and what it tells the unit
// before it (56..63, "as next"): its form class, in bit 3 + f whether the output after a
// letter that joins forward (f = 1) or not (f = 0) joins backward when it follows, and in bit
// 5 that it is transparent, so that the unit after it decides.
using UnitWord = uint64_t;

// Units in memory order, as a word to store.
constexpr uint64_t in_memory_order(const uint16_t* units, uint32_t count) {
  uint64_t word = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t at = std::endian::native == std::endian::little ? i : count - 1 - i;
    word |= uint64_t{units[i]} << (16 * at);
  }
  return word;
}

constexpr UnitWord unit_word(const uint16_t (&units)[2], uint32_t length, uint32_t kind,
                             bool letter_forward, uint8_t as_next) {
  return in_memory_order(units, 2) | uint64_t{length} << 32 | uint64_t{kind * 5} << 40 |
         uint64_t{letter_forward ? 4u : 3u} << 48 | uint64_t{as_next} << 56;
}
constexpr uint32_t written_units(UnitWord u) { return static_cast<uint32_t>(u); }
constexpr uint32_t length_of(UnitWord u) { return static_cast<uint32_t>(u >> 32) & 0xFFu; }
constexpr uint32_t decision_row(UnitWord u) { return static_cast<uint32_t>(u >> 40) & 0xFFu; }
constexpr uint32_t follower_shift(UnitWord u) { return static_cast<uint32_t>(u >> 48) & 0xFFu; }
constexpr uint32_t as_next_of(UnitWord u) { return static_cast<uint32_t>(u >> 56); }

constexpr uint8_t as_next_joins_backward = 3 << 3;  // after a letter of either kind
constexpr uint8_t as_next_transparent = 1 << 5;

// A unit that is no form is a kind of its own by its class, after the kinds of the forms: it
// has no joiners, and leaves the output joining forward as its class does, a transparent one
// as it was.
constexpr uint32_t unit_kind(int8_t cls) { return kind_room + static_cast<uint32_t>(cls); }
constexpr uint32_t kind_count_with_units = kind_room + transparent + 1;

// The joiners of each kind before a unit of each form class (a decision, kind * 5 + form
// class), by whether the output before it joins forward and whether what follows joins
// backward (the follower): the context `forward + 2 * follower`. Bit `context` of
// forward_after tells whether the output joins forward after the unit; the next unit waits
// for it, and it is read without waiting for the joining. The follower is looked up only
// where it makes a difference for some output before.
constexpr uint32_t decision_count = kind_count_with_units * 5;

struct Choices {
  std::array<std::array<Joining, 4>, decision_count> joinings{};
  std::array<uint8_t, decision_count> forward_after{};
  std::array<bool, decision_count> follower_decides{};
};

constexpr bool same(const Joining& a, const Joining& b) {
  return a.before == b.before && a.after_count == b.after_count && a.after[0] == b.after[0] &&
         a.after[1] == b.after[1] && a.after[2] == b.after[2] && a.forward == b.forward;
}

constexpr Choices choices = [] {
  Choices all;
  for (uint32_t kind = 0; kind < form_facts.kind_count; ++kind) {
    for (uint8_t next_form = 0; next_form < 5; ++next_form) {
      const uint32_t decision = kind * 5 + next_form;
      auto& joinings = all.joinings[decision];
      for (uint32_t context = 0; context < 4; ++context) {
        const Joining joining =
            joining_for(form_facts.kinds[kind], (context & 1) != 0, next_form, (context & 2) != 0);
        joinings[context] = joining;
        if (joining.forward) all.forward_after[decision] |= static_cast<uint8_t>(1u << context);
      }
      all.follower_decides[decision] =
          !same(joinings[0], joinings[2]) || !same(joinings[1], joinings[3]);
    }
  }
  for (int8_t cls = 0; cls <= transparent; ++cls) {
    // The context's bit 0 is the output joining forward before the unit.
    const uint8_t forward_after = cls == transparent ? 0b1010 : joins_forward(cls) ? 0b1111 : 0;
    for (uint32_t next_form = 0; next_form < 5; ++next_form)
      all.forward_after[unit_kind(cls) * 5 + next_form] = forward_after;
  }
  return all;
}();

// Whether the output after a letter that joins forward or not will join backward when a form
// follows with nothing written between, bit `letter joins forward` for each form: the joiner
// the form gets before it, or else its first unit.
constexpr auto joins_backward_before = [] {
  std::array<uint8_t, form_count> bits{};
  for (uint32_t number = 0; number < form_count; ++number) {
    const FormFacts& form = form_facts.forms[number];
    for (uint32_t letter_forward = 0; letter_forward < 2; ++letter_forward) {
      const uint8_t contexts = form.kind.contexts;
      const bool joins = !comes_back_after(contexts, letter_forward != 0)
                             ? joiner_before_joins(contexts)
                             : form.first_joins_backward;
      if (joins) bits[number] |= static_cast<uint8_t>(1u << letter_forward);
    }
  }
  return bits;
}();

constexpr auto form_words = [] {
  std::array<UnitWord, form_count> words{};
  for (uint32_t number = 0; number < form_count; ++number) {
    const FormFacts& form = form_facts.forms[number];
    words[number] = unit_word(
        form.expansion.units, form.expansion.length, form.kind_number,
        form.kind.last_joins_forward,
        static_cast<uint8_t>(form.expansion.form_class | joins_backward_before[number] << 3));
  }
  return words;
}();

constexpr uint8_t class_as_next(int8_t cls) {
  if (cls == transparent) return no_form | as_next_transparent;
  return static_cast<uint8_t>(no_form | (joins_backward(cls) ? as_next_joins_backward : 0));
}

constexpr UnitWord word_of_class(uint16_t u, int8_t cls) {
  const uint16_t units[2] = {u, 0};
  return unit_word(units, 1, unit_kind(cls), false, class_as_next(cls));
}

// The units below U+0300 (among them the spaces and punctuation between words) are no forms
// and, having no marks among them, non-joining.
constexpr uint16_t plain_end = 0x0300;

// A unit that is no form and not plain, by its class; kept out of the loop.
[[gnu::noinline]] UnitWord word_of_unit(uint16_t u) { return word_of_class(u, neighbour_class(u)); }

// The unit at p; the end of the input is no form, writes nothing and is non-joining.
inline UnitWord word_of(const uint16_t* p, const uint16_t* end) {
  if (p == end) return word_of_class(0, non_joining) & ~UnitWord{0xFF'FFFF'FFFF};
  const uint32_t number = form_number(*p);
  if (number != form_count) return form_words[number];
  return *p < plain_end ? word_of_class(*p, non_joining) : word_of_unit(*p);
}

// Whether the output after a letter will join backward when the units from `next` follow and
// the first of them is transparent: the next unit that is not. An empty expansion counts as
// non-joining. Seldom asked, so kept out of the loop.
[[gnu::noinline]] uint32_t joins_backward_past_marks(const uint16_t* next, const uint16_t* end,
                                                     uint32_t letter_forward) {
  const Neighbour neighbour = next_neighbour(next, end);
  if (neighbour.at == end) return 0;
  const uint32_t number = form_number(*neighbour.at);
  if (number == form_count) return joins_backward(neighbour.cls) ? 1 : 0;
  return (joins_backward_before[number] >> letter_forward) & 1;
}

// The joiners after the unit `current` at p, before the unit `next`, after output that joins
// forward (`forward` 1) or not (0); `forward` becomes what the unit leaves.
const Joining& joining_around(UnitWord current, UnitWord next, const uint16_t* p,
                              const uint16_t* end, uint32_t& forward) {
  const uint32_t as_next = as_next_of(next);
  const uint32_t decision = decision_row(current) + (as_next & 7u);
  uint32_t follower = (as_next >> follower_shift(current)) & 1;
  if ((as_next & as_next_transparent) != 0 && choices.follower_decides[decision])
    follower = joins_backward_past_marks(p + 1, end, follower_shift(current) - 3);
  const uint32_t context = forward + 2 * follower;
  forward = (choices.forward_after[decision] >> context) & 1;
  return choices.joinings[decision][context];
}

// The most units one form gives: a joiner, two units and three joiners.
constexpr uint32_t most_units_of_a_form = 6;
// What write_form stores from where it starts: up to 1 + 2 + 4 units.
constexpr uint32_t units_stored_for_a_form = 7;

// Writes the joiner before a unit, its expansion and the joiners after it at `units`, as
// three words, each stored whole at the end of the one before: past the form's units up to
// four units are scratch, which whatever comes next overwrites. Returns the end, and in
// `single_end` the end of the units that go out one by one when room is short.
uint16_t* write_form(uint16_t* units, uint16_t*& single_end, UnitWord unit,
                     const Joining& joining) {
  const uint32_t own = written_units(unit);
  uint64_t after_units;
  std::memcpy(&after_units, joining.after, sizeof after_units);
  std::memcpy(units, &joining.before, sizeof joining.before);
  units += joining.before != 0 ? 1 : 0;
  std::memcpy(units, &own, sizeof own);
  units += length_of(unit);
  single_end = units;
  std::memcpy(units, &after_units, sizeof after_units);
  return units + joining.after_count;
}

// Copies the units of in[0..n) below plain_end in whole blocks of eight; returns how many.
inline size_t copy_plain_blocks(const uint16_t* in, size_t n, uint16_t* out) {
  size_t i = 0;
#if TVU_TEXT_SSE2
  // Units below 0x0300 as signed lanes below it, every other unit (0x8000 and up) negative.
  const __m128i limit = _mm_set1_epi16(static_cast<short>(plain_end));
  for (; n - i >= 8; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i below = _mm_and_si128(_mm_cmplt_epi16(v, limit),
                                        _mm_cmpgt_epi16(v, _mm_set1_epi16(-1)));
    if (_mm_movemask_epi8(below) != 0xFFFF) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
  }
#else
  (void)in;
  (void)n;
  (void)out;
#endif
  return i;
}

// Whether a unit of the input gives at least one unit of output: every unit but the forms
// without an expansion.
bool gives_output(uint16_t u) {
  const uint32_t number = form_number(u);
  return number == form_count || length_of(form_words[number]) != 0;
}

// Where the forms stop being written with scratch: from there on the input's units give at
// least four units, which overwrite the scratch of the last form before (when they fit; and
// when they do not, they fill the output past it).
const uint16_t* end_of_scratch(const uint16_t* begin, const uint16_t* end) {
  uint32_t giving = 0;
  while (end != begin && giving < 4) giving += gives_output(*--end) ? 1u : 0u;
  return giving < 4 ? begin : end;
}

}  // namespace

int32_t expand_forms(uint16_t* out, uint32_t out_size, const uint16_t* in, uint32_t in_length,
                     uint32_t* out_length) {
  const uint16_t* const end = in + in_length;
  uint16_t* w = out;
  uint16_t* const out_end = out + out_size;
  // Whether the output's last unit that is not transparent joins forward (1) or not (0).
  uint32_t forward = 0;
  // Each unit is looked up once, as the next one, and carried over.
  const uint16_t* p = in;
  UnitWord current = word_of(p, end);
  // Straight into the output while it has room for the scratch and the input goes on far
  // enough to overwrite it.
  const uint16_t* const scratch_end = end_of_scratch(in, end);
  for (;;) {
    // As many units as surely fit, each of them giving at most most_units_of_a_form.
    const ptrdiff_t room = out_end - w - static_cast<ptrdiff_t>(units_stored_for_a_form + 1);
    const ptrdiff_t units =
        std::min(scratch_end - p, room / static_cast<ptrdiff_t>(most_units_of_a_form));
    if (units <= 0) break;
    for (const uint16_t* const stop = p + units; p != stop; ++p) {
      if (*p < plain_end) {
        // A run of units that are non-joining and no forms, copied in blocks: the output
        // joins forward after it no more.
        const size_t copied = copy_plain_blocks(p, static_cast<size_t>(stop - p), w);
        if (copied != 0) {
          p += copied;
          w += copied;
          forward = 0;
          current = word_of(p, end);
          if (p == stop) break;
        }
      }
      const UnitWord next = word_of(p + 1, end);
      uint16_t* single_end = nullptr;
      w = write_form(w, single_end, current, joining_around(current, next, p, end, forward));
      current = next;
    }
  }
  // Then through `spare`: the expansion and a joiner before it go out one by one, the
  // joiners after it together.
  for (; p != end && w != out_end; ++p) {
    const UnitWord next = word_of(p + 1, end);
    uint16_t spare[units_stored_for_a_form + 1];
    uint16_t* single_end = nullptr;
    const auto count =
        write_form(spare, single_end, current, joining_around(current, next, p, end, forward)) -
        spare;
    const auto single = single_end - spare;
    const auto room = out_end - w;
    const auto taken = count <= room ? count : single <= room ? single : room;
    for (auto i = 0; i < taken; ++i) w[i] = spare[i];
    w += taken;
    if (taken != count) {
      *out_length = static_cast<uint32_t>(w - out);
      return UNIRC_OUTPUT_TOO_SMALL;
    }
    current = next;
  }
  *out_length = static_cast<uint32_t>(w - out);
  return w != out_end ? UNIRC_OK : UNIRC_OUTPUT_TOO_SMALL;
}

}  // namespace tvu::shaping
