// The engine's services. Both builds share the slots and these functions, which are compiled once, for the baseline.
#pragma once

#include "veltrane/containers.h"
#include "veltrane/services.h"

namespace Veltrane {

struct ServiceSlots {
    AbortService* Abort;
    RangeService* GetWorkStealingRange;
    MallocService* MallocTracked;
    FreeService* FreeTracked;
};

/// Written at start-up only.
extern ServiceSlots services;

/// What the engine tells one worker of a parallel-for job.
struct Worker {
    void* Ranges;
    int32_t JobIndex;
};

/// Ends the job for a fault in its data. No destructor runs on the way out.
[[noreturn]] __attribute__((format(printf, 1, 2))) void Refuse(const char* format, ...);

/// Takes a block from one of the engine's allocators, or ends the job.
void* Allocate(int64_t size, int32_t alignment, Allocator allocator);

void Free(void* block, Allocator allocator);

}  // namespace Veltrane
