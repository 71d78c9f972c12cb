// Message composition: a template of about sixty units with three placeholders filled from
// an argument list, in nanoseconds per composed message. No other library composes these
// templates, so there is no peer to compare with.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "talvekuni.h"

namespace {

const char16_t template_text[] = u"File %1 could not be copied to %2: %3 bytes are missing.";
const char16_t file_name[] = u"report-2024.txt";
const char16_t folder[] = u"/home/user/archive";
const char16_t byte_count[] = u"4096";

void ours_compose_three_arguments(benchmark::State& state) {
  i18nargs_List list;
  i18nargs_init(&list);
  for (const char16_t* text : {file_name, folder, byte_count})
    i18nargs_add_arg(&list, reinterpret_cast<uintptr_t>(text));
  unichar out[128];
  int32_t result = 0;
  for (auto _ : state) {
    result = i18nstrb_Compose(out, 128, reinterpret_cast<const unichar*>(template_text), &list);
    benchmark::DoNotOptimize(out);
  }
  if (result != UNIRC_OK) state.SkipWithError("composition failed");
}

}  // namespace

BENCHMARK(ours_compose_three_arguments)->Name("ours/compose/three_arguments");
