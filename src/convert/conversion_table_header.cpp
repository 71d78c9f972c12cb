// Byte order of the conversion table header.
#include "frame/byte_swap.h"
#include "talvekuni.h"

#include <initializer_list>

extern "C" TVU_API void TVU_CALL uniconv_ByteSwapHeader(void* header) {
  if (header == nullptr) return;
  auto* bytes = static_cast<unsigned char*>(header);
  // Offsets 4 and 6 hold the version and the byte-order mark, so the mark must be tested before
  // this call, as check_header does.
  for (const int offset : {4, 6, 92, 94, 110}) tvu::frame::swap16_array(bytes + offset, 1);
  for (const int offset : {8, 12, 80, 84, 88, 96, 100, 104})
    tvu::frame::swap32_array(bytes + offset, 1);
}
