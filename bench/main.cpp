// One benchmark binary for every hot path; each family registers its own benchmarks.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
