#include "platform/processor.h"

#include <cstdint>

#if defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
#include <immintrin.h>
#include <intrin.h>
#define TVU_PROCESSOR_X86 1
#elif defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#define TVU_PROCESSOR_X86 1
#else
#define TVU_PROCESSOR_X86 0
#endif

namespace tvu::platform {

#if TVU_PROCESSOR_X86
namespace {

struct CpuidWords {
  uint32_t eax, ebx, ecx, edx;
};

CpuidWords cpuid(uint32_t leaf, uint32_t subleaf) {
  CpuidWords w{};
#if defined(_MSC_VER)
  int words[4];
  __cpuidex(words, static_cast<int>(leaf), static_cast<int>(subleaf));
  w = {static_cast<uint32_t>(words[0]), static_cast<uint32_t>(words[1]),
       static_cast<uint32_t>(words[2]), static_cast<uint32_t>(words[3])};
#else
  __cpuid_count(leaf, subleaf, w.eax, w.ebx, w.ecx, w.edx);
#endif
  return w;
}

// The register state the operating system saves on a switch (XCR0).
uint64_t saved_register_state() {
#if defined(_MSC_VER)
  return _xgetbv(0);
#else
  uint32_t low, high;
  __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return static_cast<uint64_t>(high) << 32 | low;
#endif
}

constexpr bool bit(uint32_t word, int n) { return (word >> n & 1u) != 0; }

}  // namespace

ProcessorFeatures processor_features() {
  if (cpuid(0, 0).eax < 7) return {false, false};
  const CpuidWords basic = cpuid(1, 0);
  const bool popcnt = bit(basic.ecx, 23);
  const bool os_saves_state = bit(basic.ecx, 27);  // OSXSAVE: xgetbv may be used
  const bool avx = bit(basic.ecx, 28);
  if (!popcnt || !os_saves_state || !avx) return {false, false};
  // The SSE (bit 1) and AVX (bit 2) halves of the vector registers are both saved.
  if ((saved_register_state() & 0x6) != 0x6) return {false, false};
  const CpuidWords extended = cpuid(7, 0);
  const bool bmi1 = bit(extended.ebx, 3);
  const bool avx2 = bit(extended.ebx, 5) && bmi1;
  // The mask registers (bit 5), the upper halves of the first sixteen 512-bit registers (bit 6)
  // and the sixteen more (bit 7) are saved too.
  const bool zmm_saved = (saved_register_state() & 0xE0) == 0xE0;
  const bool avx512_vbmi = avx2 && zmm_saved && bit(extended.ebx, 16) && bit(extended.ebx, 30) &&
                           bit(extended.ecx, 1);
  return {avx2, avx512_vbmi};
}
#else
ProcessorFeatures processor_features() { return {false, false}; }
#endif

}  // namespace tvu::platform
