#pragma once
// What the family routines read from a conversion handle: the substitution settings and the
// tables of a family core, the 16-bit pages of one direction of its loaded table or its
// built-in tables.
#include "convert/converter.h"
#include "convert/families/family_outcome.h"
#include "convert/families/page_view.h"
#include "convert/table_of_handle.h"

namespace tvu::convert {

inline Substitutes substitutes_of(const Converter& converter) {
  return {converter.substitution_byte(), converter.double_byte_substitution(),
          converter.stops_at_unmapped(),
          static_cast<uint32_t>(converter.user_defined_size) & 0xFFFFu};
}

// The tables of a family core, from the handle; false when the handle lacks them. Each kind
// of tables has its overload beside it. The double-byte and multibyte families need 16-bit
// targets: a direction that is missing, or stored as bytes, is no table for them.
inline bool tables_of(const Converter& converter, TableDirection direction, WidePages& pages) {
  TablePages table{};
  if (handle_pages(converter, direction, table) != UNIRC_OK || !table.wide) return false;
  pages.index = table.index;
  pages.data = reinterpret_cast<const uint16_t*>(table.data);
  return true;
}

// Ends a conversion that could not start: an empty output, the stop at the input.
template <class Out, class In>
int32_t without_table(Out* output, const In* input, const In** stop, int32_t* count) {
  end_conversion(output, output, input, stop, count, Stop::input_end, false);
  return UNIRC_CVT_NO_TABLE;
}

}  // namespace tvu::convert

namespace tvu::convert {

// A registry routine that runs a family core over its tables of one direction, taken from
// the handle: core(output, size, input, stop, count, tables, options..., substitutes).
template <class Tables, TableDirection direction, auto core, auto... options, class Out, class In>
int32_t over_handle_tables(Out* output, int32_t output_size, const In* input, const In** stop,
                           int32_t* count, const Converter& converter) {
  Tables tables{};
  if (!tables_of(converter, direction, tables)) return without_table(output, input, stop, count);
  return core(output, output_size, input, stop, count, tables, options...,
              substitutes_of(converter));
}

template <class Tables, auto core, auto... options>
int32_t from_unicode_over(uint8_t* output, int32_t output_size, const unichar* input,
                          const unichar** stop, int32_t* count, const Converter& converter) {
  return over_handle_tables<Tables, TableDirection::from_unicode, core, options...>(
      output, output_size, input, stop, count, converter);
}

template <class Tables, auto core, auto... options>
int32_t to_unicode_over(unichar* output, int32_t output_size, const uint8_t* input,
                        const uint8_t** stop, int32_t* count, const Converter& converter) {
  return over_handle_tables<Tables, TableDirection::to_unicode, core, options...>(
      output, output_size, input, stop, count, converter);
}

}  // namespace tvu::convert
