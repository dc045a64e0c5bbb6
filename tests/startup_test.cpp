// Loading, start-up, the choice of build and the two trivial entries.

#include <unistd.h>

#include <filesystem>

#include "host/processor.h"
#include "tests/support/fixture.h"

namespace Veltrane {
namespace {

// RecordingLookup is handed only a name, so the names it collects have to live outside it.
// LookupsOf empties the list before each use.
std::vector<std::string> lookedUp;

// Still returns the real service, since the initializers run on the engine that other tests share.
void* RecordingLookup(const char* name) {
    lookedUp.emplace_back(name);
    return Engine::LookUpService(name);
}

std::vector<std::string> LookupsOf(const std::string& initializer) {
    lookedUp.clear();
    StartedEngine().Find<InitializeEntry>(initializer)(RecordingLookup);
    return lookedUp;
}

template <class Job>
std::vector<std::string> LookupsOf(Build build) {
    return LookupsOf("burst.initialize.externals." + Engine::EntryName<Job>(build));
}

TEST(StartUp, Avx2NeedsEveryOneOfItsFeatures) {
    const ProcessorFeatures least{
        bit_SSE3 | bit_SSE4_1 | bit_SSE4_2 | bit_POPCNT | bit_AVX | bit_FMA | bit_F16C | bit_OSXSAVE, bit_SSE2,
        bit_AVX2 | bit_BMI | bit_BMI2, 0b110};
    EXPECT_TRUE(RunsAvx2Build(least));
    for (const auto word : {&ProcessorFeatures::Leaf1Ecx, &ProcessorFeatures::Leaf1Edx, &ProcessorFeatures::Leaf7Ebx,
                            &ProcessorFeatures::SavedState}) {
        // Shifting out bit 31 leaves 0, which ends the loop.
        for (uint32_t bit = 1; bit != 0; bit <<= 1) {
            // With all bits set but one, the answer must be no exactly when least holds that bit.
            // Bit 0 of SavedState, for one, is not in 0b110 and may be missing.
            ProcessorFeatures allButOne{~0u, ~0u, ~0u, ~0u};
            allButOne.*word &= ~bit;
            EXPECT_EQ(RunsAvx2Build(allButOne), (least.*word & bit) == 0) << std::hex << bit;
        }
    }
}

TEST(StartUp, EntriesRunSse2UntilStartUpChoosesForThisProcessor) {
    // A loader asked again for the same file hands back the library it already has, which may have
    // been started by another test. A copy brings its own state, and the process id keeps parallel
    // runs apart.
    const std::string copy = testing::TempDir() + "veltrane-" + std::to_string(getpid());
    std::filesystem::copy_file(VELTRANE_LIBRARY, copy, std::filesystem::copy_options::overwrite_existing);
    const Engine fresh(copy);
    std::filesystem::remove(copy);

    fresh.Find<InitializeEntry>("burst.initialize.externals." +
                                Engine::EntryName<BlurRowsJob>(Build::Sse2))(Engine::LookUpService);
    EXPECT_EQ(fresh.Chosen(), Build::Sse2);
    fresh.Start();
    // The expectation comes from the compiler's own processor check, so it does not lean on
    // RunsAvx2Build.
    const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && __builtin_cpu_supports("bmi2");
    EXPECT_EQ(fresh.Chosen(), wide ? Build::Avx2 : Build::Sse2);
}

TEST(StartUp, InitializersAskForAbortAndThenOnlyWhatTheirKernelUses) {
    using Names = std::vector<std::string>;
    const std::string abort = "burst_abort", memory = "Unity.Collections.LowLevel.Unsafe.UnsafeUtility::";
    for (const Build build : {Build::Sse2, Build::Avx2}) {
        EXPECT_EQ(LookupsOf<EmptyJob>(build), Names{abort});
        EXPECT_EQ(LookupsOf<VelLandscape::DisplaceJob>(build), Names{abort});
        EXPECT_EQ(LookupsOf<BlurRowsJob>(build),
                  (Names{abort, "Unity.Jobs.LowLevel.Unsafe.JobsUtility::GetWorkStealingRange"}));
        EXPECT_EQ(LookupsOf<VelOcean::RootTrianglesJob>(build),
                  (Names{abort, memory + "MallocTracked", memory + "FreeTracked"}));
    }
}

// Turns each entry of the kernel list into +1 whatever its arguments, so the sum after the 0 is
// the number of kernels.
#define PLUS_ONE(...) +1
TEST(StartUp, RunsEveryKernelsInitializerOnEveryCall) {
    const std::vector<std::string> first = LookupsOf("burst.initialize");
    EXPECT_EQ(std::ranges::count(first, "burst_abort"), 0 VELTRANE_KERNELS(PLUS_ONE));
    EXPECT_EQ(LookupsOf("burst.initialize"), first);
}

using TrivialEntries = KernelTest;
KERNEL_SUITE(TrivialEntries);

TEST_P(TrivialEntries, AnswerTrueAndTouchNothing) {
    EXPECT_EQ(StartedEngine().Find<FunctionEntry>(Engine::EntryName<ReturnTrueFunction>(GetParam()))(), 1);
    // Each pointer is null, so a job that read through one would crash.
    StartedEngine().Find<JobEntry>(Engine::EntryName<EmptyJob>(GetParam()))(nullptr, nullptr, nullptr, nullptr, 0);
}

}  // namespace
}  // namespace Veltrane
