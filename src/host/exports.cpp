// Everything that the library exports, made from the table of kernels. This file is compiled once, for the baseline,
// so start-up and the initializers of both builds run on any processor.

#include <type_traits>

#include "host/processor.h"
#include "platform/services.h"
#include "veltrane/kernels.h"

namespace Veltrane {

/// The type of a kernel's `Execute`, by its shape.
template <class Job>
using PlainBody = void(const Job&);
template <class Job>
using ParallelForBody = void(const Job&, Worker);
template <class Job>
using FunctionBody = int32_t(const Job&);

// Each build defines one overload of `Execute` per record. The dispatching entry calls the chosen one.
#define DECLARE_BUILDS(id, Job, shape, allocates) \
    namespace Sse2 {                              \
    shape##Body<Job> Execute;                     \
    }                                             \
    namespace Avx2 {                              \
    shape##Body<Job> Execute;                     \
    }                                             \
    static constinit shape##Body<Job>* chosen_##id = Sse2::Execute;
VELTRANE_KERNELS(DECLARE_BUILDS)

namespace {

/// The data of a job without fields may be null.
template <class Job>
Job ReadRecord(const void* jobData) {
    if constexpr (std::is_empty_v<Job>) {
        return {};
    } else {
        return *static_cast<const Job*>(jobData);
    }
}

template <class Job>
void ResolveServices(Lookup* lookup) {
    services.Abort = reinterpret_cast<AbortService*>(lookup(AbortName));
    if (Kernel<Job>::Shape == KernelShape::ParallelFor) {
        services.GetWorkStealingRange = reinterpret_cast<RangeService*>(lookup(RangeName));
    }
    if (Kernel<Job>::Allocates) {
        services.MallocTracked = reinterpret_cast<MallocService*>(lookup(MallocName));
        services.FreeTracked = reinterpret_cast<FreeService*>(lookup(FreeName));
    }
}

}  // namespace

#ifdef __APPLE__
#define SYMBOL_PREFIX "_"
#else
#define SYMBOL_PREFIX ""
#endif

// Exported names hold dots or start with a digit, so the assembler makes each an alias of an ordinary function, whose
// definition follows the macro.
#define EXPORT_AS(name, function)                                                                        \
    asm(".globl \"" SYMBOL_PREFIX name "\"\n.set \"" SYMBOL_PREFIX name "\", " SYMBOL_PREFIX #function); \
    extern "C" __attribute__((used, visibility("default")))

// clang-format off
#define ENTRY_Plain(function, Job, body) \
    void function(void* jobData, void*, void*, void*, int32_t) { body(ReadRecord<Job>(jobData)); }
#define ENTRY_ParallelFor(function, Job, body) \
    void function(void* jobData, void*, void*, void* ranges, int32_t jobIndex) { \
        body(ReadRecord<Job>(jobData), Worker{ranges, jobIndex}); \
    }
#define ENTRY_Function(function, Job, body) \
    int32_t function() { return body(Job{}); }

// The containers have no state to set up, so a statics initializer is empty.
#define EXPORT_BUILD(name, Job, shape, Build) \
    EXPORT_AS(#name, Entry_##name) ENTRY_##shape(Entry_##name, Job, Build::Execute) \
    EXPORT_AS("burst.initialize.externals." #name, Externals_##name) \
    void Externals_##name(Lookup* lookup) { ResolveServices<Job>(lookup); } \
    EXPORT_AS("burst.initialize.statics." #name, Statics_##name) \
    void Statics_##name() {}

#define EXPORT_KERNEL(id, Job, shape, allocates) \
    EXPORT_AS(#id, Entry_##id) ENTRY_##shape(Entry_##id, Job, chosen_##id) \
    EXPORT_BUILD(id##_x64_sse2, Job, shape, Sse2) \
    EXPORT_BUILD(id##_avx2, Job, shape, Avx2)
VELTRANE_KERNELS(EXPORT_KERNEL)

#define RUN_EXTERNALS(id, ...) (avx2 ? Externals_##id##_avx2 : Externals_##id##_x64_sse2)(lookup);
#define RUN_STATICS(id, ...) (avx2 ? Statics_##id##_avx2 : Statics_##id##_x64_sse2)();
#define CHOOSE_BUILD(id, ...) if (avx2) chosen_##id = Avx2::Execute; else chosen_##id = Sse2::Execute;
// clang-format on

EXPORT_AS("burst.initialize", Initialize) void Initialize(Lookup* lookup) {
    const bool avx2 = RunsAvx2Build(ReadProcessorFeatures());
    VELTRANE_KERNELS(RUN_EXTERNALS)
    VELTRANE_KERNELS(RUN_STATICS)
    VELTRANE_KERNELS(CHOOSE_BUILD)
}

}  // namespace Veltrane
