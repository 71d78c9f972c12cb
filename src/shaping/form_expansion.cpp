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
#include <array>
#include <cstddef>

#include "shaping/joining.h"
#include "shaping/letter_forms.h"
#include "shaping/shaping.h"
#include "talvekuni.h"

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

// The joiners around one form: one before its expansion or none, up to three after it, and
// whether the output's last unit that is not transparent joins forward then.
struct Joining {
  uint16_t before;  // 0 for none
  uint8_t after_count;
  uint16_t after[3];
  bool forward;
};

// The joiners around a form of `kind` after output that joins forward or not, before a unit
// of `next_form`, when what follows it joins backward or not (`follower_joins`, asked only
// where the table writes no joiner after it).
constexpr Joining joining_for(const Kind& kind, bool forward, uint8_t next_form,
                              bool follower_joins) {
  Joining joining{0, 0, {0, 0, 0}, forward};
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

// The joiners of each kind before a unit of each form class, by whether the output before it
// joins forward and whether what follows joins backward (the follower): the context
// `forward + 2 * follower`. Bit `context` of forward_after tells whether the output joins
// forward after the form; the next form waits for it, and it is read without waiting for
// the joining. The follower is looked up only where it makes a difference for some output
// before.
struct Choices {
  Joining joinings[4];
  uint8_t forward_after;
  bool follower_decides;
};

constexpr bool same(const Joining& a, const Joining& b) {
  return a.before == b.before && a.after_count == b.after_count && a.after[0] == b.after[0] &&
         a.after[1] == b.after[1] && a.after[2] == b.after[2] && a.forward == b.forward;
}

constexpr auto choices = [] {
  std::array<std::array<Choices, 5>, kind_room> all{};
  for (uint32_t kind = 0; kind < form_facts.kind_count; ++kind) {
    for (uint8_t next_form = 0; next_form < 5; ++next_form) {
      Choices& choice = all[kind][next_form];
      for (uint32_t context = 0; context < 4; ++context) {
        const Joining joining =
            joining_for(form_facts.kinds[kind], (context & 1) != 0, next_form, (context & 2) != 0);
        choice.joinings[context] = joining;
        if (joining.forward) choice.forward_after |= static_cast<uint8_t>(1u << context);
      }
      choice.follower_decides = !same(choice.joinings[0], choice.joinings[2]) ||
                                !same(choice.joinings[1], choice.joinings[3]);
    }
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

// Whether the output after a letter will join backward when the units from `next` follow and
// the first of them is transparent: the next unit that is not. An empty expansion counts as
// non-joining.
uint32_t joins_backward_past_marks(const uint16_t* next, const uint16_t* end,
                                   uint32_t letter_forward) {
  const Neighbour neighbour = next_neighbour(next, end);
  if (neighbour.at == end) return 0;
  const uint32_t number = form_number(*neighbour.at);
  if (number == form_count) return joins_backward(neighbour.cls) ? 1 : 0;
  return (joins_backward_before[number] >> letter_forward) & 1;
}

// The joiners around the form of `form` at p, before the unit of `next_number` (form_count
// for a unit that is no form, whose class is `next_cls`, or for the end), after output that
// joins forward (`forward` 1) or not (0); `forward` becomes what the form leaves.
const Joining& joining_around(const FormFacts& form, const uint16_t* p, const uint16_t* end,
                              uint32_t next_number, int8_t next_cls, uint32_t& forward) {
  const uint8_t next_form =
      next_number != form_count ? form_facts.forms[next_number].expansion.form_class : no_form;
  const Choices& choice = choices[form.kind_number][next_form];
  const uint32_t letter_forward = form.kind.last_joins_forward ? 1 : 0;
  uint32_t follower = 0;
  if (next_number != form_count)
    follower = (joins_backward_before[next_number] >> letter_forward) & 1;
  else if (next_cls != transparent)
    follower = joins_backward(next_cls) ? 1 : 0;
  else if (choice.follower_decides)
    follower = joins_backward_past_marks(p + 1, end, letter_forward);
  const uint32_t context = forward + 2 * follower;
  forward = (choice.forward_after >> context) & 1;
  return choice.joinings[context];
}

// The most units one form gives: a joiner, two units and three joiners.
constexpr uint32_t most_units_of_a_form = 6;

// Writes the joiner before a form, its expansion and the joiners after it from `units`;
// returns the end, and in `single_end` the end of the units that go out one by one. The
// values are read before the first store, so that no store makes them be read again.
uint16_t* put_form(uint16_t* units, uint16_t*& single_end, const Expansion& expansion,
                   const Joining& joining) {
  const uint16_t before = joining.before;
  const uint32_t length = expansion.length;
  const uint16_t first = expansion.units[0], second = expansion.units[1];
  const uint32_t after_count = joining.after_count;
  const uint16_t after0 = joining.after[0], after1 = joining.after[1], after2 = joining.after[2];
  if (before != 0) *units++ = before;
  if (length != 0) *units++ = first;
  if (length == 2) *units++ = second;
  single_end = units;
  if (after_count > 0) *units++ = after0;
  if (after_count > 1) *units++ = after1;
  if (after_count > 2) *units++ = after2;
  return units;
}

}  // namespace

int32_t expand_forms(uint16_t* out, uint32_t out_size, const uint16_t* in, uint32_t in_length,
                     uint32_t* out_length) {
  const uint16_t* const end = in + in_length;
  uint16_t* w = out;
  uint16_t* const out_end = out + out_size;
  // Whether the output's last unit that is not transparent joins forward (1) or not (0).
  uint32_t forward = 0;
  // The form number of the unit at p, and for a unit that is no form its class; each unit is
  // looked up once, as the next one, and carried over.
  uint32_t number = in != end ? form_number(*in) : form_count;
  int8_t cls = number == form_count && in != end ? neighbour_class(*in) : non_joining;
  for (const uint16_t* p = in; p != end && w != out_end; ++p) {
    uint32_t next_number = form_count;
    int8_t next_cls = non_joining;
    if (p + 1 != end) {
      next_number = form_number(p[1]);
      if (next_number == form_count) next_cls = neighbour_class(p[1]);
    }
    if (number == form_count) {
      *w++ = *p;
      if (cls != transparent) forward = joins_forward(cls) ? 1 : 0;
    } else {
      const FormFacts& form = form_facts.forms[number];
      const Joining& joining = joining_around(form, p, end, next_number, next_cls, forward);
      // Straight into the output where it has room for any form, else through `spare`: the
      // expansion and a joiner before it go out one by one, the joiners after it together.
      const bool roomy = out_end - w >= static_cast<std::ptrdiff_t>(most_units_of_a_form);
      uint16_t spare[most_units_of_a_form];
      uint16_t* single_end = nullptr;
      uint16_t* const start = roomy ? w : spare;
      uint16_t* const units_end = put_form(start, single_end, form.expansion, joining);
      if (!roomy) {
        const auto room = out_end - w;
        const auto count = units_end - start;
        const auto single = single_end - start;
        const auto taken = count <= room ? count : single <= room ? single : room;
        for (auto i = 0; i < taken; ++i) w[i] = spare[i];
        if (taken != count) {
          *out_length = static_cast<uint32_t>(w + taken - out);
          return UNIRC_OUTPUT_TOO_SMALL;
        }
      }
      w += units_end - start;
    }
    number = next_number;
    cls = next_cls;
  }
  *out_length = static_cast<uint32_t>(w - out);
  return w != out_end ? UNIRC_OK : UNIRC_OUTPUT_TOO_SMALL;
}

}  // namespace tvu::shaping
