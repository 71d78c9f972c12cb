// The combining-sequence lookup and its export.
#include "collate/combining_sequence.h"

#include "collate/generated/collation_tables.h"
#include "collate/list_search.h"

namespace tvu::collate {

namespace {

bool matches(const CombiningSequence& sequence, const unichar* marks, int32_t count) {
  if (count != 1 && count != 2) return false;
  if (sequence.following_count != count || sequence.following[0] != marks[1]) return false;
  return count == 1 || sequence.following[1] == marks[2];
}

// The first entry for a first mark, or null. The table is sorted by first mark; the index
// of the combining marks' block finds it in one step, a binary search the others.
const CombiningSequence* first_sequence(unichar first_mark) {
  const uint32_t in_block = first_mark - generated::sequence_start_block_first;
  if (in_block < generated::sequence_start_block_size) {
    const uint8_t start = generated::combining_sequence_starts[in_block];
    return start == generated::no_sequence_start ? nullptr
                                                 : &generated::combining_sequences[start];
  }
  return first_sorted_entry(generated::combining_sequences, generated::combining_sequence_count,
                            &CombiningSequence::first_mark, first_mark);
}

}  // namespace

uint16_t sequence_increment(const unichar* marks, int32_t count, unichar* reference) {
  // The entries for marks[0] follow one another.
  const CombiningSequence* s = first_sequence(marks[0]);
  if (s == nullptr) {
    *reference = list_end;
    return 0;
  }
  for (; s->first_mark == marks[0]; ++s) {
    if (matches(*s, marks, count)) {
      *reference = s->reference_mark;
      return s->increment;
    }
  }
  *reference = marks[0];
  return 1;
}

}  // namespace tvu::collate

extern "C" TVU_API uint16_t TVU_CALL unicanon_GetWeight(const unichar* marks, int32_t count,
                                                        unichar* out) {
  if (marks == nullptr || out == nullptr) return 0;
  return tvu::collate::sequence_increment(marks, count, out);
}
