#pragma once
#include <cstdint>

#include "talvekuni.h"

// Where table files live: the installation root from the environment, the paths of message
// files, conversion tables and sort tables, and the directories of new message files.
// Paths are UTF-16 with backslash separators; the platform layer turns those into the host's.
namespace tvu::tablefiles {

// Units of every path buffer (terminator included), and bytes of its 8-bit form.
constexpr int32_t path_units = 256;
constexpr int32_t path_bytes = 256;

enum FileKind : int32_t { message_file = 0, conversion_table = 1, sort_table = 2 };
enum LocationKind : int32_t { in_tree = 0, in_current_directory = 1, in_given_directory = 2 };

// The installation root: "TALVEKTEST", else "TALVEK", else ".\"; a relative value gives
// ".\". UNIRC_BAD_LOCATION when the value does not fit (count units, or 260 bytes) or is an
// absolute value that is no well-formed host-code-page text; then out holds an empty string
// (when count >= 1).
int32_t installation_root(uint16_t* out, int32_t count);

// The full path of a table file; see the code for the order of checks. The name must be a
// base name (no separator, no drive, not "." or ".."), else UNIRC_BAD_FILE_NAME; a message
// file's levels likewise, else UNIRC_BAD_LOCATION.
int32_t table_file_search(uint16_t* out, int32_t count, int32_t location_kind,
                          int32_t file_kind, const uint16_t* name,
                          const uint16_t* inner_or_directory, const uint16_t* outer);

// The path of a table file for a handle request: the table-file search into path_units
// units, in the location the request names, for a conversion or sort table. UNIRC_BAD_REQUEST
// for a null request, else the search's code.
int32_t path_of_request(uint16_t* out, const i18nuni_Request* request, int32_t file_kind,
                        const uint16_t* name, const uint16_t* directory);

// The 8-bit host form of a path into path_bytes bytes; false when it does not fit or has no
// exact host form (an unpaired surrogate, which the host conversion would replace, so that
// another file would be opened).
bool host_form_of_path(const uint16_t* path, char* out);

// Makes sure the tree directory of a message file (locales\unicode\<outer>\<inner>) exists;
// levels that are no base names give UNIRC_BAD_LOCATION before anything is made.
int32_t make_message_directories(const uint16_t* outer, const uint16_t* inner);

}  // namespace tvu::tablefiles
