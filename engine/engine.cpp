/*
 * Loads the library and runs its kernels as an engine's job system would. RunEntry puts a
 * RunningJob on its stack, and each worker passes that to the kernel as the opaque range argument,
 * which the kernel hands back to GetWorkStealingRange until no indices are left. An abort stores
 * its message there and jumps back to Work, past the kernel's frames. Start must have given the
 * library LookUpService before kernels that need a service are run.
 */
#include "engine/engine.h"

#include <dlfcn.h>

#include <atomic>
#include <csetjmp>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace Veltrane {
namespace {

/// What the workers of one job share.
struct RunningJob {
    const Schedule& Plan;
    // Workers keep adding a batch after the end is reached, so a 32-bit counter could overflow
    // when End is near its limit.
    std::atomic<int64_t> Next;
    std::once_flag FirstAbort{};
    Outcome Result{};
};

thread_local RunningJob* currentJob;
// Kept per thread, as a longjmp may only go to a setjmp made on the same thread.
thread_local std::jmp_buf wayOut;
thread_local void* lastRangeCaller;

void Abort(const char* exceptionType, const char* message) {
    // Several workers may abort, and the first one's message is kept. It is copied before the jump
    // abandons the kernel's frames.
    std::call_once(currentJob->FirstAbort, [&] { currentJob->Result = {exceptionType, message, {}}; });
    std::longjmp(wayOut, 1);
}

bool GetWorkStealingRange(void* ranges, int32_t, int32_t* begin, int32_t* end) {
    lastRangeCaller = __builtin_return_address(0);
    auto& job = *static_cast<RunningJob*>(ranges);
    // With End 100 and Batch 64 the callers get [0, 64), then [64, 100), then false. Relaxed order
    // is enough to make the ranges disjoint, and the joins in RunEntry publish the results.
    const int64_t first = job.Next.fetch_add(job.Plan.Batch, std::memory_order_relaxed);
    if (first >= job.Plan.End) return false;
    *begin = static_cast<int32_t>(first);
    *end = static_cast<int32_t>(std::min<int64_t>(first + job.Plan.Batch, job.Plan.End));
    return true;
}

void Work(JobEntry* entry, void* jobData, RunningJob* job, int32_t jobIndex) {
    currentJob = job;
    if (setjmp(wayOut) == 0) entry(jobData, nullptr, nullptr, job, jobIndex);
    currentJob = nullptr;
}

}  // namespace

Engine::Engine(const std::string& path) : library(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (!library) throw std::runtime_error(dlerror());
}

void* Engine::LookUpService(const char* name) {
    const std::string_view wanted = name;
    if (wanted == AbortName) return reinterpret_cast<void*>(Abort);
    if (wanted == RangeName) return reinterpret_cast<void*>(GetWorkStealingRange);
    if (wanted == MallocName) return reinterpret_cast<void*>(Memory::MallocTracked);
    if (wanted == FreeName) return reinterpret_cast<void*>(Memory::FreeTracked);
    return nullptr;
}

/// The builds give the same results, so only the place from which a kernel calls the engine tells them apart.
Build Engine::Chosen() const {
    const auto callerIn = [&](Build build) {
        double3 texel{};
        // One texel on the calling thread is enough to make the kernel ask for a range. With a
        // worker, the thread-local caller address would be set on another thread.
        Run(BlurRowsJob{0, 1, 1, {&texel, 1, 0}, {}}, {.Workers = 0}, build);
        return lastRangeCaller;
    };
    return callerIn(Build::Dispatch) == callerIn(Build::Sse2) ? Build::Sse2 : Build::Avx2;
}

Outcome Engine::RunEntry(JobEntry* entry, void* jobData, const Schedule& schedule) {
    RunningJob job{schedule, schedule.Begin};
    std::vector<std::thread> workers;
    workers.reserve(schedule.Workers);
    for (int32_t i = 0; i < schedule.Workers; ++i) workers.emplace_back(Work, entry, jobData, &job, i);
    if (workers.empty()) Work(entry, jobData, &job, 0);
    // The workers hold pointers to the local job and to the caller's data, so all must end before
    // either goes away. The Temp arena is shared between them and can be reclaimed only after
    // that.
    for (std::thread& worker : workers) worker.join();
    job.Result.Temp = Memory::ReclaimTemp();
    return job.Result;
}

void* Engine::FindExport(const std::string& name) const {
    void* address = dlsym(library, name.c_str());
    if (!address) throw std::runtime_error("The library does not export " + name);
    return address;
}

}  // namespace Veltrane
