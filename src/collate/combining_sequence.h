#pragma once
// The secondary a run of two or three combining marks gives the character they follow.
#include <cstdint>

#include "talvekuni.h"

namespace tvu::collate {

// Looks the first mark marks[0] and the `count` marks after it up in the combining-sequence
// table. A sequence of the table gives its increment and writes its reference mark; a first
// mark that has sequences, none of them this one, gives 1 and itself; any other gives 0 and
// 0xFFFF. Only counts 1 and 2 can match, and marks after marks[0] are read only for them.
uint16_t sequence_increment(const unichar* marks, int32_t count, unichar* reference);

}  // namespace tvu::collate
