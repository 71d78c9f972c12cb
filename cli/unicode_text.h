#pragma once
// Text on the command line and on the standard streams is UTF-8; the library works on UTF-16.
#include <functional>
#include <string>
#include <vector>

#include "talvekuni.h"

namespace talvek_uni {

using Units = std::basic_string<unichar>;

// Fails with the byte offset of the first ill-formed sequence, naming `where` it was read.
Units units_of_utf8(const std::string& text, const std::string& where);
// A unit that UTF-8 cannot hold (U+FFFE, U+FFFF) is written as U+FFFD.
std::string utf8_of_units(const Units& units);

// Each operand as a text, or without operands each line of the standard input (without its
// line end).
void for_each_text(const std::vector<std::string>& operands,
                   const std::function<void(const Units&)>& use);

// "U+00E9" or "U+1F600" for the character of one or two units at p; sets *length.
std::string code_point_name(const unichar* p, size_t* length);

// The number of units of the character at p (2 for a surrogate pair).
size_t character_length(const unichar* p);

}  // namespace talvek_uni
