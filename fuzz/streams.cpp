// The stream entry points fed in pieces, both directions, every converter. Two kinds of
// pieces: a caller that resumes at the stop after each full output (sizes from the input),
// and a caller whose text arrives cut at points from the input. Where the family allows, the
// pieces' outputs concatenate to the whole conversion's output; always, every call keeps its
// counts within its sizes (the checks of fuzz::convert).
#include <algorithm>

#include "converters.h"

namespace {

using Bytes = std::vector<char>;
using Units = std::vector<unichar>;

// The shape of the input: sizes for successive calls and cut points, both cycled.
struct Plan {
  uint8_t sizes[6];
  uint8_t cuts[6];
};

template <class Out>
struct Joined {
  int32_t result;  // of the last piece, substituted when any piece was
  std::vector<Out> output;
  size_t stop;
};

bool substituted(int32_t result) {
  return result == UNIRC_CVT_SUBSTITUTED || result == UNIRC_CVT_SUBSTITUTED_AND_SHORT;
}

// Through the UTF-8 converter, a piece that fills after an overlong form says so with the
// substituted flag; the whole conversion reports such a form as bad input at its end.
template <class Out>
bool reports_overlong(const fuzz::ConverterChoice& converter, int32_t result) {
  return sizeof(Out) == 2 && converter.encoding_type == tvu::convert::encoding_utf8 &&
         result == UNIRC_CVT_SUBSTITUTED_AND_SHORT;
}

// A caller converting into outputs of the planned sizes, resuming at each stop while the
// output was full; an output that took nothing makes every later output one larger.
template <class Out, class In, class Entry>
Joined<Out> resume_at_stops(const fuzz::ConverterChoice& converter, bool stop_at_unmapped,
                            Entry entry, const std::vector<In>& text, const Plan& plan) {
  Joined<Out> joined{UNIRC_OK, {}, 0};
  bool any_substituted = false;
  bool overlong = false;
  int32_t growth = 0;
  const size_t length = fuzz::length_of(text.data());
  for (size_t call = 0;; ++call) {
    FUZZ_CHECK(call <= 4 * length + 64);
    const int32_t size = 1 + plan.sizes[call % 6] % 16 + growth;
    const std::vector<In> rest(text.begin() + static_cast<ptrdiff_t>(joined.stop), text.end());
    const auto piece = fuzz::convert<Out>(converter, stop_at_unmapped, entry, rest, size);
    joined.output.insert(joined.output.end(), piece.output.begin(), piece.output.end());
    joined.stop += piece.stop;
    if (reports_overlong<Out>(converter, piece.result))
      overlong = true;
    else
      any_substituted |= substituted(piece.result);
    joined.result = piece.result;
    if (!fuzz::output_full(piece.result)) break;
    if (piece.stop == 0 && piece.output.empty()) ++growth;
  }
  if (joined.result == UNIRC_OK && any_substituted) joined.result = UNIRC_CVT_SUBSTITUTED;
  if (overlong && joined.result == UNIRC_OK) joined.result = UNIRC_CVT_BAD_INPUT;
  return joined;
}

// The cut points of the plan, inside the text, never between the halves of a pair.
template <class In>
std::vector<size_t> cut_points(const std::vector<In>& text, const Plan& plan) {
  const size_t length = fuzz::length_of(text.data());
  std::vector<size_t> cuts{0, length};
  for (uint8_t c : plan.cuts) {
    size_t at = length != 0 ? c % (length + 1) : 0;
    if constexpr (sizeof(In) == 2) {
      if (at > 0 && at < length && text[at - 1] >= 0xD800 && text[at - 1] <= 0xDBFF &&
          text[at] >= 0xDC00 && text[at] <= 0xDFFF)
        ++at;
    }
    cuts.push_back(at);
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  return cuts;
}

// A caller whose text arrives in pieces, each converted on its own into a roomy output,
// until a piece stops before its end.
template <class Out, class In, class Entry>
Joined<Out> convert_cut(const fuzz::ConverterChoice& converter, bool stop_at_unmapped,
                        Entry entry, const std::vector<In>& text, const Plan& plan,
                        size_t output_per_input) {
  Joined<Out> joined{UNIRC_OK, {}, 0};
  bool any_substituted = false;
  const std::vector<size_t> cuts = cut_points(text, plan);
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    const std::vector<In> piece_text = fuzz::terminated(text, cuts[i], cuts[i + 1]);
    const auto size = static_cast<int32_t>(output_per_input * (cuts[i + 1] - cuts[i]) + 1);
    const auto piece = fuzz::convert<Out>(converter, stop_at_unmapped, entry, piece_text, size);
    FUZZ_CHECK(!fuzz::output_full(piece.result));
    joined.output.insert(joined.output.end(), piece.output.begin(), piece.output.end());
    joined.stop = cuts[i] + piece.stop;
    any_substituted |= substituted(piece.result);
    joined.result = piece.result;
    if (joined.stop != cuts[i + 1]) break;
  }
  if (joined.result == UNIRC_OK && any_substituted) joined.result = UNIRC_CVT_SUBSTITUTED;
  return joined;
}

template <class Out>
void check_same(const Joined<Out>& pieces, const fuzz::Conversion<Out>& whole) {
  FUZZ_CHECK(pieces.output == whole.output);
  FUZZ_CHECK(pieces.stop == whole.stop);
  FUZZ_CHECK(pieces.result == whole.result);
}

// Bytes of a stateful set back to UTF-16: pieces that each close in single-byte mode read
// back as the whole.
Units read_back(const fuzz::ConverterChoice& converter, const Bytes& bytes) {
  const Bytes text = fuzz::terminated(bytes);
  return fuzz::convert<unichar>(converter, false, uniconv_unistreamFromS, text,
                                static_cast<int32_t>(text.size()))
      .output;
}

void bytes_in_pieces(const fuzz::ConverterChoice& converter, bool stop_at_unmapped,
                     const Bytes& text, const Plan& plan) {
  const auto whole = fuzz::convert<unichar>(converter, stop_at_unmapped, uniconv_unistreamFromS,
                                            text, static_cast<int32_t>(text.size()));
  const auto resumed =
      resume_at_stops<unichar>(converter, stop_at_unmapped, uniconv_unistreamFromS, text, plan);
  const auto cut =
      convert_cut<unichar>(converter, stop_at_unmapped, uniconv_unistreamFromS, text, plan, 1);
  if (converter.stateless()) check_same(resumed, whole);
  // Only a single-byte set reads every byte on its own.
  if (converter.encoding_type == tvu::convert::encoding_single_byte) check_same(cut, whole);
}

void units_in_pieces(const fuzz::ConverterChoice& converter, bool stop_at_unmapped,
                     const Units& text, const Plan& plan) {
  const auto whole = fuzz::convert<char>(converter, stop_at_unmapped, uniconv_unistreamToS, text,
                                         static_cast<int32_t>(4 * text.size()));
  const auto resumed =
      resume_at_stops<char>(converter, stop_at_unmapped, uniconv_unistreamToS, text, plan);
  const auto cut =
      convert_cut<char>(converter, stop_at_unmapped, uniconv_unistreamToS, text, plan, 4);
  if (converter.stateless()) {
    check_same(resumed, whole);
    check_same(cut, whole);
    return;
  }
  FUZZ_CHECK(resumed.stop == whole.stop && cut.stop == whole.stop);
  const Units expected = read_back(converter, whole.output);
  FUZZ_CHECK(read_back(converter, resumed.output) == expected);
  FUZZ_CHECK(read_back(converter, cut.output) == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput input(data, size);
  const fuzz::ConverterChoice& converter = fuzz::Converters::all().pick(input);
  const uint8_t mode = input.byte();
  Plan plan{};
  for (uint8_t& s : plan.sizes) s = input.byte();
  for (uint8_t& c : plan.cuts) c = input.byte();
  const bool stop_at_unmapped = (mode & 1) != 0;
  if ((mode & 2) != 0)
    units_in_pieces(converter, stop_at_unmapped, fuzz::terminated(input.rest<unichar>()), plan);
  else
    bytes_in_pieces(converter, stop_at_unmapped, fuzz::terminated(input.rest<char>()), plan);
  return 0;
}
