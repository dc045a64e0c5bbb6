// Random job data for every kernel, shared by the tests and the fuzzer.
#pragma once

#include "engine/engine.h"
#include "tests/support/dice.h"
#include "tests/support/host.h"

namespace Veltrane {

/// A job with the memory behind it. The same dice give the same job, so copies of them give runs to compare.
template <class Job>
struct RandomJob {
    explicit RandomJob(Dice dice);

    Host Memory;
    Job Data{};
    Schedule Plan{.Workers = 0};
};

/// Calls `visit(std::type_identity<Job>{})` for every kernel that has job data.
template <class Visitor>
void ForEachKernelWithData(Visitor visit) {
    const auto consider = [&]<class Job>(std::type_identity<Job> kernel) {
        if constexpr (!std::is_empty_v<Job>) visit(kernel);
    };
#define CONSIDER(id, Job, ...) consider(std::type_identity<Job>{});
    VELTRANE_KERNELS(CONSIDER)
#undef CONSIDER
}

}  // namespace Veltrane
