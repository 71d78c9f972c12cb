// The unictype exports: property words, bidi classes, masks, SQL identifier tests, spans.
#include "chars/property_word.h"
#include "talvekuni.h"
#include "text/utf16.h"

namespace {

using tvu::chars::character_property;

// Every bit of the mask must be set, so 0x20000300 needs 0x100 and 0x200 together with the kind
// bit 0x20000000. A zero mask holds for any word.
bool has_all(uint32_t word, uint32_t mask) { return (word & mask) == mask; }

// The composing bit 0x00200000 rules out only the alphabetic case: 0x20200001 fails, but the
// ideographic 0x20200002 passes.
bool is_identifier_start(uint32_t word) {
  return (has_all(word, 0x20000001u) && (word & 0x00200000u) == 0) ||
         has_all(word, 0x20000002u);
}

// Neither test looks at the composing bit, so a composing character can continue an identifier
// even where that bit keeps it from starting one.
bool is_identifier_part(uint32_t word) {
  return has_all(word, 0x20020000u) || has_all(word, 0x10000100u);
}

// Span rule: the same kind and a shared flag of the kind, or a shared any-kind bit.
bool matches(uint32_t word, uint32_t mask) {
  // The kinds must be equal because the low 20 bits are reused: bit 0x1 is alphabetic under
  // 0x20000000 but zero width under 0x10000000. Unlike has_all, one shared flag is enough.
  const bool kind_flag = (word & tvu::chars::kind_mask) == (mask & tvu::chars::kind_mask) &&
                         (word & mask & 0x000FFFFFu) != 0;
  // Bits 20 to 23 mean the same under either kind, so a mask of 0x00400000 finds non-breaking
  // characters of both.
  return kind_flag || (word & mask & 0x00F00000u) != 0;
}

// Counts units, not characters, up to the terminator or the first character whose match differs
// from `wanted`; a surrogate pair is tested once and adds 2. A zero mask matches nothing, so
// unictype_Span then gives 0 and unictype_CSpan the whole length.
int32_t span(const unichar* s, uint32_t mask, bool wanted) {
  if (s == nullptr) return 0;
  int32_t passed = 0;
  while (s[passed] != 0) {
    const uint32_t units = tvu::text::character_at(s + passed).units;
    if (matches(character_property(s + passed), mask) != wanted) break;
    passed += static_cast<int32_t>(units);
  }
  return passed;
}

}  // namespace

extern "C" TVU_API uint32_t TVU_CALL unictype_GetProperty(unichar unit) {
  return tvu::chars::unit_property(unit);
}

extern "C" TVU_API uint32_t TVU_CALL unictype_UTF16GetProperty(const unichar* p) {
  return p == nullptr ? 0 : character_property(p);
}

extern "C" TVU_API int32_t TVU_CALL unictype_GetBidiProperty(unichar unit) {
  return tvu::chars::bidi_class(tvu::chars::unit_property(unit));
}

extern "C" TVU_API int32_t TVU_CALL unictype_UTF16GetBidiProperty(const unichar* p) {
  // Null is passed on as word 0, for which bidi_class gives 1.
  return tvu::chars::bidi_class(p == nullptr ? 0 : character_property(p));
}

extern "C" TVU_API int32_t TVU_CALL unictype_HasProperty(const unichar* p, uint32_t mask) {
  // Null acts as a word with no bits set, which has_all accepts only for an empty mask.
  if (p == nullptr) return mask == 0 ? 1 : 0;
  return has_all(character_property(p), mask) ? 1 : 0;
}

// Null compares as class 1, so it matches when `bidi_class` is 1.
extern "C" TVU_API int32_t TVU_CALL unictype_HasBidiProperty(const unichar* p,
                                                             int32_t bidi_class) {
  return unictype_UTF16GetBidiProperty(p) == bidi_class ? 1 : 0;
}

extern "C" TVU_API int32_t TVU_CALL unictype_HasSQLProperty(const unichar* p, int32_t which) {
  if (p == nullptr) return 0;
  const uint32_t word = character_property(p);
  // Any `which` other than 0 selects the identifier part test.
  return (which == 0 ? is_identifier_start(word) : is_identifier_part(word)) ? 1 : 0;
}

extern "C" TVU_API int32_t TVU_CALL unictype_Span(const unichar* s, uint32_t mask) {
  return span(s, mask, true);
}

extern "C" TVU_API int32_t TVU_CALL unictype_CSpan(const unichar* s, uint32_t mask) {
  return span(s, mask, false);
}

// The named predicates on one unit's word w.
#define TVU_PREDICATE(name, test)                                     \
  extern "C" TVU_API int32_t TVU_CALL unictype_##name(unichar unit) { \
    const uint32_t w = tvu::chars::unit_property(unit);               \
    return (test) ? 1 : 0;                                            \
  }

// The first three masks carry no kind bit and so hold for either kind; the later ones name theirs
// in the top hex digit, as their low bits are ambiguous without it.
TVU_PREDICATE(IsNonBreak, has_all(w, 0x00400000u))
TVU_PREDICATE(IsDelimiter, has_all(w, 0x00800000u))
TVU_PREDICATE(IsComposing, has_all(w, 0x00200000u))
TVU_PREDICATE(IsZeroWidth, has_all(w, 0x10000001u))
TVU_PREDICATE(IsSpace, has_all(w, 0x10000002u))
TVU_PREDICATE(IsWhiteSpace, has_all(w, 0x10000004u))
TVU_PREDICATE(IsISOControl, has_all(w, 0x10000008u))
TVU_PREDICATE(IsAlphabetic, has_all(w, 0x20000001u))
TVU_PREDICATE(IsIdeographic, has_all(w, 0x20000002u))
TVU_PREDICATE(IsComposite, has_all(w, 0x20000008u))
TVU_PREDICATE(IsNumeric, has_all(w, 0x20000010u))
TVU_PREDICATE(IsDecimalDigit, has_all(w, tvu::chars::decimal_digit_flags))
TVU_PREDICATE(IsExtender, has_all(w, 0x20000040u))
TVU_PREDICATE(IsHexDigit, has_all(w, 0x20000080u))
TVU_PREDICATE(IsPaired, has_all(w, 0x20000100u))
TVU_PREDICATE(IsLeftOfPair, has_all(w, 0x20000300u))
TVU_PREDICATE(IsDash, has_all(w, 0x20000400u))
TVU_PREDICATE(IsHyphen, has_all(w, 0x20000800u))
TVU_PREDICATE(IsPunctuation, has_all(w, 0x20001000u))
TVU_PREDICATE(IsQuote, has_all(w, 0x20002000u))
TVU_PREDICATE(IsTerminal, has_all(w, 0x20004000u))
TVU_PREDICATE(IsCurrency, has_all(w, 0x20008000u))
TVU_PREDICATE(IsDiacritic, has_all(w, 0x20010000u))
TVU_PREDICATE(IsSQLIDStart, is_identifier_start(w))
TVU_PREDICATE(IsSQLIDPart, is_identifier_part(w))
TVU_PREDICATE(IsAlphaOrDigit, has_all(w, 0x20000001u) || has_all(w, 0x20000030u))
TVU_PREDICATE(IsAlphaOrDiacritic, has_all(w, 0x20000001u) || has_all(w, 0x20010000u))
TVU_PREDICATE(IsAlphaOrApostrophe, has_all(w, 0x20000001u) || unit == 0x0027)

#undef TVU_PREDICATE
