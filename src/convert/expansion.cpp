// The largest number of output bytes per input byte when text goes from one character set
// to another, by the encoding types of the two sets.
#include "convert/registry.h"
#include "convert/table_names.h"

namespace tvu::convert {
namespace {

// Lies below the matrix range, so expansion refuses it before indexing. It equals
// encoding_from_table, so a descriptor of that type is refused as well.
constexpr int32_t no_type = -1;

// Gives the type that picks a matrix row or column: the registered descriptor's own type first,
// then the fixed ids below, then 1 for an id that table_name_of can name. No table header is
// consulted, so such an id counts as type 1 whatever its file says.
int32_t encoding_type_of(int32_t charset_id) {
  const Converter* descriptor = nullptr;
  if (find_descriptor(charset_id, &descriptor) == UNIRC_OK) return descriptor->encoding_type;
  switch (charset_id) {
    case -5: return 7;
    case -1: return 8;
    case -3:
    case -2: return no_type;
    default: break;
  }
  char name[table_name_bytes];
  return table_name_of(charset_id, name) ? 1 : no_type;
}

// Rows and columns: encoding types 0 to 8 (types 0 and 6 convert to nothing).
constexpr uint8_t matrix[9][9] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 1, 2, 2, 3, 4, 0, 3, 1},
    {0, 1, 1, 1, 2, 4, 0, 2, 1},
    {0, 1, 1, 2, 2, 4, 0, 2, 1},
    {0, 1, 1, 1, 1, 4, 0, 2, 1},
    {0, 1, 1, 1, 1, 4, 0, 3, 1},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 1, 2, 2, 3, 4, 0, 1, 1},
    {0, 1, 2, 2, 3, 4, 0, 3, 1},
};

template <uint32_t N>
bool is_one_of(int32_t charset_id, const int32_t (&ids)[N]) {
  for (int32_t id : ids)
    if (id == charset_id) return true;
  return false;
}

constexpr int32_t ebcdic_double_byte_ids[] = {300, 4396, 834, 835, 837};
constexpr int32_t latin_to_utf8_doubling_ids[] = {1,   4,   12,  14,  17,  19,  20,
                                                  30,  37,  273, 277, 278, 280, 284,
                                                  285, 297, 500, 870, 871, 1026, 1047};
constexpr int32_t cp932_ids[] = {11, 50, 932};
constexpr int32_t japanese_mixed_ids[] = {930, 939, 3000, 3001, 3002, 3003, 5026, 5035};

// The cases where the pair of ids says more than the pair of types; 0 = none.
int32_t special_factor(int32_t from_type, int32_t to_type, int32_t from_id, int32_t to_id) {
  switch (from_type) {
    case 1:
      // With types 1 and 2, id 0 to id 932 gives 1, while id 0 to id 300 is excluded by the list
      // and keeps the matrix's 2.
      if (to_type == 2 && from_id == 0 && !is_one_of(to_id, ebcdic_double_byte_ids)) return 1;
      if ((to_type == 3 || to_type == 7) && from_id == 0) return 1;
      if (to_type == 4 && from_id == 0) return 1;
      if (to_type == 4 && is_one_of(from_id, latin_to_utf8_doubling_ids)) return 2;
      break;
    case 2:
      // For the cp932 ids these factors are one above the matrix's: 2 instead of 1 towards types 2
      // and 3, and 3 instead of 2 towards types 4 and 7.
      if (to_type == 2 && is_one_of(from_id, cp932_ids)) return 2;
      if (to_type == 3 && (is_one_of(from_id, cp932_ids) || to_id == 9)) return 2;
      if ((to_type == 4 || to_type == 7) && is_one_of(from_id, cp932_ids)) return 3;
      break;
    case 3:
      if (to_type == 3 && from_id == 9) return 1;
      break;
    case 4:
      if (to_type == 3 && (to_id == 9 || to_id == 48)) return 2;
      break;
    case 5:
      // Both ids must be in the list; otherwise the matrix's 4 for type 5 to type 5 stands.
      if (to_type == 5 && is_one_of(from_id, japanese_mixed_ids) &&
          is_one_of(to_id, japanese_mixed_ids))
        return 1;
      break;
    default: break;
  }
  return 0;
}

// A null factor pointer only skips the store.
void store(int32_t* factor, int32_t value) {
  if (factor != nullptr) *factor = value;
}

int32_t expansion(int32_t from_id, int32_t to_id, int32_t* factor) {
  // Comes before the lookups, so two equal ids give 1 even when the id is unknown.
  if (from_id == to_id) {
    store(factor, 1);
    return UNIRC_OK;
  }
  const int32_t from_type = encoding_type_of(from_id);
  const int32_t to_type = encoding_type_of(to_id);
  // Keeps both matrix indexes in range. This refusal leaves the caller's factor untouched, whereas
  // a zero matrix cell below stores 0 with the same result code.
  if (from_type < 0 || from_type > 8 || to_type < 0 || to_type > 8) return UNIRC_CVT_BAD_CHARSET;
  const int32_t value = matrix[from_type][to_type];
  if (value == 0) {
    store(factor, 0);
    return UNIRC_CVT_BAD_CHARSET;
  }
  const int32_t special = special_factor(from_type, to_type, from_id, to_id);
  store(factor, special != 0 ? special : value);
  return UNIRC_OK;
}

}  // namespace
}  // namespace tvu::convert

extern "C" TVU_API int32_t TVU_CALL uniconv_GetExpansion(int32_t from_id, int32_t to_id,
                                                         int32_t* factor_out) {
  return tvu::convert::expansion(from_id, to_id, factor_out);
}
