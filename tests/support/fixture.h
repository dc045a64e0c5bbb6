// The fixture of all tests that run kernels: each runs through the dispatching entries and through both builds.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/random_jobs.h"

namespace Veltrane {

inline const Engine& StartedEngine() {
    static const Engine engine = [] {
        const Engine loaded;
        loaded.Start();
        return loaded;
    }();
    return engine;
}

inline void PrintTo(Build build, std::ostream* out) {
    *out << (build == Build::Dispatch ? "Dispatch" : build == Build::Sse2 ? "Sse2" : "Avx2");
}

class KernelTest : public testing::TestWithParam<Build> {
protected:
    void SetUp() override {
        if (GetParam() == Build::Avx2 && StartedEngine().Chosen() != Build::Avx2) {
            GTEST_SKIP() << "This processor cannot run the AVX2 build";
        }
    }

    void TearDown() override {
        host = {};
        EXPECT_EQ(Memory::LiveBlocks(), 0) << "A block has leaked";
    }

    /// Runs a job that may be refused.
    template <class Job>
    static Outcome Try(const Job& job, Schedule schedule = {}) {
        return StartedEngine().Run(job, schedule, GetParam());
    }

    template <class Job>
    static Memory::TempUsage Run(const Job& job, Schedule schedule = {}) {
        const Outcome outcome = Try(job, schedule);
        EXPECT_FALSE(outcome.Aborted()) << outcome.Message;
        return outcome.Temp;
    }

    template <class T>
    NativeArray<T> Array(const std::vector<T>& elements) {
        return host.Array("array", elements);
    }

    template <class T>
    NativeArray<T> Zeros(size_t count) {
        return Array(std::vector<T>(count));
    }

private:
    Host host;
};

/// Declares a suite of such tests.
#define KERNEL_SUITE(Suite)                                                                       \
    INSTANTIATE_TEST_SUITE_P(, Suite, testing::Values(Build::Dispatch, Build::Sse2, Build::Avx2), \
                             testing::PrintToStringParamName())

/// Expects the bits of every number in a value, a record or a range of them.
#define EXPECT_BITS(found, ...) EXPECT_EQ(Difference(NumbersOf(found), NumbersOf(__VA_ARGS__)), "")

}  // namespace Veltrane
