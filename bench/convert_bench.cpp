// Character set conversion through handles beside ICU's converters and glibc iconv: the
// table-driven code pages 1252 and 1251 (whose letters stand for no unit of their own value),
// the built-in EBCDIC code page 1047 and ISO 8859-1 to and from UTF-16, and UTF-8 through a
// handle beside the raw UTF-8 functions it is built on and a memcpy of the same input bytes.
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <unicode/ucnv.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sample_text.h"
#include "talvekuni.h"

namespace {

// Times conversion from UTF-16 to a character set and back, giving each implementation the same
// text. input_for encodes the sample through the library's own handle, and the decoding runs all
// read those bytes, so ICU and iconv decode what the library wrote. Inputs, converters and output
// buffers are prepared before the timed loop, and throughput counts the bytes read. The macro at
// the end pairs an implementation prefix with both directions, so each prefix needs a _from_utf16
// and a _to_utf16 function of the same signature.
struct Charset {
  int32_t id;            // ours
  const char* icu_name;  // ICU
  const char* iconv_name;
};

constexpr Charset cp1252{1252, "windows-1252", "CP1252"};
constexpr Charset latin1{1, "ISO-8859-1", "ISO-8859-1"};
constexpr Charset cp1047{1047, "ibm-1047", "IBM1047"};
constexpr Charset cp1251{1251, "windows-1251", "CP1251"};
constexpr Charset utf8{-4, "UTF-8", "UTF-8"};

// Returns null when the character set cannot be opened. Otherwise the caller owns the handle and
// gives it back with uniconv_HandleFree.
uniconv_Handle* handle_for(int32_t id) {
  // The final 0 keeps a value the caller has already put in the environment.
  setenv("TALVEK", TVU_ROOT_DIR, 0);
  uniconv_Handle* handle = nullptr;
  if (uniconv_HandleGet(id, &handle) != UNIRC_OK) return nullptr;
  return handle;
}

// The sample as NUL-terminated UTF-16, and its encoding in the character set.
struct Input {
  // size() counts the terminator, so lengths and byte counts below use size() - 1.
  std::vector<unichar> utf16;
  // Holds no terminator in its size; the functions that need one take c_str().
  std::string encoded;
};

Input input_for(const Charset& charset, bench::Sample sample) {
  Input input;
  const std::vector<uint16_t> units = bench::sample_utf16(sample);
  input.utf16.assign(units.begin(), units.end());
  input.utf16.push_back(0);
  // This handle serves only to prepare the input; the timed functions open their own.
  uniconv_Handle* handle = handle_for(charset.id);
  // Four bytes per unit is ample: UTF-8 needs three at most. Three kana and the terminator get 16
  // bytes and use 10.
  input.encoded.resize(input.utf16.size() * 4);
  int32_t count = 0;
  // Without a handle count stays 0 and encoded ends up empty.
  if (handle != nullptr)
    uniconv_unistrToS(handle, input.encoded.data(), static_cast<int32_t>(input.encoded.size()),
                      input.utf16.data(), &count);
  // count includes the terminator, so "abc" reports 4 and keeps 3 bytes. The test for zero keeps
  // the subtraction from wrapping.
  input.encoded.resize(count > 0 ? static_cast<size_t>(count) - 1 : 0);
  uniconv_HandleFree(handle);
  return input;
}

void ours_from_utf16(benchmark::State& state, Charset charset, bench::Sample sample) {
  const Input input = input_for(charset, sample);
  uniconv_Handle* handle = handle_for(charset.id);
  if (handle == nullptr) return state.SkipWithError("no handle");
  std::string out(input.utf16.size() * 4, '\0');
  for (auto _ : state) {
    int32_t count = 0;
    // The source is passed without a length, so finding its terminator is part of the measured
    // work; ICU and iconv are told the length.
    const int32_t rc = uniconv_unistrToS(handle, out.data(), static_cast<int32_t>(out.size()),
                                         input.utf16.data(), &count);
    // Using the result and the buffer keeps the compiler from dropping the conversion.
    benchmark::DoNotOptimize(rc);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>((input.utf16.size() - 1) * 2));
  uniconv_HandleFree(handle);
}

void ours_to_utf16(benchmark::State& state, Charset charset, bench::Sample sample) {
  const Input input = input_for(charset, sample);
  uniconv_Handle* handle = handle_for(charset.id);
  if (handle == nullptr) return state.SkipWithError("no handle");
  // One unit per byte is enough for these character sets: a single-byte code gives one unit, and
  // four bytes of UTF-8 give two. The extra unit is for the terminator.
  std::vector<unichar> out(input.encoded.size() + 1);
  for (auto _ : state) {
    int32_t count = 0;
    const int32_t rc = uniconv_unistrFromS(handle, out.data(), static_cast<int32_t>(out.size()),
                                           input.encoded.c_str(), &count);
    benchmark::DoNotOptimize(rc);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(input.encoded.size()));
  uniconv_HandleFree(handle);
}

// The UTF-8 functions the UTF-8 converter is built on, called directly.
void raw_from_utf16(benchmark::State& state, Charset, bench::Sample sample) {
  // The unnamed Charset is ignored and UTF-8 always used; the parameter is there to fit the macro.
  // The input equals that of the UTF-8 handle runs, so the gap between the two shows what the
  // handle costs.
  const Input input = input_for(utf8, sample);
  std::string out(input.utf16.size() * 4, '\0');
  for (auto _ : state) {
    const unichar* stop = nullptr;
    const int32_t rc = uniutf8_unistrToUTF8(out.data(), static_cast<int32_t>(out.size()),
                                            input.utf16.data(), &stop);
    benchmark::DoNotOptimize(rc);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>((input.utf16.size() - 1) * 2));
}

void raw_to_utf16(benchmark::State& state, Charset, bench::Sample sample) {
  // As in raw_from_utf16, the character set passed in has no effect.
  const Input input = input_for(utf8, sample);
  std::vector<unichar> out(input.encoded.size() + 1);
  for (auto _ : state) {
    const char* stop = nullptr;
    const int32_t rc = uniutf8_unistrFromUTF8(out.data(), static_cast<int32_t>(out.size()),
                                              input.encoded.c_str(), &stop);
    benchmark::DoNotOptimize(rc);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(input.encoded.size()));
}

void icu_from_utf16(benchmark::State& state, Charset charset, bench::Sample sample) {
  const Input input = input_for(charset, sample);
  UErrorCode error = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(charset.icu_name, &error);
  if (U_FAILURE(error)) return state.SkipWithError("no ICU converter");
  std::string out(input.utf16.size() * 4, '\0');
  const auto* source = reinterpret_cast<const UChar*>(input.utf16.data());
  // Excludes the terminator, which ICU would otherwise convert as one more character.
  const auto length = static_cast<int32_t>(input.utf16.size() - 1);
  for (auto _ : state) {
    // ICU functions return at once when the code passed in already holds a failure, so a stale one
    // would turn the remaining passes into empty calls.
    error = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(converter, out.data(), static_cast<int32_t>(out.size()),
                                      source, length, &error);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(out.data());
  }
  // The 64-bit iteration count comes first, so the whole product is computed in 64 bits.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * length * 2);
  ucnv_close(converter);
}

void icu_to_utf16(benchmark::State& state, Charset charset, bench::Sample sample) {
  const Input input = input_for(charset, sample);
  UErrorCode error = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(charset.icu_name, &error);
  if (U_FAILURE(error)) return state.SkipWithError("no ICU converter");
  std::vector<UChar> out(input.encoded.size() + 1);
  for (auto _ : state) {
    // Cleared on each pass for the same reason as in icu_from_utf16.
    error = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(converter, out.data(), static_cast<int32_t>(out.size()),
                                    input.encoded.data(),
                                    static_cast<int32_t>(input.encoded.size()), &error);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(input.encoded.size()));
  ucnv_close(converter);
}

// A copy of the bytes each direction reads, for the UTF-8 cases.
void memcpy_from_utf16(benchmark::State& state, Charset charset, bench::Sample sample) {
  const Input input = input_for(charset, sample);
  // Leaves out the terminator, so the copy covers the same bytes that the converters are credited
  // with.
  const size_t bytes = (input.utf16.size() - 1) * sizeof(unichar);
  std::string out(bytes, '\0');
  for (auto _ : state) {
    std::memcpy(out.data(), input.utf16.data(), bytes);
    benchmark::DoNotOptimize(out.data());
    // Makes the compiler treat the copied bytes as read, so repeating the same copy into the same
    // buffer is not optimised away.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void memcpy_to_utf16(benchmark::State& state, Charset charset, bench::Sample sample) {
  const Input input = input_for(charset, sample);
  std::string out(input.encoded.size(), '\0');
  for (auto _ : state) {
    // Copies the encoded bytes as they are; no UTF-16 is produced in this direction.
    std::memcpy(out.data(), input.encoded.data(), input.encoded.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(input.encoded.size()));
}

// Shared by both directions. Sizes are in bytes, and the caller opens and closes cd.
void run_iconv(benchmark::State& state, iconv_t cd, const char* in, size_t in_size, char* out,
               size_t out_size) {
  for (auto _ : state) {
    // iconv advances the pointers and lowers the counts it is given, so each pass needs fresh
    // copies. The cast is there because iconv takes a non-const pointer, though it does not write
    // to the input.
    char* source = const_cast<char*>(in);
    char* target = out;
    size_t in_left = in_size, out_left = out_size;
    // A call without input puts the descriptor back in its initial state, so nothing carries over
    // from the pass before.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    benchmark::DoNotOptimize(iconv(cd, &source, &in_left, &target, &out_left));
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(in_size));
}

void iconv_from_utf16(benchmark::State& state, Charset charset, bench::Sample sample) {
  const Input input = input_for(charset, sample);
  // The target comes first, then the source. Naming the byte order means no byte order mark is
  // read or written, and it matches the units in memory on a little-endian machine.
  iconv_t cd = iconv_open(charset.iconv_name, "UTF-16LE");
  // iconv_open reports failure as -1, not as a null pointer.
  if (cd == reinterpret_cast<iconv_t>(-1)) return state.SkipWithError("no iconv converter");
  std::string out(input.utf16.size() * 4, '\0');
  run_iconv(state, cd, reinterpret_cast<const char*>(input.utf16.data()),
            (input.utf16.size() - 1) * 2, out.data(), out.size());
  iconv_close(cd);
}

void iconv_to_utf16(benchmark::State& state, Charset charset, bench::Sample sample) {
  const Input input = input_for(charset, sample);
  iconv_t cd = iconv_open("UTF-16LE", charset.iconv_name);
  if (cd == reinterpret_cast<iconv_t>(-1)) return state.SkipWithError("no iconv converter");
  // Four output bytes per input byte, while one input byte yields at most one unit, or two bytes,
  // in these character sets.
  std::string out((input.encoded.size() + 1) * 4, '\0');
  run_iconv(state, cd, input.encoded.data(), input.encoded.size(), out.data(), out.size());
  iconv_close(cd);
}

using bench::Sample;

// Defines both directions of one case. The arguments (ours, cp1252, cp1252, latin) give
// "ours/convert_cp1252_from_utf16/latin" and its _to_utf16 twin. The sample argument serves both
// as the enumerator and as the end of the name. The last line has no semicolon, since each use
// supplies it.
#define CONVERSION_BENCHMARKS(impl, name, charset, sample)                                   \
  BENCHMARK_CAPTURE(impl##_from_utf16, name##_from_utf16, charset, Sample::sample)          \
      ->Name(#impl "/convert_" #name "_from_utf16/" #sample);                               \
  BENCHMARK_CAPTURE(impl##_to_utf16, name##_to_utf16, charset, Sample::sample)              \
      ->Name(#impl "/convert_" #name "_to_utf16/" #sample)

CONVERSION_BENCHMARKS(ours, cp1252, cp1252, latin);
CONVERSION_BENCHMARKS(icu, cp1252, cp1252, latin);
CONVERSION_BENCHMARKS(iconv, cp1252, cp1252, latin);
// The same code page with a second text; set beside the latin rows, it shows how far speed depends
// on the text.
CONVERSION_BENCHMARKS(ours, cp1252, cp1252, ascii);
CONVERSION_BENCHMARKS(icu, cp1252, cp1252, ascii);
CONVERSION_BENCHMARKS(iconv, cp1252, cp1252, ascii);
CONVERSION_BENCHMARKS(ours, cp1251, cp1251, cyrillic);
CONVERSION_BENCHMARKS(icu, cp1251, cp1251, cyrillic);
CONVERSION_BENCHMARKS(iconv, cp1251, cp1251, cyrillic);
CONVERSION_BENCHMARKS(ours, cp1047, cp1047, latin);
CONVERSION_BENCHMARKS(icu, cp1047, cp1047, latin);
CONVERSION_BENCHMARKS(iconv, cp1047, cp1047, latin);
CONVERSION_BENCHMARKS(ours, cp1047, cp1047, ascii);
CONVERSION_BENCHMARKS(icu, cp1047, cp1047, ascii);
CONVERSION_BENCHMARKS(iconv, cp1047, cp1047, ascii);
CONVERSION_BENCHMARKS(ours, latin1, latin1, latin);
CONVERSION_BENCHMARKS(icu, latin1, latin1, latin);
CONVERSION_BENCHMARKS(iconv, latin1, latin1, latin);
// name and charset differ here: the rows are labelled utf8_handle but use the constant utf8. raw
// belongs only in such rows, because it converts UTF-8 whatever character set it is given.
CONVERSION_BENCHMARKS(ours, utf8_handle, utf8, japanese);
CONVERSION_BENCHMARKS(raw, utf8_handle, utf8, japanese);
CONVERSION_BENCHMARKS(icu, utf8_handle, utf8, japanese);
CONVERSION_BENCHMARKS(iconv, utf8_handle, utf8, japanese);
CONVERSION_BENCHMARKS(memcpy, utf8_handle, utf8, japanese);
CONVERSION_BENCHMARKS(ours, utf8_handle, utf8, latin);
CONVERSION_BENCHMARKS(raw, utf8_handle, utf8, latin);
CONVERSION_BENCHMARKS(icu, utf8_handle, utf8, latin);
CONVERSION_BENCHMARKS(iconv, utf8_handle, utf8, latin);
CONVERSION_BENCHMARKS(memcpy, utf8_handle, utf8, latin);

}  // namespace
