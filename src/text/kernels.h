#pragma once
// The hot loops of the text layer, one table of them for each instruction-set level, and the
// table this processor runs, chosen on first use. Every level gives exactly the same results,
// stop positions and output; a level only changes how many units a step takes.
#include <cstddef>
#include <cstdint>

#include "talvekuni.h"
#include "text/transcode.h"

namespace tvu::text {

// The bytes of a single-byte set that stand for the UTF-16 units of the same value, as two
// ranges: 1..low_end (none when low_end is 0) and high_start..0xFF (none when high_start is
// 0x100). The byte 0 is never among them, so that a run of them ends at the terminator.
struct SameBytes {
  uint32_t low_end;
  uint32_t high_start;
  constexpr bool has(uint32_t unit) const {
    return (unit >= 1 && unit <= low_end) || (unit >= high_start && unit <= 0xFF);
  }
};

enum class KernelLevel : uint8_t {
  baseline,  // SSE2 on x86-64, portable code elsewhere
  avx2,      // 32-byte steps; x86-64 processors with AVX2
  // The AVX2 kernels, and 64-byte lookups through a map of bytes; processors with AVX-512 VBMI
  avx512_vbmi,
};

struct Kernels {
  KernelLevel level;

  // UTF-8 to UTF-16 by the rules of utf8_to_utf16 (transcode.h), over the input up to its
  // first 0 byte or its first `in_limit` bytes, whichever comes first. The terminator is
  // found as the conversion goes; nothing at or after it is used.
  Transcoded (*terminated_utf8_to_utf16)(const uint8_t* in, size_t in_limit, unichar* out,
                                         size_t out_room);
  // UTF-16 to UTF-8 by the rules of utf16_to_utf8, over the input up to its first 0 unit.
  // Nothing past out[written] is changed.
  Transcoded (*terminated_utf16_to_utf8)(const unichar* in, uint8_t* out, size_t out_room,
                                         size_t max_characters);

  // Scans of terminated UTF-16 strings. None reads a unit past the terminator, or past the
  // limit where there is one, except in the aligned vector that holds it.
  // The number of units before the terminator, at most `limit`.
  size_t (*length)(const unichar* s, size_t limit);
  // The first unit that is `c` or the terminator.
  const unichar* (*find)(const unichar* s, unichar c);
  // The last unit before the terminator that is `c` (not 0), or null.
  const unichar* (*find_last)(const unichar* s, unichar c);
  // The first index below `limit` where a and b differ or both end; `limit` when none is.
  size_t (*mismatch)(const unichar* a, const unichar* b, size_t limit);
  // Copies the units of src before its terminator, at most `limit`, to dest (which does not
  // overlap it) and returns their number; writes nothing else.
  size_t (*copy)(unichar* dest, const unichar* src, size_t limit);

  // Runs of single bytes and the units of the same value, both ways: converts elements from
  // the input's start while they are in `same` and `limit` allows, and returns how many. The
  // element that ended the run (the terminator among them) may be read, and the aligned
  // vector that holds it, but nothing past that.
  size_t (*widen_run)(const uint8_t* in, size_t limit, unichar* out, SameBytes same);
  size_t (*narrow_run)(const unichar* in, size_t limit, uint8_t* out, SameBytes same);

  // Elements looked up in `map`, 256 bytes by element value with map[0] == 0, both ways:
  // converts elements from the input's start while `limit` allows and each (below 0x100,
  // from UTF-16) has a byte other than 0 in `map`, and returns how many. A 0 in `map` ends
  // the run, the terminator among them; it is read as the runs above read.
  size_t (*widen_mapped)(const uint8_t* in, size_t limit, unichar* out, const uint8_t* map);
  size_t (*narrow_mapped)(const unichar* in, size_t limit, uint8_t* out, const uint8_t* map);
};

// The kernels of this processor's best level, or of the level named by the environment
// variable TALVEKKERNELS ("baseline", "avx2", "avx512vbmi") when the processor has it; chosen once.
const Kernels& kernels();

// The kernels of `level`, or null when this build or this processor lacks it.
const Kernels* kernels_at(KernelLevel level);

}  // namespace tvu::text
