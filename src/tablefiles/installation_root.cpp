// The installation root, named by the environment.
#include "chars/case_mapping.h"
#include "tablefiles/path_builder.h"
#include "tablefiles/table_file_path.h"
#include "platform/environment.h"
#include "platform/path_forms.h"
#include "talvekuni.h"

namespace tvu::tablefiles {
namespace {

// The environment value is read into a buffer of this size (value and NUL).
constexpr uint32_t environment_bytes = 261;

// Drive letters are told by their upper case, so U+0131 counts as one.
template <class Unit>
bool is_absolute(const Unit* root) {
  return platform::is_absolute_path(chars::to_upper(static_cast<uint32_t>(root[0])),
                                    static_cast<uint32_t>(root[1]));
}

}  // namespace

int32_t installation_root(uint16_t* out, int32_t count) {
  char value[environment_bytes];
  uint32_t length = platform::get_environment("TALVEKTEST", value, environment_bytes);
  if (length == 0) length = platform::get_environment("TALVEK", value, environment_bytes);
  if (length >= environment_bytes) {
    if (count >= 1) out[0] = 0;
    return UNIRC_BAD_LOCATION;
  }
  if (length != 0) {
    // Widened in the host code page, so that the root comes back unchanged through
    // uniconv_ToASCII when the path reaches the file functions.
    if (count < 1) return UNIRC_BAD_LOCATION;
    if (uniconv_FromASCII(out, count, value) != UNIRC_OK) {
      // A value that cannot be widened can still be told relative by its first bytes; a
      // relative value is no error, the default root is used.
      out[0] = 0;
      if (is_absolute(reinterpret_cast<const unsigned char*>(value))) return UNIRC_BAD_LOCATION;
    } else if (is_absolute(out)) {
      return UNIRC_OK;
    }
  }
  PathBuilder root(out, count);
  return root.add_ascii(".\\").fits() ? UNIRC_OK : UNIRC_BAD_LOCATION;
}

}  // namespace tvu::tablefiles
