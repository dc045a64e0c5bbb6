// Every kernel against its plain twin, on seeded random job data.

#include "tests/support/fixture.h"
#include "tests/support/math_probe.h"

namespace Veltrane {
namespace {

class Twins : public KernelTest {
protected:
    // `Plain::Math` is shared state that outlives a test, so it is put back here even after a
    // failed assertion.
    void TearDown() override {
        Plain::Math = Plain::Libm;
        KernelTest::TearDown();
    }

    // Builds the same job twice, each with its own memory, runs the library on one and the twin on
    // the other, then compares the memory behind both.
    template <class Job>
    static void ExpectTheBitsOfTheTwin(Style style, uint64_t seeds, int32_t workers) {
        Plain::Math = Sse2::MathProbe;
        for (uint64_t seed = 0; seed < seeds; ++seed) {
            RandomJob<Job> found({style, seed}), expected({style, seed});
            found.Plan.Workers = workers;
            Run(found.Data, found.Plan);
            // The twin gets only the range of the plan, so the worker count must not affect the
            // result.
            Plain::Run(expected.Data, expected.Plan.Begin, expected.Plan.End);
            // Stops at the first difference and names the kernel and seed needed to repeat it.
            ASSERT_EQ(Difference(found.Memory, expected.Memory), "") << Kernel<Job>::Name << ", seed " << seed;
        }
    }
};
KERNEL_SUITE(Twins);

TEST_P(Twins, AgreeOnOrdinaryInput) {
    ForEachKernelWithData([]<class Job>(std::type_identity<Job>) { ExpectTheBitsOfTheTwin<Job>(Style::Tame, 40, 0); });
}

TEST_P(Twins, AgreeOnExtremeInput) {
    ForEachKernelWithData(
        []<class Job>(std::type_identity<Job>) { ExpectTheBitsOfTheTwin<Job>(Style::Extreme, 200, 0); });
}

TEST_P(Twins, AgreeForAnyNumberOfWorkers) {
    ForEachKernelWithData([]<class Job>(std::type_identity<Job>) {
        // Returns from the lambda only, so the remaining kernels are still visited.
        if (Kernel<Job>::Shape != KernelShape::ParallelFor) return;
        for (const int32_t workers : {1, 2, 7}) ExpectTheBitsOfTheTwin<Job>(Style::Tame, 10, workers);
    });
}

}  // namespace
}  // namespace Veltrane
