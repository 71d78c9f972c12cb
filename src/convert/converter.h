#pragma once
// The converter descriptor. A conversion handle is a private copy of one: the registry holds
// the built-in descriptors as constant data, a handle request copies one and fills in the
// table entry, the caller's id and the header values of a loaded table.
#include <cstdint>

#include "talvekuni.h"

namespace tvu::convert {

using Converter = ::uniconv_Handle;

// Built-in routine contract: convert the NUL-terminated input until its NUL or until the
// output holds output_size - 1 elements, always terminate the output, store the number of
// elements written (terminator included) in *count and the input position where the
// conversion stopped in *stop. The entry points guarantee non-null pointers and a size of at
// least 1.
using FromUnicodeRoutine = int32_t (*)(uint8_t* output, int32_t output_size,
                                       const unichar* input, const unichar** stop,
                                       int32_t* count, const Converter& converter);
using ToUnicodeRoutine = int32_t (*)(unichar* output, int32_t output_size, const uint8_t* input,
                                     const uint8_t** stop, int32_t* count,
                                     const Converter& converter);

// Encoding types of the descriptor's first word.
enum EncodingType : int32_t {
  encoding_from_table = -1,
  encoding_single_byte = 1,
  encoding_double_byte = 2,
  encoding_multibyte = 3,
  encoding_utf8 = 4,
  encoding_ebcdic_stateful = 5,
};

// Bit 0 of the option byte: stop at the first character that cannot be converted instead of
// writing a substitution character.
constexpr uint32_t option_stop_at_unmapped = 0x01;

// The substitution word packs the substitution byte (bits 0..7), the option byte (bits
// 8..15) and the double-byte substitution (bits 16..31).
constexpr uint32_t pack_substitution(uint32_t byte, uint32_t options, uint32_t double_byte) {
  return (byte & 0xFFu) | (options & 0xFFu) << 8 | (double_byte & 0xFFFFu) << 16;
}

}  // namespace tvu::convert

// The descriptor, in the order of its thirteen words; the public header's opaque handle type
// is this record. The two routine words hold either the built-in routines or, in a custom
// handle, the caller's routines.
struct uniconv_Handle {
  using FromUnicodeRoutine = tvu::convert::FromUnicodeRoutine;
  using ToUnicodeRoutine = tvu::convert::ToUnicodeRoutine;

  int32_t encoding_type;
  int32_t charset_id;
  int32_t built_in;
  int32_t custom;
  union {
    FromUnicodeRoutine from_unicode;
    uniconv_FromUnicodeFn custom_from_unicode;
  };
  union {
    ToUnicodeRoutine to_unicode;
    uniconv_ToUnicodeFn custom_to_unicode;
  };
  void* table_entry;  // conversion cache entry, or a custom handle's context
  const void* builtin_table_1;
  const void* builtin_table_2;
  int32_t holds_reference;
  int32_t expansion_factor;
  uint32_t substitution;
  int32_t user_defined_size;

  uint8_t substitution_byte() const { return static_cast<uint8_t>(substitution); }
  uint32_t options() const { return substitution >> 8 & 0xFFu; }
  uint16_t double_byte_substitution() const { return static_cast<uint16_t>(substitution >> 16); }
  bool stops_at_unmapped() const {
    return (options() & tvu::convert::option_stop_at_unmapped) != 0;
  }
};
