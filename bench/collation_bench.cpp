// String comparison and sort keys under the default collation, beside ICU's root collator at
// tertiary strength with variable characters shifted (ignorable, as in the default
// collation): random pairs of a 100 000-word mixed list, neighbours in sorted order, pairs
// that differ only by an accent or by case, sort keys, and sorting the list by comparison and
// by keys. Throughput counts the UTF-16 bytes of the strings compared or keyed.
#include <benchmark/benchmark.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "support/mixed_words.h"
#include "talvekuni.h"

namespace {

// Times the library's collation against ICU over shared data. The words, their sorted order, the
// pairs and both collators are built on first use as function-local statics and kept for the whole
// process. The neighbour pairs come from the sorted order, so asking for one kind of pairs builds
// the list, sorts it and fills all three kinds at once. The compare runs walk one kind of pairs,
// while the key and sort runs walk the whole list. Registration happens during static
// initialisation, and data is built only when a benchmark runs.
constexpr size_t word_count = 100000;
// Pairs of each kind. A pair takes two entries of a WordList, so the filling loops in pairs() run
// until a list holds 8192 words.
constexpr size_t pair_count = 4096;

// Every word terminated, one after the other.
struct WordList {
  std::vector<unichar> units;
  // Offsets rather than pointers, because units may move as it grows; a pointer from operator[]
  // holds only until the next add. The words "ab" and "c" give the units a b 0 c 0 and the starts
  // 0 and 3.
  std::vector<size_t> starts;
  size_t size() const { return starts.size(); }
  const unichar* operator[](size_t i) const { return units.data() + starts[i]; }

