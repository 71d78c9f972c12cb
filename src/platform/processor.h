#pragma once
// The instruction sets beyond the build's baseline that the host processor has and its
// operating system keeps the registers of, asked once of the processor by the caller that
// chooses its code paths.

namespace tvu::platform {

struct ProcessorFeatures {
  bool avx2;  // AVX2 with BMI1 and POPCNT, and the 256-bit register state saved by the system
  // AVX-512 F, BW and VBMI besides, and the mask and 512-bit register state saved by the system
  bool avx512_vbmi;
};

// Asks the processor (cpuid, and xgetbv for the saved register state); no extension on
// processors other than x86.
ProcessorFeatures processor_features();

}  // namespace tvu::platform
