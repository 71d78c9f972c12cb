/*
 * Reports the library's version numbers; either output may be null.
 */
#include "talvekuni.h"

extern "C" TVU_API void TVU_CALL universn_GetLibVersion(uint16_t* major, uint16_t* minor) {
  if (major != nullptr) *major = TVU_VERSION_MAJOR;
  if (minor != nullptr) *minor = TVU_VERSION_MINOR;
}
