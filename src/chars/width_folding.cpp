// Folding of full-width ASCII and of the half-width and full-width compatibility zone.
#include "chars/generated/char_tables.h"
#include "talvekuni.h"

namespace {

uint16_t fold_ascii(uint16_t unit) {
  // Handled apart because the ideographic space lies outside the range that shares one offset.
  if (unit == 0x3000) return 0x0020;
  // For example, 0xFF21 - 0xFEE0 = 0x0041, the letter A.
  if (unit >= 0xFF01 && unit <= 0xFF5E) return static_cast<uint16_t>(unit - 0xFEE0);
  return unit;
}

uint16_t fold_zone(uint16_t unit) {
  namespace g = tvu::chars::generated;
  // A unit below the first one wraps to a huge offset, so the single size check rejects units on
  // both sides of the table.
  const uint32_t offset = static_cast<uint32_t>(unit) - g::czone_fold_first;
  if (offset < sizeof g::czone_fold / sizeof g::czone_fold[0] && g::czone_fold[offset] != 0)
    return g::czone_fold[offset];
  return fold_ascii(unit);
}

void fold_string(unichar* s, uint16_t (*fold)(uint16_t)) {
  if (s == nullptr) return;
  // Each unit is replaced by one nonzero unit, so the length and the terminator stay where they
  // were.
  for (; *s != 0; ++s) *s = fold(*s);
}

}  // namespace

extern "C" TVU_API unichar TVU_CALL unictfrm_FoldASCII(unichar unit) { return fold_ascii(unit); }

extern "C" TVU_API void TVU_CALL unictfrm_StrFoldASCII(unichar* s) { fold_string(s, fold_ascii); }

extern "C" TVU_API unichar TVU_CALL unictfrm_FoldCZone(unichar unit) { return fold_zone(unit); }

extern "C" TVU_API void TVU_CALL unictfrm_StrFoldCZone(unichar* s) { fold_string(s, fold_zone); }
