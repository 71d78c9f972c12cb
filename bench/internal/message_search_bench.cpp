// The key index beside the walk in slot order that defines every key search, on files of
// 1,000 and 50,000 keys: the first, middle and last key stored and a key that is not there,
// and the building of the index, which a loaded image pays once it has been searched a few
// times.
#include <benchmark/benchmark.h>

#include <string>

#include "message_files.h"
#include "messages/key_index.h"
#include "messages/key_search.h"
#include "messages/scan_order.h"

namespace {

using bench::KeyPlace;
using bench::MessageFile;
using namespace tvu::messages;

// An open read handle on a file of `count` keys, kept for the whole run.
struct LoadedFile {
  explicit LoadedFile(uint32_t count) : file(count), handle(file.get()) {
    opened = file.made() && handle != nullptr &&
             i18nuni_FileOpen(handle, I18NUNI_MODE_READ) == UNIRC_OK;
  }
  ~LoadedFile() {
    if (handle != nullptr) i18nuni_HandleFree(handle);
  }
  MessageImage& image() const { return *image_of(handle->entry); }
  MessageFile file;
  i18nuni_Handle* handle;
  bool opened = false;
};

LoadedFile& loaded(uint32_t count) {
  static LoadedFile small(1000);
  static LoadedFile large(50000);
  return count == 1000 ? small : large;
}

template <class Search>
void search(benchmark::State& state, uint32_t count, KeyPlace place, Search find) {
  LoadedFile& file = loaded(count);
  if (!file.opened) return state.SkipWithError("no message file");
  const auto key = MessageFile::key(bench::key_number(place, count));
  const SoughtText text = sought(key.c_str());
  EntryPlace found = no_entry;
  for (auto _ : state) {
    found = find(file.image(), text);
    benchmark::DoNotOptimize(found);
  }
  if ((found.entry == nullptr) != (place == KeyPlace::absent)) state.SkipWithError("wrong entry");
}

void walk(benchmark::State& state, uint32_t count, KeyPlace place) {
  search(state, count, place, [](const MessageImage& image, SoughtText text) {
    return find_key_by_walk(image, text, any_section);
  });
}

void indexed(benchmark::State& state, uint32_t count, KeyPlace place) {
  search(state, count, place, [](MessageImage& image, SoughtText text) {
    return find_key(image, text, any_section);
  });
}

void build_index(benchmark::State& state, uint32_t count) {
  LoadedFile& file = loaded(count);
  if (!file.opened) return state.SkipWithError("no message file");
  for (auto _ : state) {
    release_key_index(file.image());
    benchmark::DoNotOptimize(build_key_index(file.image()));
  }
}

void register_all() {
  for (const uint32_t count : bench::message_counts) {
    const std::string keys = std::to_string(count);
    for (const auto& [place, name] : bench::key_places) {
      benchmark::RegisterBenchmark(("index/key_search/" + keys + "_keys_" + name).c_str(),
                                   indexed, count, place);
      benchmark::RegisterBenchmark(("walk/key_search/" + keys + "_keys_" + name).c_str(), walk,
                                   count, place);
    }
    benchmark::RegisterBenchmark(("index/build/" + keys + "_keys").c_str(), build_index, count)
        ->Unit(benchmark::kMicrosecond);
  }
}

const int registered = (register_all(), 0);

}  // namespace
