// Paths reach the file functions only in an exact host form.
#include "tablefiles/table_file_path.h"
#include "talvekuni.h"
#include "text/utf16.h"

namespace tvu::tablefiles {

bool host_form_of_path(const uint16_t* path, char* out) {
  for (const uint16_t* p = path; *p != 0; ++p) {
    if (text::is_high_surrogate(*p) && text::is_low_surrogate(p[1])) {
      ++p;
    } else if (text::is_surrogate(*p)) {
      return false;
    }
  }
  return uniconv_ToASCII(out, path_bytes, path) == UNIRC_OK;
}

}  // namespace tvu::tablefiles