  // The start is taken before the units are appended. Exactly one terminator is added per word,
  // which total_bytes relies on.
  void add(const mixed_words::Word& word) {
    starts.push_back(units.size());
    units.insert(units.end(), word.begin(), word.end());
    units.push_back(0);
  }
};

// The time per compared pair or per key, beside the throughput.
void time_per_item(benchmark::State& state, const char* name, size_t items_per_iteration) {
  // kIsRate divides the item count by the elapsed time and kInvert turns the result over, giving
  // seconds per item. Ten iterations of 4096 pairs in 4.096 ms are 40960 items, so the value is
  // 1e-7, which is 100 ns.
  state.counters[name] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(items_per_iteration),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Opened on the first call only. The timed functions fetch the handle before their loops, so
// opening it is not measured.
const unisort_Handle* default_collation() {
  static unisort_Handle* handle = [] {
    unisort_Handle* h = nullptr;
    unisort_HandleGetById(0, nullptr, nullptr, nullptr, &h);
    return h;
  }();
  return handle;
}

UCollator* icu_collator() {
  static UCollator* collator = [] {
    UErrorCode error = U_ZERO_ERROR;
    UCollator* c = ucol_open("", &error);
    ucol_setStrength(c, UCOL_TERTIARY);
    // Shifted characters carry no weight up to the tertiary level; a quaternary strength would
    // bring them back as a last tie-break.
    ucol_setAttribute(c, UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, &error);
    return c;
  }();
  return collator;
}

// Both types are 16-bit UTF-16 units, so ICU reads the very same memory and no conversion enters
// its timings.
const UChar* icu(const unichar* s) { return reinterpret_cast<const UChar*>(s); }

const WordList& words() {
  static const WordList list = [] {
    WordList l;
    for (const mixed_words::Word& w : mixed_words::generate(word_count)) l.add(w);
    return l;
  }();
  return list;
}

// The word indexes in the order of the default collation.
const std::vector<size_t>& sorted_order() {
  // Indexes are sorted, not words, so the list stays as built and order[k] is the word of rank k.
  // std::sort is not stable, so words that compare equal may stand in either order.
  static const std::vector<size_t> order = [] {
    std::vector<size_t> o(words().size());
    std::iota(o.begin(), o.end(), size_t{0});
    std::sort(o.begin(), o.end(), [](size_t a, size_t b) {
      return unisort_StringCompare(default_collation(), words()[a], words()[b]) < 0;
    });
    return o;
  }();
  return order;
}

// Pairs of strings, each pair held as two words of one list.
struct Pairs {
  WordList list;  // first, second, first, second, ...
  // UTF-16 bytes without terminators: the pair "ab" and "abc" adds 2 * (2 + 3) = 10.
  size_t bytes = 0;
  void add(const mixed_words::Word& a, const mixed_words::Word& b) {
    list.add(a);
    list.add(b);
    bytes += 2 * (a.size() + b.size());
  }
};

// Copies a word back out of the list. Its length comes from the terminator, not from starts, so a
// word must not contain a zero unit.
mixed_words::Word word_at(size_t i) {
  const unichar* w = words()[i];
  return mixed_words::Word(w, w + std::char_traits<char16_t>::length(
                                      reinterpret_cast<const char16_t*>(w)));
}

// pair_kind_count must stay last: it sizes the vector in pairs() and bounds the loop in
// register_all.
enum PairKind { random_pairs, neighbours, accent_or_case, pair_kind_count };
// Indexed by PairKind, so the order must follow the enum.
const char* pair_names[] = {"random_pairs", "neighbours", "accent_or_case"};

// A Latin word changed in one letter: its case, or an accent on a plain vowel.
bool accent_or_case_variant(const mixed_words::Word& word, size_t which,
                            mixed_words::Word& variant) {
  // The tables run in parallel: the vowel at position v in plain has its acute form at position v
  // in acute, as 'e' and 0xE9 at position 1.
  static const unichar plain[] = {'a', 'e', 'i', 'o', 'u', 'A', 'E', 'I', 'O', 'U'};
  static const unichar acute[] = {0xE1, 0xE9, 0xED, 0xF3, 0xFA, 0xC1, 0xC9, 0xCD, 0xD3, 0xDA};
  // One unit of 0x250 or above rejects the whole word, before variant is touched.
  for (unichar u : word)
    if (u >= 0x250) return false;
  variant = word;
  // Walking from the end changes the last letter that allows it, which leaves a long common prefix
  // to compare. For "table", an even which gives "tablé" and an odd one "tablE". An empty word
  // falls through to false.
  for (size_t k = word.size(); k-- > 0;) {
    unichar& u = variant[k];
    if (which % 2 == 0) {
      for (size_t v = 0; v < std::size(plain); ++v)
        if (u == plain[v]) {
          u = acute[v];
          return true;
        }
    } else if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')) {
      // Upper and lower case of an ASCII letter differ only in this bit, as 'a' 0x61 and 'A' 0x41;
      // the range test above keeps other characters out.
      u ^= 0x20;
      return true;
    }
  }
  return false;
}

const Pairs& pairs(PairKind kind) {
  static const std::vector<Pairs> all = [] {
    std::vector<Pairs> p(pair_kind_count);
    // The fixed seed makes each run of one build draw the same pairs, so its timings can be
    // compared.
    std::mt19937 engine(99);
    while (p[random_pairs].list.size() < 2 * pair_count)
      p[random_pairs].add(word_at(engine() % words().size()), word_at(engine() % words().size()));
    const std::vector<size_t>& order = sorted_order();
    while (p[neighbours].list.size() < 2 * pair_count) {
      // The modulus leaves out the last rank so that at + 1 stays in range: with 100000 words, at
      // is 99998 at most. The list needs at least two words.
      const size_t at = engine() % (order.size() - 1);
      p[neighbours].add(word_at(order[at]), word_at(order[at + 1]));
    }
    mixed_words::Word variant;
    // i picks the word, wrapping at the end of the list, and its parity also picks accent or case.
    // The loop ends only if the list yields variants, since rejected words add nothing.
    for (size_t i = 0; p[accent_or_case].list.size() < 2 * pair_count; ++i) {
      const mixed_words::Word word = word_at(i % words().size());
      if (accent_or_case_variant(word, i, variant)) p[accent_or_case].add(word, variant);
    }
    return p;
  }();
  return all[kind];
}

// The accent and case pairs must differ for both sides, or the comparison means nothing.
bool variants_differ_for_both() {
  const Pairs& p = pairs(accent_or_case);
  for (size_t i = 0; i < p.list.size(); i += 2) {
    // Only a zero result matters. The signs are not compared, as the two sides may order a variant
    // differently.
    const int32_t ours = unisort_StringCompare(default_collation(), p.list[i], p.list[i + 1]);
    const int32_t theirs = ucol_strcoll(icu_collator(), icu(p.list[i]), -1, icu(p.list[i + 1]), -1);
    if (ours == 0 || theirs == 0) return false;
  }
  return true;
}

void ours_compare(benchmark::State& state, PairKind kind) {
  const Pairs& p = pairs(kind);
  const unisort_Handle* handle = default_collation();
  // The check covers ICU as well, so icu_compare does not repeat it. After SkipWithError the loop
  // over state makes no pass.
  if (kind == accent_or_case && !variants_differ_for_both())
    state.SkipWithError("a variant pair compares equal");
  // One iteration compares the whole list of pairs, hence the scaling by p.bytes and by the number
  // of pairs below.
  for (auto _ : state)
    for (size_t i = 0; i < p.list.size(); i += 2)
      benchmark::DoNotOptimize(unisort_StringCompare(handle, p.list[i], p.list[i + 1]));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(p.bytes));
  time_per_item(state, "ns_per_pair", p.list.size() / 2);
}

