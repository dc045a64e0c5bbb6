// Which of the two builds a processor can run.
#pragma once

#include <cpuid.h>

#include <cstdint>

namespace Veltrane {

struct ProcessorFeatures {
    uint32_t Leaf1Ecx, Leaf1Edx, Leaf7Ebx;  ///< As `cpuid` answers them.
    uint32_t SavedState;                    ///< XCR0: the registers that the operating system preserves.
};

inline ProcessorFeatures ReadProcessorFeatures() {
    ProcessorFeatures features{};
    uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
    __get_cpuid(1, &eax, &ebx, &features.Leaf1Ecx, &features.Leaf1Edx);
    __get_cpuid_count(7, 0, &eax, &features.Leaf7Ebx, &ecx, &edx);
    // Without OSXSAVE the instruction itself faults.
    if (features.Leaf1Ecx & bit_OSXSAVE) asm volatile("xgetbv" : "=a"(features.SavedState), "=d"(edx) : "c"(0));
    return features;
}

constexpr bool RunsAvx2Build(const ProcessorFeatures& features) {
    constexpr uint32_t XmmAndYmmState = 0b110;
    const auto all = [](uint32_t bits, uint32_t wanted) { return (bits & wanted) == wanted; };
    return all(features.Leaf1Edx, bit_SSE2) &&
           all(features.Leaf1Ecx, bit_SSE3 | bit_SSE4_1 | bit_SSE4_2 | bit_POPCNT | bit_AVX | bit_FMA | bit_F16C) &&
           all(features.Leaf7Ebx, bit_AVX2 | bit_BMI | bit_BMI2) &&  //
           all(features.Leaf1Ecx, bit_OSXSAVE) && all(features.SavedState, XmmAndYmmState);
}

}  // namespace Veltrane
