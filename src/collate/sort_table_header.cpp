// Byte order of the sort table header.
#include "frame/byte_swap.h"
#include "talvekuni.h"

#include <initializer_list>

extern "C" TVU_API void TVU_CALL unisort_ByteSwapHeader(void* header) {
  if (header == nullptr) return;
  auto* bytes = static_cast<unsigned char*>(header);
  // Offset 6 holds the byte-order mark, which check_header tests as FE FF in file order, so that
  // test must precede this swap.
  for (const int offset : {4, 6}) tvu::frame::swap16_array(bytes + offset, 1);
  for (const int offset : {8, 12, 80, 84, 96, 100}) tvu::frame::swap32_array(bytes + offset, 1);
}
