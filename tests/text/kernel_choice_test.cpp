// The choice of the kernel level: only levels the build and the processor have, the best of
// them unless TALVEKKERNELS names another one they have, made once for the process.
#include <gtest/gtest.h>

#include "platform/processor.h"
#include "support/environment_guard.h"
#include "support/fresh_process.h"
#include "text/kernel_levels.h"
#include "text/kernels.h"

namespace {

using tvu::text::KernelLevel;
using tvu::text::kernels;
using tvu::text::kernels_at;

TEST(KernelChoice, OnlyLevelsTheProcessorHasAreOffered) {
  ASSERT_NE(kernels_at(KernelLevel::baseline), nullptr);
  EXPECT_EQ(kernels_at(KernelLevel::baseline)->level, KernelLevel::baseline);
  const bool avx2 = TVU_TEXT_AVX2 && tvu::platform::processor_features().avx2;
  EXPECT_EQ(kernels_at(KernelLevel::avx2) != nullptr, avx2);
  if (avx2) {
    EXPECT_EQ(kernels_at(KernelLevel::avx2)->level, KernelLevel::avx2);
  }
  const bool avx512 = TVU_TEXT_AVX2 && tvu::platform::processor_features().avx512_vbmi;
  EXPECT_EQ(kernels_at(KernelLevel::avx512_vbmi) != nullptr, avx512);
  if (avx512) {
    EXPECT_EQ(kernels_at(KernelLevel::avx512_vbmi)->level, KernelLevel::avx512_vbmi);
    EXPECT_TRUE(avx2) << "the level above has the one below";
  }
}

TEST(KernelChoice, TheChosenLevelIsOneTheProcessorHas) {
  const KernelLevel chosen = kernels().level;
  EXPECT_NE(kernels_at(chosen), nullptr);
  EXPECT_EQ(&kernels(), kernels_at(chosen)) << "the same table every time";
}

// The best level there is.
KernelLevel best_level() {
  if (kernels_at(KernelLevel::avx512_vbmi) != nullptr) return KernelLevel::avx512_vbmi;
  return kernels_at(KernelLevel::avx2) != nullptr ? KernelLevel::avx2 : KernelLevel::baseline;
}

TEST(KernelChoice, TheEnvironmentCanOnlyNameALevelTheProcessorHas) {
  run_in_fresh_process([] {
    EnvironmentGuard::set("TALVEKKERNELS", std::nullopt);
    SCENARIO_CHECK(kernels().level == best_level());
  });
  run_in_fresh_process([] {
    EnvironmentGuard::set("TALVEKKERNELS", "baseline");
    SCENARIO_CHECK(kernels().level == KernelLevel::baseline);
    // Chosen once: a later change of the variable changes nothing.
    EnvironmentGuard::set("TALVEKKERNELS", "avx2");
    SCENARIO_CHECK(kernels().level == KernelLevel::baseline);
  });
  run_in_fresh_process([] {
    // Where the processor lacks AVX2 the best level it has is chosen instead.
    EnvironmentGuard::set("TALVEKKERNELS", "avx2");
    SCENARIO_CHECK(kernels().level ==
                   (kernels_at(KernelLevel::avx2) != nullptr ? KernelLevel::avx2 : best_level()));
  });
  run_in_fresh_process([] {
    EnvironmentGuard::set("TALVEKKERNELS", "avx512");
    SCENARIO_CHECK(kernels().level == best_level());
    EnvironmentGuard::set("TALVEKKERNELS", "");
  });
  run_in_fresh_process([] {
    EnvironmentGuard::set("TALVEKKERNELS", "a name longer than any level's name");
    SCENARIO_CHECK(kernels().level == best_level());
  });
}

}  // namespace
