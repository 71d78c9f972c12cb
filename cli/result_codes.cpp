/*
 * Turns numeric results into text for the tool's messages. One constant table pairs a code with
 * its spelling, a meaning and the scheme it belongs to; find_result_code scans it, and
 * describe_result formats the row found or a fallback for an unknown number. The scheme is needed
 * because the small codes of the UTF, RCSU and compact functions overlap, so a bare number could
 * fit several rows. The table is constant, so calls need no particular order.
 */
#include "result_codes.h"

#include "talvekuni.h"

namespace talvek_uni {
namespace {

// The # operator takes the argument as spelled, before macro expansion, so the name column cannot
// drift from the constant used. The braces fill ResultCode in declaration order (scheme, code,
// name, meaning); reordering the struct's fields means reordering both macros.
#define ROW(code, meaning) \
  { CodeScheme::library, code, #code, meaning }
// The first argument replaces the word after CodeScheme::, so SCHEME_ROW(utf, ...) yields
// CodeScheme::utf; it has to be spelled like an enumerator.
#define SCHEME_ROW(scheme, code, meaning) \
  { CodeScheme::scheme, code, #code, meaning }

// The search runs from the top and the first match wins, so a second row with the same code and
// scheme would never be found. The UNIRC_ rows match in every scheme and stand first, so they
// would also hide a scheme row with an equal number. A code without a row is reported by its
// number alone.
constexpr ResultCode result_codes[] = {
    ROW(UNIRC_OK, "success"),
    ROW(UNIRC_BAD_HANDLE, "the message handle is null or holds no message file"),
    ROW(UNIRC_NO_MEMORY, "the library could not allocate memory"),
    ROW(UNIRC_CANNOT_CREATE, "the file cannot be created"),
    ROW(UNIRC_FILE_EXISTS, "the file exists already"),
    ROW(UNIRC_BAD_KEY, "the key is missing or longer than 512 units"),
    ROW(UNIRC_BAD_SECTION, "the section name is missing or longer than 512 units"),
    ROW(UNIRC_NOT_OPEN, "the file is not open, or is in use in a way the mode does not allow"),
    ROW(UNIRC_FILE_TOO_SHORT, "the file is shorter than its header or one of its blocks"),
    ROW(UNIRC_BAD_FILE_FORMAT, "the file is not in its format (magic, byte order or layout)"),
    ROW(UNIRC_ALREADY_OPEN, "the handle is open already"),
    ROW(UNIRC_KEY_BUFFER_SMALL, "the buffer for the key is too small"),
    ROW(UNIRC_BUFFER_TOO_SMALL, "the output buffer is too small"),
    ROW(UNIRC_KEY_NOT_FOUND, "no such key"),
    ROW(UNIRC_SECTION_NOT_FOUND, "no such section"),
    ROW(UNIRC_KEY_EXISTS, "the key exists already"),
    ROW(UNIRC_SECTION_EXISTS, "the section exists already"),
    ROW(UNIRC_NO_MORE_KEYS, "there are no more keys"),
    ROW(UNIRC_WRITE_FAILED, "writing the file back came out short"),
    ROW(UNIRC_INCONSISTENT, "the library found its own records inconsistent"),
    ROW(UNIRC_NO_ROOM, "there is no room for another key"),
    ROW(UNIRC_BAD_VALUE, "the value is missing or too long"),
    ROW(UNIRC_BAD_FILE_NAME, "the file name is not a plain base name or cannot be formed"),
    ROW(UNIRC_CANNOT_READ_FILE, "the file cannot be opened for reading (missing or not allowed)"),
    ROW(UNIRC_CANNOT_WRITE_FILE, "the file cannot be written"),
    ROW(UNIRC_BAD_LOCATION, "the path of the table file cannot be formed (check TALVEK)"),
    ROW(UNIRC_CANNOT_MAKE_DIRECTORY, "a folder of the installation tree cannot be created"),
    ROW(UNIRC_BAD_REQUEST, "the request record is missing"),
    ROW(UNIRC_BAD_BUFFER, "the output buffer is missing or empty"),
    ROW(UNIRC_NOT_CACHED, "the table is not in the cache"),
    ROW(UNIRC_IN_USE, "some cached tables are still in use"),
    ROW(UNIRC_BAD_MODE, "the open mode is not known"),
    ROW(UNIRC_LOCK_FAILED, "a semaphore could not be taken"),
    ROW(UNIRC_NULL_POINTER, "a required pointer is null"),
    ROW(UNIRC_OUTPUT_TOO_SMALL, "the output is too small"),
    ROW(UNIRC_BAD_RADIX, "the radix is outside 2..16"),
    ROW(UNIRC_BAD_WIDTH, "the digit count is outside 0..32"),
    ROW(UNIRC_NOT_A_DIGIT, "a character is no digit"),
    ROW(UNIRC_DIGIT_TOO_LARGE, "a digit is not below the radix"),
    ROW(UNIRC_BAD_OPTION, "the normalisation form or Soundex variant is not known"),
    ROW(UNIRC_FALLBACK_FULL, "the transliteration does not fit in its output"),
    ROW(UNIRC_NO_BUILTIN_COLLATION, "no built-in collation has this id"),
    ROW(UNIRC_BAD_COLLATION, "the collation id is not known"),
    ROW(UNIRC_BAD_COLLATION_HANDLE, "the collation handle is null"),
    ROW(UNIRC_SORTKEY_TOO_SMALL, "the output is too small for the sort key"),
    ROW(UNIRC_CVT_OUTPUT_TOO_SMALL, "the conversion output is too small"),
    ROW(UNIRC_CVT_SUBSTITUTED, "a character has no mapping in the character set"),
    ROW(UNIRC_CVT_CHAR_TOO_LONG, "the character takes more than one byte or unit"),
    ROW(UNIRC_CVT_BAD_HANDLE, "the conversion handle is null"),
    ROW(UNIRC_CVT_NO_MEMORY, "the library could not allocate a conversion handle"),
    ROW(UNIRC_CVT_BAD_CHARSET, "the character set id or name is not known"),
    ROW(UNIRC_CVT_BAD_INPUT, "the input holds an ill-formed or incomplete sequence"),
    ROW(UNIRC_CVT_NONCHARACTER, "the input is the noncharacter U+FFFE"),
    ROW(UNIRC_CVT_NO_BUILTIN, "no built-in converter has this id"),
    ROW(UNIRC_CVT_LOCK_FAILED, "the conversion-cache semaphore could not be taken"),
    ROW(UNIRC_CVT_IN_USE, "some cached conversion tables are still in use"),
    ROW(UNIRC_CVT_NO_TABLE, "the conversion table lacks the direction asked for"),
    ROW(UNIRC_CVT_BAD_BUFFER, "the output buffer is missing or empty"),
    ROW(UNIRC_CVT_NO_CONVERTER, "the conversion handle holds no converter"),
    ROW(UNIRC_CVT_SUBSTITUTED_AND_SHORT, "characters were substituted and the output ran out"),
    SCHEME_ROW(utf, UNIUTF_ILL_FORMED, "the text is not well-formed in its encoding form"),
    SCHEME_ROW(utf, UNIUTF_OUTPUT_TOO_SMALL, "the output is too small"),
    SCHEME_ROW(utf, UNIUTF_NO_SUCCESSOR_IN_PLANE, "the character has no successor in its plane"),
    SCHEME_ROW(utf, UNIUTF_NO_SUCCESSOR, "the character has no successor"),
    SCHEME_ROW(utf, UNIUTF_OVERLONG, "the UTF-8 text holds an overlong form"),
    SCHEME_ROW(rcsu, UNIRCSU_NO_ROOM, "the output is too small"),
    SCHEME_ROW(rcsu, UNIRCSU_NONCHARACTER, "the text holds U+FFFE or U+FFFF"),
    SCHEME_ROW(rcsu, UNIRCSU_TRUNCATED, "the compressed text ends inside a quote or a pair"),
    SCHEME_ROW(rcsu, UNIRCSU_BAD_BYTE, "the compressed text holds a byte that no tag uses"),
    SCHEME_ROW(compact, UNICMPRS_FAILED,
               "the text holds U+FFFF, which the compact form cannot hold, or a run yields "
               "U+FFFF or U+0000 when expanded"),
    SCHEME_ROW(compact, UNICMPRS_OUTPUT_FULL, "the output is too small"),
    SCHEME_ROW(compact, UNICMPRS_TRUNCATED, "the compacted text ends inside a run"),
};

#undef ROW
#undef SCHEME_ROW

}  // namespace

// The pointer refers into the constant table, so it stays valid for the whole run and is not the
// caller's to free.
const ResultCode* find_result_code(int32_t code, CodeScheme scheme) {
  // Accepting library rows under every scheme lets StreamConversion::fail_encoding pass
  // CodeScheme::utf for both kinds of result: UNIRC_CVT_SUBSTITUTED from HandleEncoder is found as
  // a library row, UNIUTF_ILL_FORMED from Utf32Encoder as a utf row. The reverse does not hold:
  // under the default scheme the utf, rcsu and compact rows are skipped.
  for (const ResultCode& row : result_codes)
    if (row.code == code && (row.scheme == scheme || row.scheme == CodeScheme::library))
      return &row;
  return nullptr;
}

std::string describe_result(int32_t code, CodeScheme scheme) {
  const ResultCode* row = find_result_code(code, scheme);
  // An unknown number still yields a text, so the failure being reported is not lost. If no row
  // held 7, the result would be "result 7 (a code this tool does not know)".
  if (row == nullptr) return "result " + std::to_string(code) + " (a code this tool does not know)";
  // The explicit std::string is needed because row->name is a char pointer, to which a literal
  // cannot be added.
  return std::string(row->name) + " (" + std::to_string(code) + "): " + row->meaning;
}

}  // namespace talvek_uni
