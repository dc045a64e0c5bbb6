// What the library asks of the engine that loads it.
#pragma once

#include <cstdint>

namespace Veltrane {

/// Answers the address of the service of that name. It may answer null for any name but the four below.
using Lookup = void*(const char* name);

/// The start-up entry. Call it once before any job: it resolves the services and chooses the build.
using InitializeEntry = void(Lookup* lookup);
inline constexpr char InitializeName[] = "burst.initialize";

/// Ends the calling job and does not return; it may leave by `longjmp`. The texts last only until it leaves.
using AbortService = void(const char* exceptionType, const char* message);
inline constexpr char AbortName[] = "burst_abort";

/// Hands a worker the next indices [begin, end) of a parallel-for job, or answers false when none are left.
using RangeService = bool(void* ranges, int32_t jobIndex, int32_t* begin, int32_t* end);
inline constexpr char RangeName[] = "Unity.Jobs.LowLevel.Unsafe.JobsUtility::GetWorkStealingRange";

/// Answers a block, which need not be zeroed, or null. The engine reclaims `Allocator::Temp` when the job ends.
using MallocService = void*(int64_t size, int32_t alignment, int32_t allocator, int32_t callstacksToSkip);
inline constexpr char MallocName[] = "Unity.Collections.LowLevel.Unsafe.UnsafeUtility::MallocTracked";

using FreeService = void(void* block, int32_t allocator);
inline constexpr char FreeName[] = "Unity.Collections.LowLevel.Unsafe.UnsafeUtility::FreeTracked";

}  // namespace Veltrane
