#pragma once
// The small parsing steps of the writers' text sources.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tvu::writer_common {

// `text` without leading and trailing blanks (spaces, tabs, carriage returns).
std::string trim(const std::string& text);

// Exactly `min_digits` to `max_digits` hexadecimal digits, nothing else.
bool parse_hex_digits(const std::string& text, size_t min_digits, size_t max_digits,
                      uint32_t& value);

// `prefix` (matched without regard to case) followed by `min_digits` to `max_digits`
// hexadecimal digits: "0x" for weights and codes, "U+" for characters.
bool parse_prefixed_hex(const std::string& text, const std::string& prefix, size_t min_digits,
                        size_t max_digits, uint32_t& value);

// `value` as `digits` upper-case hexadecimal digits (at least; more when it needs them).
std::string to_hex(uint32_t value, int digits);

// The file's base name up to its first dot: "data/collate/rusdict.src" gives "rusdict".
std::string base_name(const std::string& path);

}  // namespace tvu::writer_common
