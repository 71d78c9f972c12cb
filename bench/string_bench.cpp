// Scans of UTF-16 strings (length, first and last place of a unit, comparison of equal
// strings, copy) beside ICU's string functions and a memcpy of the same bytes, on about 1 MB
// of text whose scans run to its end.
#include <benchmark/benchmark.h>
#include <unicode/ustring.h>

#include <cstring>
#include <vector>

#include "sample_text.h"
#include "talvekuni.h"

namespace {

// The Latin sample as terminated UTF-16, the unit searched for absent from it.
struct Strings {
  // Holds the terminating zero too, so its size is one more than the number of text units.
  std::vector<unichar> text;
  // Equal content in a buffer of its own: the two pointers differ, and no early mismatch can end a
  // comparison.
  std::vector<unichar> same;
  std::vector<unichar> target;
};

// Must not be zero, since a search for zero would match the terminator.
constexpr unichar absent = 0x2603;

// Built on the first call and shared read-only by the benchmarks after that. Each one calls it
// ahead of its timed loop, so building the text is not measured.
const Strings& strings() {
  static const Strings s = [] {
    Strings made;
    for (uint16_t u : bench::sample_utf16(bench::Sample::latin)) made.text.push_back(u);
    made.text.push_back(0);
    // Copied after the terminator is added, so both strings are terminated.
    made.same = made.text;
    made.target.resize(made.text.size());
    return made;
  }();
  return s;
}

// Views the same units as ICU's type without a copy, which relies on both types being 16 bits
// wide.
const UChar* icu(const std::vector<unichar>& v) { return reinterpret_cast<const UChar*>(v.data()); }

// Call it after the timed loop, when the iteration count is final. The terminator is left out:
// "abc" is stored as 4 units and counts as 3 * 2 = 6 bytes.
void count(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>((strings().text.size() - 1) * sizeof(unichar)));
}

enum class Scan { length, find, find_last, compare, copy };

void ours(benchmark::State& state, Scan scan) {
  const Strings& s = strings();
  // Sized with the terminator, because the string copy writes it as well.
  std::vector<unichar> target(s.text.size());
  for (auto _ : state) {
    // Choosing the scan inside the loop costs one branch an iteration, the same here and in
    // icu_scan, and tiny beside a pass over the text.
    switch (scan) {
      case Scan::length: benchmark::DoNotOptimize(unistrlen(s.text.data())); break;
      case Scan::find: benchmark::DoNotOptimize(unistrchr(s.text.data(), absent)); break;
      case Scan::find_last: benchmark::DoNotOptimize(unistrrchr(s.text.data(), absent)); break;
      case Scan::compare: benchmark::DoNotOptimize(unistrcmp(s.text.data(), s.same.data())); break;
      case Scan::copy: benchmark::DoNotOptimize(unistrcpy(target.data(), s.text.data())); break;
    }
    // Makes the compiler assume memory was read and changed, so it can neither drop the copy's
    // writes nor reuse an earlier scan's result.
    benchmark::ClobberMemory();
  }
  count(state);
}

void icu_scan(benchmark::State& state, Scan scan) {
  const Strings& s = strings();
  std::vector<unichar> target(s.text.size());
  auto* to = reinterpret_cast<UChar*>(target.data());
  for (auto _ : state) {
    switch (scan) {
      case Scan::length: benchmark::DoNotOptimize(u_strlen(icu(s.text))); break;
      case Scan::find: benchmark::DoNotOptimize(u_strchr(icu(s.text), absent)); break;
      case Scan::find_last: benchmark::DoNotOptimize(u_strrchr(icu(s.text), absent)); break;
      case Scan::compare: benchmark::DoNotOptimize(u_strcmp(icu(s.text), icu(s.same))); break;
      case Scan::copy: benchmark::DoNotOptimize(u_strcpy(to, icu(s.text))); break;
    }
    benchmark::ClobberMemory();
  }
  count(state);
}

// Ignores the scan kind; the parameter is there so that it registers with the same arguments as
// the others. Each scan thus gets a memcpy baseline under its own name.
void memcpy_scan(benchmark::State& state, Scan) {
  const Strings& s = strings();
  std::vector<unichar> target(s.text.size());
  for (auto _ : state) {
    std::memcpy(target.data(), s.text.data(), (s.text.size() - 1) * sizeof(unichar));
    benchmark::ClobberMemory();
  }
  count(state);
}

// Returns a value only so that the initializer of a namespace-scope constant can call it.
int register_all() {
  const struct {
    Scan scan;
    const char* name;
  } scans[] = {{Scan::length, "length"},     {Scan::find, "find"},
               {Scan::find_last, "find_last"}, {Scan::compare, "compare"},
               {Scan::copy, "copy"}};
  for (const auto& s : scans) {
    // For Scan::find this gives "string_find/latin", registered as "ours/string_find/latin" and
    // likewise under "icu/" and "memcpy/".
    const std::string c = std::string("string_") + s.name + "/latin";
    benchmark::RegisterBenchmark(("ours/" + c).c_str(), ours, s.scan);
    benchmark::RegisterBenchmark(("icu/" + c).c_str(), icu_scan, s.scan);
    benchmark::RegisterBenchmark(("memcpy/" + c).c_str(), memcpy_scan, s.scan);
  }
  return 0;
}

// Initializing this constant performs the registration at program start-up, so no other code has
// to call it.
const int registered = register_all();

}  // namespace
