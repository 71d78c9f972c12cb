// The normaliser in every form on arbitrary UTF-16 (lone surrogates included), into small
// outputs and roomy ones. Input: the form (0 and 5 are refused), an output size, then the
// units.
#include "fuzz_input.h"

namespace {

using Units = std::vector<unichar>;

// No character decomposes into more than 18 units.
constexpr size_t longest_expansion = 18;

const char* const form_names[] = {"form 0", "form C", "form D", "form KC", "form KD", "form 5"};

struct Normalized {
  int32_t result;
  Units output;
  size_t stop;
};

bool is_high(unichar u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low(unichar u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Every surrogate is one half of a pair.
bool well_formed(const unichar* s, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (is_high(s[i]) && i + 1 < n && is_low(s[i + 1])) {
      ++i;
    } else if (is_high(s[i]) || is_low(s[i])) {
      return false;
    }
  }
  return true;
}

// The checks of both entry points: the output within its size, a length within it, a stop
// inside the source at a character boundary, and a whole pair or none.
Normalized check(const unichar* src, size_t length, const fuzz::GuardedOutput<unichar>& output,
                 int32_t result, int32_t out_length, const unichar* stop, int32_t form) {
  FUZZ_CHECK(output.intact());
  if (output.size() < 1) {
    FUZZ_CHECK(result == UNIRC_OUTPUT_TOO_SMALL);
    return {result, {}, 0};
  }
  if (form < 1 || form > 4) {
    FUZZ_CHECK(result == UNIRC_BAD_OPTION);
    return {result, {}, 0};
  }
  FUZZ_CHECK(result == UNIRC_OK || result == UNIRC_OUTPUT_TOO_SMALL);
  FUZZ_CHECK(out_length >= 0 && out_length <= output.size());
  FUZZ_CHECK(stop >= src && stop <= src + length);
  const auto at = static_cast<size_t>(stop - src);
  if (result == UNIRC_OK) FUZZ_CHECK(at == length);
  if (at > 0 && at < length) FUZZ_CHECK(!(is_high(src[at - 1]) && is_low(src[at])));
  const unichar* out = output.data();
  if (well_formed(src, length))
    FUZZ_CHECK(well_formed(out, static_cast<size_t>(out_length)));
  return {result, Units(out, out + out_length), at};
}

Normalized normalize_data(const Units& src, int32_t size, int32_t form) {
  fuzz::GuardedOutput<unichar> output(size);
  int32_t out_length = -1;
  const unichar* stop = nullptr;
  const int32_t result = unictfrm_DataNormalize(output.data(), size, src.data(),
                                                static_cast<int32_t>(src.size()), &out_length,
                                                &stop, form);
  return check(src.data(), src.size(), output, result, out_length, stop, form);
}

// The terminated form also terminates its output: after the units when there is room, else
// in the output's last unit.
Normalized normalize_terminated(const Units& text, int32_t size, int32_t form) {
  fuzz::GuardedOutput<unichar> output(size);
  int32_t out_length = -1;
  const unichar* stop = nullptr;
  const int32_t result =
      unictfrm_Normalize(output.data(), size, text.data(), &out_length, &stop, form);
  const size_t length = fuzz::length_of(text.data());
  Normalized n = check(text.data(), length, output, result, out_length, stop, form);
  if (size >= 1 && form >= 1 && form <= 4) {
    if (out_length < size) {
      FUZZ_CHECK(output.data()[out_length] == 0);
    } else {
      FUZZ_CHECK(result == UNIRC_OUTPUT_TOO_SMALL && output.data()[size - 1] == 0);
    }
  }
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  const auto form = static_cast<int32_t>(input.pick(6));
  fuzz::context = form_names[form];
  const int32_t small = static_cast<int32_t>(input.pick(26)) - 1;  // -1..24
  const Units units = input.rest<unichar>();
  const Units text = fuzz::terminated(units);
  const size_t length = fuzz::length_of(text.data());
  const auto roomy = static_cast<int32_t>(longest_expansion * units.size() + 1);

  const Normalized whole = normalize_data(units, roomy, form);
  normalize_data(units, small, form);
  // Up to its terminator, the terminated form normalises as the counted one.
  const Units before_nul(units.begin(), units.begin() + static_cast<ptrdiff_t>(length));
  const Normalized counted = normalize_data(before_nul, roomy, form);
  const Normalized terminated = normalize_terminated(text, roomy, form);
  normalize_terminated(text, small, form);
  FUZZ_CHECK(terminated.result == counted.result && terminated.output == counted.output);
  FUZZ_CHECK(unictfrm_IsFormCData(text.data(), static_cast<int32_t>(length)) ==
             unictfrm_IsFormC(text.data()));
  if (form < 1 || form > 4) return 0;
  FUZZ_CHECK(whole.result == UNIRC_OK);

  // The decomposed forms are fixed points of themselves.
  if (form == 2 || form == 4) {
    const auto again_room = static_cast<int32_t>(longest_expansion * whole.output.size() + 1);
    const Normalized again = normalize_data(whole.output, again_room, form);
    FUZZ_CHECK(again.output == whole.output);
  }
  // The combining class of every character is a class.
  for (size_t i = 0; i < length; ++i) {
    const int32_t combining_class = unictfrm_GetCombiningClass(text.data() + i);
    FUZZ_CHECK(combining_class >= 0 && combining_class <= 255);
  }
  return 0;
}
