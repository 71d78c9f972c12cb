// Arabic shaping and its inverse on arbitrary text. Input: an output size, a choice of
// alphabet (raw units, or units picked from Arabic letters, marks, joiners, presentation
// forms and a few others), then the text.
#include <algorithm>

#include "fuzz_input.h"

namespace {

using Units = std::vector<unichar>;

// Units that exercise the joining rules.
constexpr unichar alphabet[] = {
    0x0621, 0x0622, 0x0627, 0x0628, 0x062A, 0x062C, 0x062F, 0x0631, 0x0633, 0x0639, 0x0640,
    0x0641, 0x0644, 0x0645, 0x0647, 0x0648, 0x0649, 0x064A, 0x064B, 0x064E, 0x0651, 0x0670,
    0x0677, 0x06CC, 0x06DD, 0x200C, 0x200D, 0x0020, 0x0041, 0x0030, 0xFE8D, 0xFE91, 0xFEFB,
    0xFB50, 0xFE70, 0xFE80, 0x0000, 0xD800, 0xDC00};

using Shape = int32_t(TVU_CALL*)(unichar*, int32_t, const unichar*, uint32_t, uint32_t*);

struct Shaped {
  int32_t result;
  Units output;
};

// One counted call: the output within its size, the length within the output, the result
// one the header names.
Shaped run(Shape shape, const Units& text, int32_t size) {
  fuzz::GuardedOutput<unichar> output(size);
  uint32_t length = 0xFFFFFFFF;
  const int32_t result = shape(output.data(), size, text.data(),
                               static_cast<uint32_t>(text.size()), &length);
  FUZZ_CHECK(output.intact());
  FUZZ_CHECK(result == UNIRC_OK || result == UNIRC_OUTPUT_TOO_SMALL);
  if (size < 1) {
    FUZZ_CHECK(result == UNIRC_OUTPUT_TOO_SMALL && length == 0);
    return {result, {}};
  }
  FUZZ_CHECK(length <= static_cast<uint32_t>(size));
  return {result, Units(output.data(), output.data() + length)};
}

// The terminated form gives what the counted form gives on the text up to its first 0,
// terminated inside the output.
void check_terminated(Shape counted,
                      int32_t(TVU_CALL* terminated)(unichar*, int32_t, const unichar*, uint32_t*),
                      const Units& text, int32_t size) {
  const Units copy = fuzz::terminated(text);
  const Units head(copy.begin(), copy.end() - 1);
  fuzz::GuardedOutput<unichar> output(size);
  uint32_t length = 0xFFFFFFFF;
  const int32_t result = terminated(output.data(), size, copy.data(), &length);
  FUZZ_CHECK(output.intact());
  if (size < 1) {
    FUZZ_CHECK(result == UNIRC_OUTPUT_TOO_SMALL && length == 0);
    return;
  }
  FUZZ_CHECK(length < static_cast<uint32_t>(size) && output.data()[length] == 0);
  if (result == UNIRC_OK) {
    const Shaped whole = run(counted, head, size);
    FUZZ_CHECK(whole.result == UNIRC_OK);
    FUZZ_CHECK(Units(output.data(), output.data() + length) == whole.output);
  }
}

bool holds_presentation_forms(const Units& text) {
  for (unichar u : text)
    if ((u >= 0xFB50 && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFF)) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  const int32_t small = input.output_size(12, 4096) - 1;  // 0..11, sometimes 4095
  const bool picked = input.flag();
  Units text;
  if (picked) {
    while (input.remaining() > 0) text.push_back(alphabet[input.pick(sizeof alphabet / 2)]);
  } else {
    text = input.rest<unichar>();
  }
  text.shrink_to_fit();
  const auto roomy = static_cast<int32_t>(4 * text.size() + 4);

  for (Shape shape : {uniarbsn_DataToPosShape, uniarbsn_DataToBaseForm}) {
    const Shaped whole = run(shape, text, roomy);
    FUZZ_CHECK(whole.result == UNIRC_OK);
    // A small output holds the start of the whole one.
    const Shaped part = run(shape, text, small);
    if (part.result == UNIRC_OK) FUZZ_CHECK(part.output == whole.output);
    FUZZ_CHECK(part.output.size() <= whole.output.size() &&
               std::equal(part.output.begin(), part.output.end(), whole.output.begin()));
  }
  check_terminated(uniarbsn_DataToPosShape, uniarbsn_ToPosShape, text, small);
  check_terminated(uniarbsn_DataToBaseForm, uniarbsn_ToBaseForm, text, small);

  // Shaping the base form of shaped text gives the same shaped text, for text that holds no
  // presentation forms of its own.
  if (!holds_presentation_forms(text)) {
    const Shaped shaped = run(uniarbsn_DataToPosShape, text, roomy);
    const Shaped base = run(uniarbsn_DataToBaseForm, shaped.output,
                            static_cast<int32_t>(4 * shaped.output.size() + 4));
    const Shaped again = run(uniarbsn_DataToPosShape, base.output, roomy);
    FUZZ_CHECK(again.output == shaped.output);
  }
  return 0;
}
