// Arabic shaping beside ICU's u_shapeArabic on about 1 MB of Arabic text: letters to
// presentation forms, and presentation forms back to letters.
//
// ICU's options doing the same job: U_SHAPE_LETTERS_SHAPE (or U_SHAPE_LETTERS_UNSHAPE) in
// logical order, U_SHAPE_LENGTH_GROW_SHRINK so that the output length may differ, and for
// shaping U_SHAPE_PRESERVE_PRESENTATION, since ours copies presentation forms in the input.
// ICU always joins lam and alef into a ligature and writes no joiners in the base form; ours
// forms no ligature and writes the joiners that make shaping give the same forms again.
#include <benchmark/benchmark.h>
#include <unicode/ushape.h>

#include <vector>

#include "sample_text.h"
#include "talvekuni.h"

namespace {

using Units = std::vector<uint16_t>;

constexpr uint32_t icu_shape = U_SHAPE_LETTERS_SHAPE | U_SHAPE_TEXT_DIRECTION_LOGICAL |
                               U_SHAPE_LENGTH_GROW_SHRINK | U_SHAPE_PRESERVE_PRESENTATION;
constexpr uint32_t icu_unshape =
    U_SHAPE_LETTERS_UNSHAPE | U_SHAPE_TEXT_DIRECTION_LOGICAL | U_SHAPE_LENGTH_GROW_SHRINK;

// The base form writes at most three joiners beside the two units of an expansion.
constexpr size_t room_per_unit = 5;

using Ours = int32_t(TVU_CALL*)(unichar*, int32_t, const unichar*, uint32_t, uint32_t*);

Units run_ours(Ours function, const Units& text) {
  Units out(text.size() * room_per_unit);
  uint32_t length = 0;
  function(out.data(), static_cast<int32_t>(out.size()), text.data(),
           static_cast<uint32_t>(text.size()), &length);
  out.resize(length);
  return out;
}

Units run_icu(uint32_t options, const Units& text) {
  Units out(text.size() * 2);
  UErrorCode error = U_ZERO_ERROR;
  const int32_t length = u_shapeArabic(
      reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()),
      reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), options, &error);
  out.resize(U_SUCCESS(error) ? static_cast<size_t>(length) : 0);
  return out;
}

const Units& letters() {
  static const Units text = bench::sample_utf16(bench::Sample::arabic);
  return text;
}

// Our shaped text is the input of both base forms.
const Units& forms() {
  static const Units text = run_ours(uniarbsn_DataToPosShape, letters());
  return text;
}

Units without_joiners(const Units& text) {
  Units out;
  for (uint16_t u : text)
    if (u != 0x200C && u != 0x200D) out.push_back(u);
  return out;
}

void measure_ours(benchmark::State& state, Ours function, const Units& text) {
  Units out(text.size() * room_per_unit);
  uint32_t length = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(function(out.data(), static_cast<int32_t>(out.size()), text.data(),
                                      static_cast<uint32_t>(text.size()), &length));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size() * 2));
}

void measure_icu(benchmark::State& state, uint32_t options, const Units& text) {
  Units out(text.size() * 2);
  for (auto _ : state) {
    UErrorCode error = U_ZERO_ERROR;
    benchmark::DoNotOptimize(u_shapeArabic(
        reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()),
        reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), options, &error));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size() * 2));
}

void ours_shape(benchmark::State& state) {
  // Our forms must be forms of the right letters, or the comparison means nothing.
  if (run_icu(icu_unshape, forms()) != letters()) state.SkipWithError("forms of other letters");
  measure_ours(state, uniarbsn_DataToPosShape, letters());
}

void icu_shape_letters(benchmark::State& state) { measure_icu(state, icu_shape, letters()); }

void ours_base_form(benchmark::State& state) {
  if (without_joiners(run_ours(uniarbsn_DataToBaseForm, forms())) != run_icu(icu_unshape, forms()))
    state.SkipWithError("letters differ from ICU");
  measure_ours(state, uniarbsn_DataToBaseForm, forms());
}

void icu_base_form(benchmark::State& state) { measure_icu(state, icu_unshape, forms()); }

BENCHMARK(ours_shape)->Name("ours/shape_letters/arabic");
BENCHMARK(icu_shape_letters)->Name("icu/shape_letters/arabic");
BENCHMARK(ours_base_form)->Name("ours/base_form/arabic");
BENCHMARK(icu_base_form)->Name("icu/base_form/arabic");

}  // namespace
