/*
 * Runs the shared table loops for double-byte sets without a user-defined area. The traits tell
 * the loops which codes bypass the table and which bytes start a pair. output_size must be at
 * least 1, because the loops set the last element apart.
 */
#include "convert/families/double_byte.h"

#include "convert/families/double_byte_runs.h"
#include "convert/families/lead_bytes.h"

namespace tvu::convert {
namespace {

// A byte below 0x7F is itself; every other byte goes through the table.
template <LeadBytes leads>
struct DoubleByteTraits : WithoutUserArea {
  // Zero has to count as itself: the loop from UTF-16 tests for the terminator only inside its
  // is_itself branch.
  static bool is_itself(uint32_t c) { return c < 0x7F; }
  static bool is_lead(uint32_t byte) {
    return leads == LeadBytes::shift_jis ? is_shift_jis_lead(byte) : is_full_range_lead(byte);
  }
};

}  // namespace

int32_t double_byte_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                                 const unichar** stop, int32_t* count, const WidePages& table,
                                 const Substitutes& substitutes) {
  // The lead bytes play no part in this direction.
  return from_unicode_over_table<DoubleByteTraits<LeadBytes::full_range>>(
      output, output_size, input, stop, count, table, substitutes, 0);
}

// A lead byte before a byte too low to be a trail is one unmapped character of length 1; before
// the terminator it ends the conversion as bad input.
int32_t double_byte_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                               const uint8_t** stop, int32_t* count, const WidePages& table,
                               LeadBytes leads, const Substitutes& substitutes) {
  // Choosing the instantiation here settles the lead-byte set once per call instead of once per
  // character.
  return leads == LeadBytes::shift_jis
             ? to_unicode_over_table<DoubleByteTraits<LeadBytes::shift_jis>>(
                   output, output_size, input, stop, count, table, substitutes)
             : to_unicode_over_table<DoubleByteTraits<LeadBytes::full_range>>(
                   output, output_size, input, stop, count, table, substitutes);
}

}  // namespace tvu::convert
