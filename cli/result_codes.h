#pragma once
// The library's result codes by name and meaning, so that every message of the tool can say
// what a code stands for instead of showing a bare number.
#include <cstdint>
#include <string>

namespace talvek_uni {

struct ResultCode {
  int32_t code;
  const char* name;
  const char* meaning;
};

// The row of a code, or null for a code the table does not know.
const ResultCode* find_result_code(int32_t code);

// "UNIRC_CVT_BAD_CHARSET (-1332): the character set id or name is not known".
std::string describe_result(int32_t code);

}  // namespace talvek_uni
