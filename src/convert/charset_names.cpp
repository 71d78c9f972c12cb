// Character set names: standard names and code page numbers to the library's ids and back.
#include <cstdint>
#include <initializer_list>

#include "talvekuni.h"

namespace tvu::convert {
namespace {

// Both lookups walk the rows from the top and stop at the first match. Going from name to id, the
// name decides; going back, the first row with the id does, so row order matters where ids repeat:
// -1 gives "iso-10646-ucs-2" and -3 gives "iso_8859-2:1987".
struct Alias {
  int32_t charset_id;
  int32_t encoding_class;
  const char* name;  // lower case
};

// The walks stop on this id rather than on the null name, so no real row may carry it.
constexpr int32_t end_of_aliases = -4;

constexpr Alias aliases[] = {
    {0, 1, "ansi_x3.4-1968"},   {-1, 0, "iso-10646-ucs-2"}, {-1, 4, "utf-8"},
    {-1, 8, "utf-16"},          {-1, 8, "utf-16be"},        {-1, 8, "utf-16le"},
    {1, 1, "iso_8859-1:1987"},  {-3, 1, "iso_8859-2:1987"}, {-3, 1, "iso_8859-3:1988"},
    {-3, 1, "iso_8859-4:1988"}, {-3, 1, "iso_8859-5:1988"}, {-3, 1, "iso_8859-6:1987"},
    {-3, 1, "iso_8859-7:1987"}, {-3, 1, "iso_8859-8:1988"}, {-3, 1, "iso_8859-9:1989"},
    {2, 1, "cp850"},            {3, 1, "cp437"},            {4, 1, "hp-roman8"},
    {5, 1, "macintosh"},        {6, 2, "shift_jis"},        {7, 2, "euc-jp"},
    {11, 2, "windows-31j"},     {10, 2, "gb2312"},          {end_of_aliases, 0, nullptr},
};

// Counts characters without the terminator, for which the work buffer has one more element.
constexpr uint32_t longest_name = 39;
constexpr int32_t class_undetermined = -1;

// The loop ends at the first difference or at the end of a; the last comparison then holds only if
// both strings ended together, so a mere prefix is not equal.
bool equal(const char* a, const char* b) {
  for (; *a != 0 && *a == *b; ++a, ++b) {
  }
  return *a == *b;
}

// Sets length only on a match. A text shorter than the prefix fails at its own terminator, so
// nothing past it is read.
bool starts_with(const char* text, const char* prefix, uint32_t* length) {
  uint32_t i = 0;
  for (; prefix[i] != 0; ++i)
    if (text[i] != prefix[i]) return false;
  *length = i;
  return true;
}

// The decimal number at `text`: at most 6 digits, 0 when there is none.
uint32_t number_at(const char* text) {
  uint32_t value = 0;
  // Six digits keep the value at 999999 or less, so it cannot overflow. Whatever follows the
  // digits is ignored: "1252x" gives 1252.
  for (uint32_t i = 0; i < 6 && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value * 10 + static_cast<uint32_t>(text[i] - '0');
  return value;
}

const char* find(const char* text, const char* part) {
  for (; *text != 0; ++text) {
    uint32_t length = 0;
    if (starts_with(text, part, &length)) return text;
  }
  return nullptr;
}

// The id of a code page number named with a prefix.
bool code_page_id(uint32_t number, int32_t* id, int32_t* encoding_class) {
  // Also refuses the 0 that number_at returns when no digit follows the prefix.
  if (number < 37 || number > 9999) return false;
  // These two have ids of their own in the alias table, so "ibm437" gives the same id 3 as
  // "cp437".
  switch (number) {
    case 437: *id = 3, *encoding_class = 1; break;
    case 850: *id = 2, *encoding_class = 1; break;
    default: *id = static_cast<int32_t>(number), *encoding_class = class_undetermined; break;
  }
  return true;
}

bool id_from_name(const char* work, int32_t* id, int32_t* encoding_class) {
  // Whole names must come before prefixes: "windows-31j" read as a prefix and a number would give
  // 31, which code_page_id refuses.
  for (const Alias* a = aliases; a->charset_id != end_of_aliases; ++a) {
    if (equal(work, a->name)) {
      *id = a->charset_id;
      *encoding_class = a->encoding_class;
      return true;
    }
  }
  // The first prefix that matches settles the result, even when its number is refused.
  for (const char* prefix : {"cp", "ibm", "windows-"}) {
    uint32_t length = 0;
    if (starts_with(work, prefix, &length))
      return code_page_id(number_at(work + length), id, encoding_class);
  }
  const char* latin1 = find(work, "8859-");
  // The 5 skips "8859-" itself. "iso-8859-1" passes, while "iso-8859-15" reads as 15 and fails.
  if (latin1 == nullptr || number_at(latin1 + 5) != 1) return false;
  *id = 1;
  *encoding_class = 1;
  return true;
}

// Writes "<prefix><number>" with at least `digits` digits; false when it does not fit.
bool format_name(char* buffer, int32_t buffer_size, const char* prefix, uint32_t number,
                 uint32_t digits) {
  // The longest text built here is "windows-" with four digits, 12 characters.
  char text[16];
  uint32_t length = 0;
  for (; prefix[length] != 0; ++length) text[length] = prefix[length];
  char reversed[10];
  uint32_t count = 0;
  // Digits come out lowest first and are turned round below. With digits at 3, 37 yields 7, 3, 0
  // and so "037".
  for (uint32_t n = number; n != 0 || count < digits; n /= 10)
    reversed[count++] = static_cast<char>('0' + n % 10);
  while (count > 0) text[length++] = reversed[--count];
  // The sign is tested before the cast, which would turn a negative size into a huge one. Equality
  // fails too, because the terminator needs a place.
  if (buffer_size < 0 || length >= static_cast<uint32_t>(buffer_size)) return false;
  for (uint32_t i = 0; i < length; ++i) buffer[i] = text[i];
  buffer[length] = 0;
  return true;
}

}  // namespace
}  // namespace tvu::convert

// Either output may be null, and both are left untouched on failure.
extern "C" TVU_API int32_t TVU_CALL unicset_GetIdFromName(const char* name, int32_t* id_out,
                                                          int32_t* class_out) {
  using namespace tvu::convert;
  if (name == nullptr) return UNIRC_CVT_BAD_CHARSET;
  char work[longest_name + 1];
  uint32_t length = 0;
  for (; name[length] != 0; ++length) {
    // Tested before the write, so index 39 stays free for the terminator.
    if (length == longest_name) return UNIRC_CVT_BAD_CHARSET;
    const char c = name[length];
    work[length] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  work[length] = 0;
  int32_t id = 0;
  int32_t encoding_class = 0;
  if (!id_from_name(work, &id, &encoding_class)) return UNIRC_CVT_BAD_CHARSET;
  if (id_out != nullptr) *id_out = id;
  if (class_out != nullptr) *class_out = encoding_class;
  return UNIRC_OK;
}

extern "C" TVU_API int32_t TVU_CALL unicset_GetNameFromId(int32_t charset_id, char* buffer,
                                                          int32_t buffer_size) {
  using namespace tvu::convert;
  for (const Alias* a = aliases; a->charset_id != end_of_aliases; ++a) {
    if (a->charset_id != charset_id) continue;
    uint32_t length = 0;
    while (a->name[length] != 0) ++length;
    // Widening to 64 bits keeps the comparison signed, so a negative size counts as too small.
    if (buffer == nullptr || static_cast<int64_t>(length) >= buffer_size)
      return UNIRC_CVT_OUTPUT_TOO_SMALL;
    for (uint32_t i = 0; i <= length; ++i) buffer[i] = a->name[i];
    return UNIRC_OK;
  }
  if (charset_id < 37 || charset_id > 1999) return UNIRC_CVT_BAD_CHARSET;
  const auto number = static_cast<uint32_t>(charset_id);
  // 37 becomes "cp037", 1047 "cp1047" and 1252 "windows-1252".
  const bool fits = buffer != nullptr &&
                    (number < 1000   ? format_name(buffer, buffer_size, "cp", number, 3)
                     : number < 1200 ? format_name(buffer, buffer_size, "cp", number, 1)
                                     : format_name(buffer, buffer_size, "windows-", number, 1));
  return fits ? UNIRC_OK : UNIRC_CVT_OUTPUT_TOO_SMALL;
}
