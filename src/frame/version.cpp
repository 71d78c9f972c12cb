#include "talvekuni.h"

namespace {
constexpr uint16_t major_version = 7;
constexpr uint16_t minor_version = 0;
}  // namespace

extern "C" TVU_API void TVU_CALL universn_GetLibVersion(uint16_t* major, uint16_t* minor) {
  if (major != nullptr) *major = major_version;
  if (minor != nullptr) *minor = minor_version;
}
