#include "convert/families/cp932.h"

#include "convert/families/double_byte_runs.h"
#include "convert/families/lead_bytes.h"

namespace tvu::convert {
namespace {

// The user-defined area: lead bytes 0xF0..0xF9, 188 trail bytes each (0x40..0xFC without
// 0x7F), for the units from U+E000.
constexpr uint32_t user_first_lead = 0xF0;
constexpr uint32_t user_last_lead = 0xF9;
constexpr uint32_t user_trails = 188;
constexpr uint32_t user_area_units = (user_last_lead - user_first_lead + 1) * user_trails;

// Bytes that are their own units in both directions (0x5C and 0x7E go through the table).
constexpr bool is_plain_ascii(uint32_t c) { return c < 0x7E && c != 0x5C; }

struct Cp932Traits {
  static bool is_itself(uint32_t c) { return is_plain_ascii(c); }
  static bool is_lead(uint32_t byte) { return is_shift_jis_lead(byte); }

  // Only real trail bytes take part in the rule, so that no two codes share a unit.
  template <class Lookup>
  static uint32_t user_unit(uint32_t byte, uint32_t trail, const Lookup& table) {
    if (!in_range(byte, user_first_lead, user_last_lead) || !in_range(trail, 0x40, 0xFC) ||
        trail == 0x7F || table.has_page(byte))
      return 0;
    return 0xE000 + (byte - user_first_lead) * user_trails + (trail - 0x40) -
           (trail >= 0x80 ? 1 : 0);
  }

  // The user-defined code of a unit of the area, when the table has no page for it.
  template <class Lookup>
  static uint32_t user_code(uint32_t c, const Lookup& table, uint32_t user_units) {
    if (c - 0xE000 >= user_units || table.has_page(c >> 8)) return 0;
    const uint32_t offset = c - 0xE000;
    uint32_t trail = 0x40 + offset % user_trails;
    if (trail >= 0x7F) ++trail;
    return (user_first_lead + offset / user_trails) << 8 | trail;
  }
};

}  // namespace

int32_t cp932_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                           const unichar** stop, int32_t* count, const WidePages& table,
                           const Substitutes& substitutes) {
  const uint32_t user_units = substitutes.user_defined_size < user_area_units
                                  ? substitutes.user_defined_size
                                  : user_area_units;
  return from_unicode_over_table<Cp932Traits>(output, output_size, input, stop, count, table,
                                              substitutes, user_units);
}

int32_t cp932_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                         const uint8_t** stop, int32_t* count, const WidePages& table,
                         const Substitutes& substitutes) {
  return to_unicode_over_table<Cp932Traits>(output, output_size, input, stop, count, table,
                                            substitutes);
}

}  // namespace tvu::convert
