// A stand-in for the engine: it loads the library, answers its lookups and runs its jobs, one job at a time.
#pragma once

#include <string>

#include "engine/containers.h"
#include "veltrane/kernels.h"

namespace Veltrane {

/// Which of a kernel's three entries to call. Hosts call `Dispatch`.
enum class Build { Dispatch, Sse2, Avx2 };

/// How a job runs. The indices matter to parallel-for jobs only, and a plain job takes one worker.
struct Schedule {
    int32_t End = 0;      ///< The indices are [Begin, End).
    int32_t Workers = 1;  ///< Threads. With 0 the job runs on the caller's.
    int32_t Batch = 64;   ///< Indices per range.
    int32_t Begin = 0;
};

struct Outcome {
    std::string ExceptionType, Message;  ///< What `burst_abort` was told. Empty if the job ran to its end.
    Memory::TempUsage Temp;

    bool Aborted() const { return !ExceptionType.empty(); }
};

class Engine {
public:
    /// Loads the library. It stays loaded, as it does in a game.
    explicit Engine(const std::string& path = VELTRANE_LIBRARY);

    static void* LookUpService(const char* name);

    void Start() const { Find<InitializeEntry>(InitializeName)(LookUpService); }

    /// The build that the dispatching entries run.
    Build Chosen() const;

    /// Throws if the library has no such export.
    template <class Function>
    Function* Find(const std::string& name) const {
        return reinterpret_cast<Function*>(FindExport(name));
    }

    template <class Job>
    static std::string EntryName(Build build) {
        return std::string(Kernel<Job>::Id) + (build == Build::Sse2   ? "_x64_sse2"
                                               : build == Build::Avx2 ? "_avx2"
                                                                      : "");
    }

    template <class Job>
    Outcome Run(Job job, Schedule schedule = {}, Build build = Build::Dispatch) const {
        if (Kernel<Job>::Shape != KernelShape::ParallelFor) schedule.Workers = std::min(schedule.Workers, 1);
        return RunEntry(Find<JobEntry>(EntryName<Job>(build)), &job, schedule);
    }

    static Outcome RunEntry(JobEntry* entry, void* jobData, const Schedule& schedule);

private:
    void* FindExport(const std::string& name) const;

    void* library;
};

}  // namespace Veltrane
