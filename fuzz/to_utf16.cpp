// Every converter's conversion to UTF-16 on arbitrary bytes. Input: the converter, the option
// bit, an output size (mostly small, so that every output-full path runs), then the bytes.
// A conversion into a small output must give the start of the conversion into a roomy one.
#include "converters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  const fuzz::DirectionChoices choices = fuzz::read_direction_choices(input);
  const std::vector<char> bytes = fuzz::terminated(input.rest<char>());
  const auto length = static_cast<int32_t>(fuzz::length_of(bytes.data()));

  // No family gives more than one unit for a byte; a small output holds the start of the
  // units.
  fuzz::check_direction<unichar>(choices, uniconv_unistreamFromS, uniconv_unistrFromS, bytes,
                                 length + 1, true);

  // One byte to one unit.
  fuzz::GuardedOutput<unichar> unit(1);
  uniconv_unicodeFromC(choices.handle(), unit.data(), static_cast<uint8_t>(bytes[0]));
  FUZZ_CHECK(unit.intact());
  return 0;
}
