// RCSU and compact compression beside ICU's SCSU and BOCU-1 converters, which do the same job
// (UTF-16 to compact bytes and back), on about 1 MB of each sample text. Throughput is
// counted in bytes of UTF-16 input (compressing) or output (expanding) for every
// implementation; the counter "ratio" is the compressed size over the UTF-16 size, and
// "compressed_bytes" the size itself. The formats fix the bytes: sizes are reported, not
// tuned.
#include <benchmark/benchmark.h>
#include <unicode/ucnv.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "sample_text.h"
#include "talvekuni.h"

namespace {

constexpr bench::Sample samples[] = {bench::Sample::latin,  bench::Sample::cyrillic,
                                     bench::Sample::greek,  bench::Sample::japanese,
                                     bench::Sample::arabic, bench::Sample::mixed};

std::vector<unichar> units_of(bench::Sample kind) {
  const std::vector<uint16_t> units = bench::sample_utf16(kind);
  return std::vector<unichar>(units.begin(), units.end());
}

void count(benchmark::State& state, size_t units, size_t compressed_bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(2 * units));
  state.counters["compressed_bytes"] = static_cast<double>(compressed_bytes);
  state.counters["ratio"] = static_cast<double>(compressed_bytes) / static_cast<double>(2 * units);
}

// One format: how to compress the text into bytes (or units) and expand it back.
struct Format {
  virtual ~Format() = default;
  // Compresses `in` into `out`, returning the compressed size in bytes, or -1.
  virtual int64_t compress(const std::vector<unichar>& in, std::vector<uint8_t>& out) = 0;
  // Expands `size` bytes of `in` into `out`, returning the units, or -1.
  virtual int64_t expand(const std::vector<uint8_t>& in, int64_t size,
                         std::vector<unichar>& out) = 0;
};

struct Rcsu : Format {
  int64_t compress(const std::vector<unichar>& in, std::vector<uint8_t>& out) override {
    out.resize(4 * in.size() + 8);
    const unichar* stop = nullptr;
    return unircsu_dataCompress(out.data(), static_cast<int32_t>(out.size()), in.data(),
                                static_cast<int32_t>(in.size()), &stop);
  }
  int64_t expand(const std::vector<uint8_t>& in, int64_t size, std::vector<unichar>& out) override {
    const uint8_t* stop = nullptr;
    return unircsu_dataExpand(out.data(), static_cast<int32_t>(out.size()), in.data(),
                              static_cast<int32_t>(size), &stop);
  }
};

// Compact compression works on terminated strings: the text is given with its terminator,
// and its size counts the units of the compressed string without it.
struct Compact : Format {
  std::vector<unichar> terminated;
  std::vector<unichar> compressed;
  int64_t compress(const std::vector<unichar>& in, std::vector<uint8_t>& out) override {
    if (terminated.empty()) {
      terminated = in;
      terminated.push_back(0);
      compressed.resize(terminated.size());
    }
    const unichar* stop = nullptr;
    const int32_t n = unicmprs_strCompress(
        compressed.data(), static_cast<int32_t>(compressed.size()), terminated.data(), &stop);
    out.resize(1);  // the units stay in `compressed`
    return n < 0 ? -1 : 2 * static_cast<int64_t>(n - 1);
  }
  int64_t expand(const std::vector<uint8_t>&, int64_t, std::vector<unichar>& out) override {
    const unichar* stop = nullptr;
    const int32_t n =
        unicmprs_strExpand(out.data(), static_cast<int32_t>(out.size()), compressed.data(), &stop);
    return n < 0 ? -1 : n - 1;
  }
};

// An ICU converter that compresses Unicode: "SCSU" or "BOCU-1".
struct Icu : Format {
  UConverter* converter = nullptr;
  explicit Icu(const char* name) {
    UErrorCode error = U_ZERO_ERROR;
    converter = ucnv_open(name, &error);
    if (U_FAILURE(error)) converter = nullptr;
  }
  ~Icu() override { ucnv_close(converter); }
  int64_t compress(const std::vector<unichar>& in, std::vector<uint8_t>& out) override {
    if (converter == nullptr) return -1;
    out.resize(4 * in.size() + 8);
    UErrorCode error = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(
        converter, reinterpret_cast<char*>(out.data()), static_cast<int32_t>(out.size()),
        reinterpret_cast<const UChar*>(in.data()), static_cast<int32_t>(in.size()), &error);
    return U_FAILURE(error) ? -1 : n;
  }
  int64_t expand(const std::vector<uint8_t>& in, int64_t size, std::vector<unichar>& out) override {
    if (converter == nullptr) return -1;
    UErrorCode error = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(
        converter, reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
        reinterpret_cast<const char*>(in.data()), static_cast<int32_t>(size), &error);
    return U_FAILURE(error) && error != U_STRING_NOT_TERMINATED_WARNING ? -1 : n;
  }
};

std::unique_ptr<Format> make_format(const std::string& impl) {
  if (impl == "ours_rcsu") return std::make_unique<Rcsu>();
  if (impl == "ours_compact") return std::make_unique<Compact>();
  return std::make_unique<Icu>(impl == "icu_scsu" ? "SCSU" : "BOCU-1");
}

void run_compress(benchmark::State& state, const std::string& impl, bench::Sample kind) {
  const std::vector<unichar> text = units_of(kind);
  const std::unique_ptr<Format> f = make_format(impl);
  std::vector<uint8_t> out;
  int64_t size = 0;
  for (auto _ : state) {
    size = f->compress(text, out);
    benchmark::DoNotOptimize(out.data());
  }
  if (size < 0) return state.SkipWithError("compression failed");
  count(state, text.size(), static_cast<size_t>(size));
}

void run_expand(benchmark::State& state, const std::string& impl, bench::Sample kind) {
  const std::vector<unichar> text = units_of(kind);
  const std::unique_ptr<Format> f = make_format(impl);
  std::vector<uint8_t> compressed;
  const int64_t size = f->compress(text, compressed);
  std::vector<unichar> out(text.size() + 1);
  int64_t units = 0;
  for (auto _ : state) {
    units = f->expand(compressed, size, out);
    benchmark::DoNotOptimize(out.data());
  }
  const bool same = units == static_cast<int64_t>(text.size()) &&
                    std::equal(text.begin(), text.end(), out.begin());
  if (size < 0 || !same) return state.SkipWithError("round trip failed");
  count(state, text.size(), static_cast<size_t>(size));
}

// Names "<impl>/compress/<text>" and "<impl>/expand/<text>"; both our formats are set beside
// the same ICU runs.
const bool registered = [] {
  for (bench::Sample kind : samples) {
    const std::string text = bench::sample_name(kind);
    for (const std::string impl : {"ours_rcsu", "ours_compact", "icu_scsu", "icu_bocu1"}) {
      benchmark::RegisterBenchmark((impl + "/compress/" + text).c_str(), run_compress, impl, kind);
      benchmark::RegisterBenchmark((impl + "/expand/" + text).c_str(), run_expand, impl, kind);
    }
  }
  return true;
}();

}  // namespace