void icu_compare(benchmark::State& state, PairKind kind) {
  const Pairs& p = pairs(kind);
  // The length -1 in the calls below makes ICU find the end of each string by its terminator, as
  // the library must with its bare pointers.
  UCollator* collator = icu_collator();
  for (auto _ : state)
    for (size_t i = 0; i < p.list.size(); i += 2)
      benchmark::DoNotOptimize(
          ucol_strcoll(collator, icu(p.list[i]), -1, icu(p.list[i + 1]), -1));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(p.bytes));
  time_per_item(state, "ns_per_pair", p.list.size() / 2);
}

// Leaves out one terminator per word: "ab" and "c" hold 5 units, so 2 * (5 - 2) = 6 bytes.
size_t total_bytes() { return 2 * (words().units.size() - words().size()); }

void ours_sort_keys(benchmark::State& state) {
  const WordList& w = words();
  const unisort_Handle* handle = default_collation();
  // Each key overwrites the one before, so this measures making keys and not storing them. The
  // capacity is repeated in the call and must change with the buffer.
  std::vector<uint32_t> key(1024);
  for (auto _ : state) {
    for (size_t i = 0; i < w.size(); ++i) {
      int32_t length = 0;
      unisort_SortkeyConstruct(handle, w[i], key.data(), 1024, &length);
      benchmark::DoNotOptimize(key.data());
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(total_bytes()));
  time_per_item(state, "ns_per_key", w.size());
}

void icu_sort_keys(benchmark::State& state) {
  const WordList& w = words();
  UCollator* collator = icu_collator();
  // The same room in bytes as the 1024 32-bit units of ours_sort_keys.
  std::vector<uint8_t> key(4096);
  for (auto _ : state) {
    for (size_t i = 0; i < w.size(); ++i) {
      benchmark::DoNotOptimize(ucol_getSortKey(collator, icu(w[i]), -1, key.data(), 4096));
      benchmark::DoNotOptimize(key.data());
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(total_bytes()));
  time_per_item(state, "ns_per_key", w.size());
}

template <class Less>
void sort_words(benchmark::State& state, Less less) {
  std::vector<size_t> order(words().size());
  for (auto _ : state) {
    // Starts each pass from list order; without it, later passes would sort an already sorted
    // list.
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), less);
    benchmark::DoNotOptimize(order.data());
  }
  // Counts the list once per sort, however many comparisons the sort makes.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(total_bytes()));
}

void ours_sort_by_compare(benchmark::State& state) {
  const unisort_Handle* handle = default_collation();
  const WordList& w = words();
  // The test for below zero gives the strict order std::sort requires: equal words must yield
  // false both ways.
  sort_words(state, [&](size_t a, size_t b) {
    return unisort_StringCompare(handle, w[a], w[b]) < 0;
  });
}

void icu_sort_by_compare(benchmark::State& state) {
  UCollator* collator = icu_collator();
  const WordList& w = words();
  sort_words(state, [&](size_t a, size_t b) {
    return ucol_strcoll(collator, icu(w[a]), -1, icu(w[b]), -1) == UCOL_LESS;
  });
}

