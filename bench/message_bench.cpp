// Message files through the shared library: a lookup by key in files of 1,000 and 50,000
// keys (the first, middle and last key stored, and a key that is not there), a walk over all
// keys with the iteration functions, and an open that loads the file. No other library reads
// this format, so there is no peer: the figures are nanoseconds per operation, and how they
// grow with the number of keys. bench/internal/ sets the key index beside the slot-order walk
// it stands in for.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "message_files.h"

namespace {

using bench::KeyPlace;
using bench::MessageFile;

const MessageFile& file_of(uint32_t count) {
  static const MessageFile small(1000);
  static const MessageFile large(50000);
  return count == 1000 ? small : large;
}

// An open read handle on the file, freed (and closed) when it goes.
struct OpenFile {
  explicit OpenFile(const MessageFile& file) : handle(file.get()) {
    opened = handle != nullptr && i18nuni_FileOpen(handle, I18NUNI_MODE_READ) == UNIRC_OK;
  }
  ~OpenFile() {
    if (handle != nullptr) i18nuni_HandleFree(handle);
  }
  i18nuni_Handle* handle;
  bool opened = false;
};

void lookup(benchmark::State& state, uint32_t count, KeyPlace place) {
  const MessageFile& file = file_of(count);
  OpenFile open(file);
  if (!file.made() || !open.opened) return state.SkipWithError("no message file");
  const auto key = MessageFile::key(bench::key_number(place, count));
  const int32_t expected = place == KeyPlace::absent ? UNIRC_KEY_NOT_FOUND : UNIRC_OK;
  unichar value[128];
  int32_t result = UNIRC_OK;
  for (auto _ : state) {
    result = i18nuni_LookupByKey(open.handle, key.c_str(), value, 128);
    benchmark::DoNotOptimize(value);
  }
  if (result != expected) state.SkipWithError("wrong lookup result");
}

void iterate(benchmark::State& state, uint32_t count) {
  const MessageFile& file = file_of(count);
  OpenFile open(file);
  if (!file.made() || !open.opened) return state.SkipWithError("no message file");
  unichar key[64], value[128];
  i18nuni_KeyIteration record{nullptr, key, value, 0, 64, 128, 0, 0, 0};
  uint32_t keys = 0;
  for (auto _ : state) {
    keys = 0;
    for (int32_t r = i18nuni_GetFirstKey(open.handle, &record); r == UNIRC_OK;
         r = i18nuni_GetNextKey(open.handle, &record))
      ++keys;
    benchmark::DoNotOptimize(value);
  }
  if (keys != count) state.SkipWithError("wrong number of keys");
  // Seconds per key, which the report shows with its prefix (n for nanoseconds).
  state.counters["per_key"] = benchmark::Counter(
      static_cast<double>(count),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// An open for reading with no other reader loads the file; the close lets the next open
// load it again. With `and_lookup`, the first lookup after it too, which builds the key index.
void open_file(benchmark::State& state, uint32_t count, bool and_lookup) {
  const MessageFile& file = file_of(count);
  i18nuni_Handle* handle = file.get();
  if (!file.made() || handle == nullptr) return state.SkipWithError("no message file");
  const auto key = MessageFile::key(count - 1);
  unichar value[128];
  int32_t result = UNIRC_OK;
  for (auto _ : state) {
    result = i18nuni_FileOpen(handle, I18NUNI_MODE_READ);
    if (and_lookup && result == UNIRC_OK) result = i18nuni_LookupByKey(handle, key.c_str(), value, 128);
    i18nuni_FileClose(handle);
  }
  i18nuni_HandleFree(handle);
  if (result != UNIRC_OK) state.SkipWithError("the file does not open");
}

void register_all() {
  for (const uint32_t count : bench::message_counts) {
    const std::string keys = std::to_string(count);
    for (const auto& [place, name] : bench::key_places)
      benchmark::RegisterBenchmark(("ours/message_lookup/" + keys + "_keys_" + name).c_str(),
                                   lookup, count, place);
    benchmark::RegisterBenchmark(("ours/message_iteration/" + keys + "_keys").c_str(), iterate,
                                 count)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("ours/message_open/" + keys + "_keys").c_str(), open_file,
                                 count, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("ours/message_open_and_lookup/" + keys + "_keys").c_str(),
                                 open_file, count, true)
        ->Unit(benchmark::kMicrosecond);
  }
}

const int registered = (register_all(), 0);

}  // namespace
