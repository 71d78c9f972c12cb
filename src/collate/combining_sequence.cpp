// The combining-sequence lookup and its export.
#include "collate/combining_sequence.h"

#include "collate/generated/collation_tables.h"

namespace tvu::collate {

namespace {

bool matches(const CombiningSequence& sequence, const unichar* marks, int32_t count) {
  if (count != 1 && count != 2) return false;
  if (sequence.following_count != count || sequence.following[0] != marks[1]) return false;
  return count == 1 || sequence.following[1] == marks[2];
}

}  // namespace

uint16_t sequence_increment(const unichar* marks, int32_t count, unichar* reference) {
  bool first_mark_known = false;
  // The table is sorted by first mark and ends with first mark list_end.
  for (const CombiningSequence* s = generated::combining_sequences;
       s->first_mark != list_end && s->first_mark <= marks[0]; ++s) {
    if (s->first_mark != marks[0]) continue;
    first_mark_known = true;
    if (matches(*s, marks, count)) {
      *reference = s->reference_mark;
      return s->increment;
    }
  }
  *reference = first_mark_known ? marks[0] : list_end;
  return first_mark_known ? 1 : 0;
}

}  // namespace tvu::collate

extern "C" TVU_API uint16_t TVU_CALL unicanon_GetWeight(const unichar* marks, int32_t count,
                                                        unichar* out) {
  if (marks == nullptr || out == nullptr) return 0;
  return tvu::collate::sequence_increment(marks, count, out);
}