// Sorting by keys: every key made, then the keys sorted.
void ours_sort_by_keys(benchmark::State& state) {
  const unisort_Handle* handle = default_collation();
  const WordList& w = words();
  std::vector<uint32_t> keys;
  // One entry more than there are words, so that key i always spans starts[i] to starts[i + 1],
  // the last key included.
  std::vector<size_t> starts(w.size() + 1);
  std::vector<size_t> order(w.size());
  for (auto _ : state) {
    // clear keeps the capacity, so later passes mostly reuse the memory of the first.
    keys.clear();
    for (size_t i = 0; i < w.size(); ++i) {
      starts[i] = keys.size();
      // Makes room for the largest key, then trims to the real length: a 20-unit key at offset 300
      // takes the size to 1324 and back to 320. Growing may move the buffer, so the write address
      // is formed afterwards.
      keys.resize(keys.size() + 1024);
      int32_t length = 0;
      unisort_SortkeyConstruct(handle, w[i], keys.data() + starts[i], 1024, &length);
      keys.resize(starts[i] + static_cast<size_t>(length));
    }
    starts[w.size()] = keys.size();
    std::iota(order.begin(), order.end(), size_t{0});
    // Keys stay in word order and only the indexes move, so neighbouring starts still give a key's
    // length.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return unisort_SortkeyCompare(handle, keys.data() + starts[a],
                                    static_cast<int32_t>(starts[a + 1] - starts[a]),
                                    keys.data() + starts[b],
                                    static_cast<int32_t>(starts[b + 1] - starts[b])) < 0;
    });
    benchmark::DoNotOptimize(order.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(total_bytes()));
}

void icu_sort_by_keys(benchmark::State& state) {
  UCollator* collator = icu_collator();
  const WordList& w = words();
  std::vector<uint8_t> keys;
  std::vector<size_t> starts(w.size());
  std::vector<size_t> order(w.size());
  for (auto _ : state) {
    keys.clear();
    for (size_t i = 0; i < w.size(); ++i) {
      starts[i] = keys.size();
      keys.resize(keys.size() + 4096);
      const int32_t length =
          ucol_getSortKey(collator, icu(w[i]), -1, keys.data() + starts[i], 4096);
      keys.resize(starts[i] + static_cast<size_t>(length));  // the key ends with its 0 byte
    }
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      // ICU sort keys hold no zero byte before the last and are made for bytewise unsigned
      // comparison, which is how strcmp orders them; no lengths are needed.
      return std::strcmp(reinterpret_cast<const char*>(keys.data() + starts[a]),
                         reinterpret_cast<const char*>(keys.data() + starts[b])) < 0;
    });
    benchmark::DoNotOptimize(order.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(total_bytes()));
}

void register_all() {
  // The kind goes to the run as an extra argument, and equal name tails put the two sides next to
  // each other.
  for (int kind = 0; kind < pair_kind_count; ++kind) {
    const std::string name = std::string("/compare_") + pair_names[kind];
    benchmark::RegisterBenchmark(("ours" + name).c_str(), ours_compare, PairKind(kind));
    benchmark::RegisterBenchmark(("icu" + name).c_str(), icu_compare, PairKind(kind));
  }
  // Runs over the whole word list. The unit changes only how the time of one iteration is shown,
  // and a sorting iteration handles the entire list.
  const struct {
    const char* name;
    void (*ours)(benchmark::State&);
    void (*icu)(benchmark::State&);
    benchmark::TimeUnit unit;
  } whole_list[] = {
      {"/sort_key", ours_sort_keys, icu_sort_keys, benchmark::kNanosecond},
      {"/sort_100k_by_compare", ours_sort_by_compare, icu_sort_by_compare,
       benchmark::kMillisecond},
      {"/sort_100k_by_keys", ours_sort_by_keys, icu_sort_by_keys, benchmark::kMillisecond},
  };
  for (const auto& b : whole_list) {
    benchmark::RegisterBenchmark((std::string("ours") + b.name).c_str(), b.ours)->Unit(b.unit);
    benchmark::RegisterBenchmark((std::string("icu") + b.name).c_str(), b.icu)->Unit(b.unit);
  }
}

// The comma operator turns the void call into a value, so initialising this constant registers the
// benchmarks before main.
const bool registered = (register_all(), true);

}  // namespace
