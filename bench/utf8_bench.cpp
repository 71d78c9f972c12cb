// UTF-8 decoding (to UTF-16) and encoding (from UTF-16): ours beside ICU, glibc iconv and a
// memcpy of the same input bytes, on about 1 MB of each sample text. Throughput is counted in
// bytes of UTF-8 for every implementation, so the ratios compare like with like (for memcpy,
// the time to copy the input against the time to convert it); input_MB gives the rate in
// input bytes. Our functions take terminated strings, so "icu" is given them the same way
// (length -1); "icu_with_length" shows ICU told the length in advance.
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <unicode/ustring.h>

#include <cstring>
#include <string>
#include <vector>

#include "sample_text.h"
#include "talvekuni.h"

namespace {

constexpr bench::Sample samples[] = {bench::Sample::ascii, bench::Sample::latin,
                                     bench::Sample::japanese, bench::Sample::emoji};

struct Texts {
  std::string utf8;
  std::vector<unichar> utf16;  // terminated
};

Texts texts_of(bench::Sample kind) {
  Texts t{bench::sample_utf8(kind), {}};
  for (uint16_t u : bench::sample_utf16(kind)) t.utf16.push_back(u);
  t.utf16.push_back(0);
  return t;
}

// The input of a direction, in bytes: UTF-8 when decoding, UTF-16 when encoding.
size_t input_bytes(const Texts& t, bool decode) {
  return decode ? t.utf8.size() : (t.utf16.size() - 1) * sizeof(unichar);
}

void count_bytes(benchmark::State& state, const Texts& t, bool decode) {
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(t.utf8.size()));
  state.counters["input_MB"] =
      benchmark::Counter(static_cast<double>(input_bytes(t, decode)) / 1e6,
                         benchmark::Counter::kIsIterationInvariantRate);
}

void fail_if(benchmark::State& state, bool failed, const char* what) {
  if (failed) state.SkipWithError(what);
}

// --- decoding: UTF-8 to UTF-16 ---

void ours_decode(benchmark::State& state, bench::Sample kind) {
  const Texts t = texts_of(kind);
  std::vector<unichar> out(t.utf8.size() + 1);
  const auto size = static_cast<int32_t>(out.size());
  int32_t written = 0;
  for (auto _ : state) {
    const char* stop = nullptr;
    written = uniutf8_unistrFromUTF8(out.data(), size, t.utf8.c_str(), &stop);
    benchmark::DoNotOptimize(out.data());
  }
  fail_if(state, written != static_cast<int32_t>(t.utf16.size() - 1), "wrong length");
  count_bytes(state, t, true);
}

// ICU on the same terminated input (length -1), and with the length given.
void icu_decode(benchmark::State& state, bench::Sample kind, bool with_length) {
  const Texts t = texts_of(kind);
  std::vector<UChar> out(t.utf8.size() + 1);
  const auto length = with_length ? static_cast<int32_t>(t.utf8.size()) : -1;
  int32_t written = 0;
  UErrorCode status = U_ZERO_ERROR;
  for (auto _ : state) {
    status = U_ZERO_ERROR;
    u_strFromUTF8(out.data(), static_cast<int32_t>(out.size()), &written, t.utf8.c_str(), length,
                  &status);
    benchmark::DoNotOptimize(out.data());
  }
  fail_if(state, U_FAILURE(status) || written != static_cast<int32_t>(t.utf16.size() - 1),
          "ICU failed");
  count_bytes(state, t, true);
}

// glibc iconv between UTF-8 and UTF-16LE, `from` to `to`.
void iconv_run(benchmark::State& state, const char* to, const char* from, const Texts& t,
               bool decode) {
  const void* in = decode ? static_cast<const void*>(t.utf8.data()) : t.utf16.data();
  const size_t in_bytes = input_bytes(t, decode);
  const size_t out_bytes = decode ? t.utf16.size() * 2 : t.utf8.size() + 16;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    state.SkipWithError("iconv_open failed");
    return;
  }
  std::vector<char> out(out_bytes);
  bool failed = false;
  for (auto _ : state) {
    char* src = static_cast<char*>(const_cast<void*>(in));
    size_t src_left = in_bytes;
    char* dst = out.data();
    size_t dst_left = out.size();
    failed |= iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1);
    benchmark::DoNotOptimize(out.data());
  }
  iconv_close(cd);
  fail_if(state, failed, "iconv failed");
  count_bytes(state, t, decode);
}

void iconv_decode(benchmark::State& state, bench::Sample kind) {
  const Texts t = texts_of(kind);
  iconv_run(state, "UTF-16LE", "UTF-8", t, true);
}

// A copy of the bytes the conversion of that direction reads.
void memcpy_input(benchmark::State& state, bench::Sample kind, bool decode) {
  const Texts t = texts_of(kind);
  const size_t bytes = input_bytes(t, decode);
  const void* in = decode ? static_cast<const void*>(t.utf8.data()) : t.utf16.data();
  std::vector<char> out(bytes);
  for (auto _ : state) {
    std::memcpy(out.data(), in, bytes);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  count_bytes(state, t, decode);
}

// --- encoding: UTF-16 to UTF-8 ---

void ours_encode(benchmark::State& state, bench::Sample kind) {
  const Texts t = texts_of(kind);
  std::vector<char> out(t.utf8.size() + 1);
  const auto size = static_cast<int32_t>(out.size());
  int32_t written = 0;
  for (auto _ : state) {
    const unichar* stop = nullptr;
    written = uniutf8_unistrToUTF8(out.data(), size, t.utf16.data(), &stop);
    benchmark::DoNotOptimize(out.data());
  }
  fail_if(state, written != static_cast<int32_t>(t.utf8.size()), "wrong length");
  count_bytes(state, t, false);
}

void icu_encode(benchmark::State& state, bench::Sample kind, bool with_length) {
  const Texts t = texts_of(kind);
  std::vector<char> out(t.utf8.size() + 1);
  const std::vector<UChar> in(t.utf16.begin(), t.utf16.end());
  const auto length = with_length ? static_cast<int32_t>(in.size() - 1) : -1;
  int32_t written = 0;
  UErrorCode status = U_ZERO_ERROR;
  for (auto _ : state) {
    status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &written, in.data(), length,
                &status);
    benchmark::DoNotOptimize(out.data());
  }
  fail_if(state, U_FAILURE(status) || written != static_cast<int32_t>(t.utf8.size()),
          "ICU failed");
  count_bytes(state, t, false);
}

void iconv_encode(benchmark::State& state, bench::Sample kind) {
  const Texts t = texts_of(kind);
  iconv_run(state, "UTF-8", "UTF-16LE", t, false);
}

int register_all() {
  for (bench::Sample kind : samples) {
    const std::string name = bench::sample_name(kind);
    for (const char* direction : {"utf8_decode/", "utf8_encode/"}) {
      const bool decode = direction[5] == 'd';
      const std::string c = direction + name;
      benchmark::RegisterBenchmark(("ours/" + c).c_str(), decode ? ours_decode : ours_encode,
                                   kind);
      benchmark::RegisterBenchmark(("icu/" + c).c_str(), decode ? icu_decode : icu_encode, kind,
                                   false);
      benchmark::RegisterBenchmark(("icu_with_length/" + c).c_str(),
                                   decode ? icu_decode : icu_encode, kind, true);
      benchmark::RegisterBenchmark(("iconv/" + c).c_str(), decode ? iconv_decode : iconv_encode,
                                   kind);
      benchmark::RegisterBenchmark(("memcpy/" + c).c_str(), memcpy_input, kind, decode);
    }
  }
  return 0;
}

const int registered = register_all();

}  // namespace
