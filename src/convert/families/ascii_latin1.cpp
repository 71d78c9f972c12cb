#include "convert/families/ascii_latin1.h"

#include <cstring>

#include "convert/routine_outcome.h"

namespace tvu::convert {
namespace {

// From UTF-16 for a character set that holds exactly the units up to `highest`.
template <unichar highest>
int32_t narrow(uint8_t* output, int32_t output_size, const unichar* input, const unichar** stop,
               int32_t* count, const Converter& converter) {
  uint8_t* out = output;
  uint8_t* const end = output + (output_size - 1);
  const unichar* in = input;
  bool substituted = false;
  while (out < end) {
    const unichar c = *in;
    if (c == 0) break;
    if (c <= highest) {
      *out++ = static_cast<uint8_t>(c);
      ++in;
      continue;
    }
    substituted = true;
    if (converter.stops_at_unmapped())
      return finish(output, out, in, stop, count, true, Ending::stopped_unmapped);
    *out++ = converter.substitution_byte();
    ++in;
  }
  return finish(output, out, in, stop, count, substituted, ending_at(in));
}

}  // namespace

int32_t ascii_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                           const unichar** stop, int32_t* count, const Converter& converter) {
  return narrow<0x7F>(output, output_size, input, stop, count, converter);
}

int32_t latin1_from_unicode(uint8_t* output, int32_t output_size, const unichar* input,
                            const unichar** stop, int32_t* count, const Converter& converter) {
  return narrow<0xFF>(output, output_size, input, stop, count, converter);
}

// Every byte, 0x80..0xFF included, becomes the unit of the same value.
int32_t widen_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                         const uint8_t** stop, int32_t* count, const Converter&) {
  const auto room = static_cast<size_t>(output_size - 1);
  const void* nul = std::memchr(input, 0, room);
  const size_t length =
      nul != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - input) : room;
  for (size_t i = 0; i < length; ++i) output[i] = input[i];
  return finish(output, output + length, input + length, stop, count, false,
                ending_at(input + length));
}

}  // namespace tvu::convert
