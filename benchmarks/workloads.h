// What is measured, and which ratios are made of it.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace Veltrane {

/// A workload's one argument: whose code it times.
enum Variant { PlainTwin, Sse2Build, Avx2Build };

/// A workload sets the counter "items", so that different sizes can be compared, and may set "scratch".
struct Workload {
    std::string Name;
    std::function<void(benchmark::State&)> Run;
    const char* Goal;  ///< For the speed over the plain twin. Null if that is not measured.
};

/// The time per item of one workload over another's, on the same build.
struct Scaling {
    const char *Numerator, *Denominator, *Goal;
};

const Engine& StartedEngine();
std::vector<Workload> Workloads();
std::vector<Scaling> Scalings();

}  // namespace Veltrane
