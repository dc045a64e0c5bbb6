// The stand-in engine's allocators. `Temp` is an arena that is reclaimed when a job ends; the others are tracked.
#pragma once

#include "veltrane/containers.h"

namespace Veltrane::Memory {

/// The two services. A block is aligned no better than was asked. A wrong free ends the process.
void* MallocTracked(int64_t size, int32_t alignment, int32_t allocator, int32_t callstacksToSkip);
void FreeTracked(void* block, int32_t allocator);

struct TempUsage {
    int64_t Bytes = 0;  ///< In all the blocks that were taken.
    int32_t Taken = 0, Freed = 0;
};

TempUsage ReclaimTemp();

/// The blocks of the tracked allocators that have not been freed.
int64_t LiveBlocks();

/// Makes one allocation answer null, after this many more have succeeded.
void FailAfter(int32_t allocations);

/// Whether new blocks are filled with a pattern, to show up code that expects zeros. On unless turned off.
void Scribble(bool on);

}  // namespace Veltrane::Memory
