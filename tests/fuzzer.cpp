// Turns bytes into job data for any kernel. A job ends normally or through `burst_abort`, both builds agree, and on
// data that keeps a host's guarantees they agree with the plain twin.

#include <cstdio>
#include <cstdlib>

#include "tests/support/math_probe.h"
#include "tests/support/random_jobs.h"

namespace Veltrane {
namespace {

const Engine engine;
Build widest;

template <class Job>
void Require(const std::string& difference) {
    if (difference.empty()) return;
    std::fprintf(stderr, "%s: %s\n", Kernel<Job>::Name, difference.c_str());
    std::abort();
}

template <class Job>
void Fuzz(const Dice& dice) {
    const RandomJob<Job> narrow(dice), wide(dice), plain(dice);
    // The second run gets the first one's output, as a tree's updates do.
    for (int32_t run = 0; run < 2; ++run) {
        const Outcome first = engine.Run(narrow.Data, narrow.Plan, Build::Sse2);
        const Outcome second = engine.Run(wide.Data, wide.Plan, widest);
        if (first.Message != second.Message) Require<Job>(first.Message + " in one build, but " + second.Message);
        Require<Job>(Difference(wide.Memory, narrow.Memory));
        if (dice.Is(Style::Hostile)) continue;

        Require<Job>(first.Message);
        Plain::Run(plain.Data, plain.Plan.Begin, plain.Plan.End);
        Require<Job>(Difference(narrow.Memory, plain.Memory));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine.Start();
    widest = engine.Chosen();
    Plain::Math = Sse2::MathProbe;
    return 0;
}

/// Byte 0 picks the kernel, byte 1 the style, and byte 2 what follows when the bytes run out.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size < 3) return 0;
    const Dice dice(bytes[1] % 2 ? Style::Hostile : Style::Extreme, bytes[2] << 8 | bytes[1], {bytes + 3, size - 3});
    std::vector<void (*)(const Dice&)> kernels;
    ForEachKernelWithData([&]<class Job>(std::type_identity<Job>) { kernels.push_back(Fuzz<Job>); });
    kernels[bytes[0] % kernels.size()](dice);
    return 0;
}

}  // namespace Veltrane
