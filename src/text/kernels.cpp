#include "text/kernels.h"

#include <atomic>
#include <cstring>

#include "platform/environment.h"
#include "platform/processor.h"
#include "text/kernel_levels.h"

namespace tvu::text {

const Kernels baseline_kernels = {
    KernelLevel::baseline,
    baseline_terminated_utf8_to_utf16,
    baseline_terminated_utf16_to_utf8,
    scalar_length,
    scalar_find,
    scalar_find_last,
    scalar_mismatch,
    scalar_copy,
    baseline_widen_run,
    baseline_narrow_run,
    baseline_widen_mapped,
    baseline_narrow_mapped,
};

namespace {

constexpr struct {
  KernelLevel level;
  const char* name;
} level_names[] = {{KernelLevel::baseline, "baseline"},
                   {KernelLevel::avx2, "avx2"},
                   {KernelLevel::avx512_vbmi, "avx512vbmi"}};

// Filled once, by the first caller that finds it empty; constant-initialised to null, so
// that no code runs before that.
std::atomic<const Kernels*> chosen{nullptr};

// The best level the processor has, unless TALVEKKERNELS names another one it has: a test
// can hold a process to a lower level, never to one the processor lacks.
const Kernels* choose() {
  const Kernels* best = &baseline_kernels;
  for (const auto& entry : level_names)
    if (const Kernels* level = kernels_at(entry.level)) best = level;  // from the lowest up
  char name[16];
  const uint32_t length = platform::get_environment("TALVEKKERNELS", name, sizeof name);
  if (length == 0 || length >= sizeof name) return best;
  for (const auto& entry : level_names) {
    if (std::strcmp(name, entry.name) != 0) continue;
    const Kernels* named = kernels_at(entry.level);
    return named != nullptr ? named : best;
  }
  return best;
}

}  // namespace

const Kernels* kernels_at(KernelLevel level) {
  switch (level) {
    case KernelLevel::baseline: return &baseline_kernels;
    case KernelLevel::avx2:
#if TVU_TEXT_AVX2
      return platform::processor_features().avx2 ? &avx2_kernels : nullptr;
#else
      return nullptr;
#endif
    case KernelLevel::avx512_vbmi:
#if TVU_TEXT_AVX2
      return platform::processor_features().avx512_vbmi ? &avx512_vbmi_kernels : nullptr;
#else
      return nullptr;
#endif
  }
  return nullptr;
}

const Kernels& kernels() {
  const Kernels* known = chosen.load(std::memory_order_acquire);
  if (known != nullptr) [[likely]]
    return *known;
  const Kernels* mine = choose();
  const Kernels* expected = nullptr;
  if (chosen.compare_exchange_strong(expected, mine, std::memory_order_acq_rel,
                                     std::memory_order_acquire))
    return *mine;
  return *expected;
}

}  // namespace tvu::text
