/*
 * Text helpers that share no state: the two parsers return false on malformed text, and the
 * prefixed one strips its prefix and leaves the digits to the plain one.
 */
#include "source_text.h"

#include <cstdio>

namespace tvu::writer_common {

std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  // Without this return, all-blank text would reach substr with a start of npos, which throws.
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

bool parse_hex_digits(const std::string& text, size_t min_digits, size_t max_digits,
                      uint32_t& value) {
  // More than 8 digits would overflow the 32-bit value, whatever maximum the caller passes.
  if (text.size() < min_digits || text.size() > max_digits || text.size() > 8) return false;
  value = 0;
  for (const char c : text) {
    uint32_t digit;
    if (c >= '0' && c <= '9')
      digit = static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
      digit = static_cast<uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      digit = static_cast<uint32_t>(c - 'A' + 10);
    else
      return false;
    // "1F" gives 1, then 1 * 16 + 15 = 31. A bad digit later on leaves the partial number in
    // `value`.
    value = value * 16 + digit;
  }
  return true;
}

bool parse_prefixed_hex(const std::string& text, const std::string& prefix, size_t min_digits,
                        size_t max_digits, uint32_t& value) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (lower(text[i]) != lower(prefix[i])) return false;
  return parse_hex_digits(text.substr(prefix.size()), min_digits, max_digits, value);
}

std::string to_hex(uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

std::string base_name(const std::string& path) {
  // Without a separator, npos + 1 wraps to 0 and the whole path is kept. Directories go first, so
  // their dots cannot end the name.
  const std::string file = path.substr(path.find_last_of("/\\") + 1);
  return file.substr(0, file.find('.'));
}

}  // namespace tvu::writer_common
