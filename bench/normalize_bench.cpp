// Normalisation to forms C, D, KC and KD and the form-C check, beside ICU's normaliser, on
// about 1 MB of ASCII, French and German in form C and in form D, Korean in form C (syllables)
// and in form D (conjoining jamo) and Japanese text.
#include <benchmark/benchmark.h>
#include <unicode/unorm2.h>

#include <string>
#include <vector>

#include "sample_text.h"
#include "talvekuni.h"

namespace {

using Units = std::vector<uint16_t>;

// Japanese with many voiced and semi-voiced kana (precomposed, as typed).
const char* japanese_phrase =
    "ガラスのビンに水をそそぎ、ドアのそばでデザートを食べながら、ぼくはバスを待った。"
    "ざわざわとした駅で、ぶどうとパンをえらび、ゆっくりぎんこうへむかいます。";

Units repeat_utf16(const Units& phrase) {
  Units text;
  while ((text.size() + phrase.size()) * 2 <= bench::sample_bytes)
    text.insert(text.end(), phrase.begin(), phrase.end());
  return text;
}

Units utf16_of(const char* utf8) {
  Units out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p != 0;) {
    const unsigned b = *p;
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    uint32_t cp = n == 1 ? b : n == 2 ? (b & 0x1Fu) : n == 3 ? (b & 0x0Fu) : (b & 0x07u);
    for (int k = 1; k < n; ++k) cp = cp << 6 | (p[k] & 0x3Fu);
    p += n;
    out.push_back(static_cast<uint16_t>(cp));  // the phrases are in the basic plane
  }
  return out;
}

// ICU's normaliser of our form number (1 C, 2 D, 3 KC, 4 KD).
const UNormalizer2* icu_form(int32_t form) {
  UErrorCode error = U_ZERO_ERROR;
  switch (form) {
    case 1: return unorm2_getNFCInstance(&error);
    case 2: return unorm2_getNFDInstance(&error);
    case 3: return unorm2_getNFKCInstance(&error);
    default: return unorm2_getNFKDInstance(&error);
  }
}

Units icu_normalized(const Units& text, int32_t form) {
  Units out(text.size() * 4 + 16);
  UErrorCode error = U_ZERO_ERROR;
  const int32_t n = unorm2_normalize(icu_form(form), reinterpret_cast<const UChar*>(text.data()),
                                     static_cast<int32_t>(text.size()),
                                     reinterpret_cast<UChar*>(out.data()),
                                     static_cast<int32_t>(out.size()), &error);
  out.resize(U_SUCCESS(error) ? static_cast<size_t>(n) : 0);
  return out;
}

enum Input { ascii, latin_c, latin_d, hangul, hangul_d, japanese, input_count };
const char* input_names[] = {"ascii", "latin_c", "latin_d", "hangul", "hangul_d", "japanese"};

const Units& input(Input which) {
  static const std::vector<Units> inputs = [] {
    std::vector<Units> all(input_count);
    all[ascii] = bench::sample_utf16(bench::Sample::ascii);
    all[latin_c] = bench::sample_utf16(bench::Sample::latin);
    all[latin_d] = icu_normalized(all[latin_c], 2);
    all[hangul] = bench::sample_utf16(bench::Sample::hangul);
    all[hangul_d] = icu_normalized(all[hangul], 2);
    all[japanese] = repeat_utf16(utf16_of(japanese_phrase));
    return all;
  }();
  return inputs[which];
}

// Room for any result, or (fitted) just for the result.
Units output_for(const Units& text, int32_t form, bool fitted) {
  return Units(fitted ? icu_normalized(text, form).size() : text.size() * 4 + 16);
}

void ours_normalize(benchmark::State& state, Input which, int32_t form, bool fitted) {
  const Units& text = input(which);
  Units out = output_for(text, form, fitted);
  int32_t count = 0;
  const unichar* stop = nullptr;
  for (auto _ : state) {
    const int32_t result = unictfrm_DataNormalize(out.data(), static_cast<int32_t>(out.size()),
                                                  text.data(), static_cast<int32_t>(text.size()),
                                                  &count, &stop, form);
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(out.data());
  }
  // Both sides must agree, or the comparison means nothing.
  if (Units(out.begin(), out.begin() + count) != icu_normalized(text, form))
    state.SkipWithError("result differs from ICU");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size() * 2));
}

void icu_normalize(benchmark::State& state, Input which, int32_t form, bool fitted) {
  const Units& text = input(which);
  Units out = output_for(text, form, fitted);
  const UNormalizer2* normalizer = icu_form(form);
  for (auto _ : state) {
    UErrorCode error = U_ZERO_ERROR;
    const int32_t n = unorm2_normalize(normalizer, reinterpret_cast<const UChar*>(text.data()),
                                       static_cast<int32_t>(text.size()),
                                       reinterpret_cast<UChar*>(out.data()),
                                       static_cast<int32_t>(out.size()), &error);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size() * 2));
}

void ours_is_form_c(benchmark::State& state, Input which) {
  Units text = input(which);
  text.push_back(0);
  for (auto _ : state) benchmark::DoNotOptimize(unictfrm_IsFormC(text.data()));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>((text.size() - 1) * 2));
}

void icu_is_form_c(benchmark::State& state, Input which) {
  const Units& text = input(which);
  const UNormalizer2* normalizer = icu_form(1);
  for (auto _ : state) {
    UErrorCode error = U_ZERO_ERROR;
    benchmark::DoNotOptimize(unorm2_isNormalized(normalizer,
                                                 reinterpret_cast<const UChar*>(text.data()),
                                                 static_cast<int32_t>(text.size()), &error));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size() * 2));
}

const char* form_families[] = {"/normalize_c/", "/normalize_d/", "/normalize_kc/",
                               "/normalize_kd/"};

// Every form into room for any result; form C also into an output just as long as the
// result, where the copied runs of the composing forms meet the end of the output.
void register_normalize(const std::string& family, const std::string& name, Input which,
                        int32_t form, bool fitted) {
  benchmark::RegisterBenchmark(("ours" + family + name).c_str(), ours_normalize, which, form,
                               fitted);
  benchmark::RegisterBenchmark(("icu" + family + name).c_str(), icu_normalize, which, form,
                               fitted);
}

const bool registered = [] {
  for (int i = 0; i < input_count; ++i) {
    const Input which = static_cast<Input>(i);
    const std::string name = input_names[i];
    for (int32_t form : {1, 2, 3, 4})
      register_normalize(form_families[form - 1], name, which, form, false);
    register_normalize("/normalize_c_fitted/", name, which, 1, true);
    benchmark::RegisterBenchmark(("ours/is_form_c/" + name).c_str(), ours_is_form_c, which);
    benchmark::RegisterBenchmark(("icu/is_form_c/" + name).c_str(), icu_is_form_c, which);
  }
  return true;
}();

}  // namespace
