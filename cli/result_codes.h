#pragma once
// The library's result codes by name and meaning, so that every message of the tool can say
// what a code stands for instead of showing a bare number.
#include <cstdint>
#include <string>

namespace talvek_uni {

// The library-wide UNIRC_ codes, and the small negative results of the UTF functions, of RCSU
// and of the compact form, which overlap.
enum class CodeScheme { library, utf, rcsu, compact };

struct ResultCode {
  CodeScheme scheme;
  int32_t code;
  const char* name;
  const char* meaning;
};

// The row of a code, or null for a code the table does not know. A UNIRC_ code is found in
// every scheme.
const ResultCode* find_result_code(int32_t code, CodeScheme scheme = CodeScheme::library);

// "UNIRC_CVT_BAD_CHARSET (-1332): the character set id or name is not known".
std::string describe_result(int32_t code, CodeScheme scheme = CodeScheme::library);

}  // namespace talvek_uni
