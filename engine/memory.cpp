/*
 * Hands out tracked blocks for kernels and host lists, and checks each free against the allocator
 * that made the block. Temp blocks are cut from one mapped arena and the others come from malloc,
 * but both are entered in the same map. The two services, ReclaimTemp and LiveBlocks share the map
 * and counters under one mutex. ReclaimTemp resets the whole arena, so it must wait until no
 * worker uses a Temp block.
 */
#include "engine/memory.h"

#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <utility>

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#else
// Without the sanitizer's header the poisoning calls below vanish.
#define ASAN_POISON_MEMORY_REGION(address, size)
#define ASAN_UNPOISON_MEMORY_REGION(address, size)
#endif

namespace Veltrane::Memory {
namespace {

constexpr int32_t Temp = static_cast<int32_t>(Allocator::Temp);
constexpr int64_t ArenaSize = int64_t{1} << 30, Gap = 64;

struct Block {
    int32_t Owner;
    int64_t Size;
    char* Start;  ///< Before the padding that spoils the alignment.
};

std::mutex mutex;
std::unordered_map<void*, Block> blocks;
char* const arena =
    static_cast<char*>(mmap(nullptr, ArenaSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANON | MAP_NORESERVE, -1, 0));
int64_t arenaUsed = 0;
TempUsage tempUsage;
int32_t untilFailure = -1;
bool scribble = true;

char* TakeFromArena(int64_t size) {
    // Keeps starts at multiples of 64 and leaves 65 to 128 poisoned bytes after the block: a size
    // of 100 reserves 192.
    const int64_t reserved = (size / Gap + 2) * Gap;
    if (arena == MAP_FAILED || reserved > ArenaSize - arenaUsed) return nullptr;
    char* start = arena + std::exchange(arenaUsed, arenaUsed + reserved);
    ASAN_POISON_MEMORY_REGION(start, reserved);
    ASAN_UNPOISON_MEMORY_REGION(start, size);
    return start;
}

}  // namespace

void* MallocTracked(int64_t size, int32_t alignment, int32_t allocator, int32_t) {
    const std::lock_guard lock(mutex);
    // A count of 2 lets two calls through, and the third finds 0, returns null and leaves -1,
    // which turns the failure off again.
    if (untilFailure >= 0 && untilFailure-- == 0) return nullptr;
    char* start =
        allocator == Temp ? TakeFromArena(alignment + size) : static_cast<char*>(std::malloc(alignment + size));
    if (!start) return nullptr;

    // An arena start is a multiple of 64, so adding an alignment of 16 gives an address divisible
    // by 16 but not by 32.
    char* block = start + alignment;
    blocks[block] = {allocator, size, start};
    if (allocator == Temp) {
        tempUsage.Bytes += size;
        ++tempUsage.Taken;
    }
    return scribble ? std::memset(block, 0xA5, size) : block;
}

void FreeTracked(void* block, int32_t allocator) {
    const std::lock_guard lock(mutex);
    const auto entry = blocks.extract(block);
    // Null, a second free of the same block, and a block of another allocator all end up here.
    if (!entry || entry.mapped().Owner != allocator) {
        std::fprintf(stderr, "Allocator %d was given %p, which is not a block of its own\n", allocator, block);
        std::abort();
    }
    if (allocator == Temp) {
        // The memory is not reused before ReclaimTemp, so under the sanitizer a late access to it
        // is reported.
        ASAN_POISON_MEMORY_REGION(block, entry.mapped().Size);
        ++tempUsage.Freed;
    } else {
        std::free(entry.mapped().Start);
    }
}

TempUsage ReclaimTemp() {
    const std::lock_guard lock(mutex);
    if (tempUsage.Taken == 0) return {};
    std::erase_if(blocks, [](const auto& entry) { return entry.second.Owner == Temp; });
    ASAN_POISON_MEMORY_REGION(arena, arenaUsed);
    arenaUsed = 0;
    return std::exchange(tempUsage, {});
}

int64_t LiveBlocks() {
    const std::lock_guard lock(mutex);
    // The map still holds Temp blocks that were taken and not freed. With 5 entries, 3 Temp blocks
    // taken and 1 freed, 3 tracked blocks are live.
    return std::ssize(blocks) - (tempUsage.Taken - tempUsage.Freed);
}

void FailAfter(int32_t allocations) { untilFailure = allocations; }

void Scribble(bool on) { scribble = on; }

}  // namespace Veltrane::Memory
