#pragma once
// The texts callers hand to lookups and edits: their lengths, measured no further than a
// limit needs, their comparison with the keys of an image, and the key texts of key numbers.
#include <cstdint>

#include "messages/message_image.h"
#include "text/utf16.h"

namespace tvu::messages {

// What an edit stores at most, in units without the NUL.
constexpr uint32_t longest_key = 512;
constexpr uint32_t longest_value = 8192;
constexpr uint32_t longest_section_name = 512;
// The key count and the block count are 16-bit.
constexpr uint32_t most_keys = 0xFFFF;

// The length of a caller's text, or limit + 1 when it is longer than limit: the scan stops
// there, so that a long text costs no more than the limit.
inline uint32_t measured_length(const uint16_t* text, uint32_t limit) {
  return static_cast<uint32_t>(text::length_bounded(text, size_t{limit} + 1));
}

// A text to look for among the keys. An entry's key length is 16-bit, so a longer text
// matches none.
struct SoughtText {
  const uint16_t* units;
  uint32_t length;  // above 0xFFFF: matches no key
};
inline SoughtText sought(const uint16_t* text) { return {text, measured_length(text, 0xFFFF)}; }

// Whether the entry's key is the text as unistrcmp tells it: the same units up to the NUL.
// A loaded key may hold a NUL before its length says it ends; as a string it ends there.
// Reads no further than the key's length (where the loader has checked that a NUL stands).
inline bool key_equals(const MessageImage& image, const KeyEntry& entry, SoughtText text) {
  if (text.length > entry.key_length) return false;
  const uint16_t* key = key_text(image, entry);
  for (uint32_t i = 0; i < text.length; ++i)
    if (key[i] != text.units[i]) return false;
  return key[text.length] == 0;
}

// The length of the entry's key as a string: up to its first NUL.
inline uint32_t key_string_length(const MessageImage& image, const KeyEntry& entry) {
  return static_cast<uint32_t>(text::length_bounded(key_text(image, entry), entry.key_length));
}

// The key text of a key number: eight upper-case hexadecimal digits and a NUL.
constexpr uint32_t key_number_units = 9;
struct KeyNumberText {
  uint16_t units[key_number_units];
};
KeyNumberText key_number_text(uint32_t number);

}  // namespace tvu::messages
