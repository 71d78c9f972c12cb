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

}  // namespace

uint16_t sequence_increment(const unichar* marks, int32_t count, unichar* reference) {
  // The table is sorted by first mark: its entries for marks[0] follow one another.
  const CombiningSequence* s =
      first_sorted_entry(generated::combining_sequences, generated::combining_sequence_count,
                         &CombiningSequence::first_mark, marks[0]);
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
