#pragma once
// The conversion handle of a character set named on the command line.
#include <memory>

#include "charset_resolution.h"
#include "conversion_handle.h"

namespace talvek_uni {

// Fails with the library's code, and what TALVEK names where that may be the cause, when the
// handle cannot be had.
std::shared_ptr<ConversionHandle> open_charset_handle(const Charset& charset);

// The library's encoding type of a handle: 1 single-byte, 2 double-byte, 3 multibyte,
// 4 UTF-8, 5 EBCDIC mixed.
int32_t encoding_type_of(const ConversionHandle& handle);

}  // namespace talvek_uni
