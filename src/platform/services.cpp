/*
 * Checks and forwards requests to the engine's service slots, and ends the job when one cannot be
 * met. Bad data and failed allocations both leave through Abort, with a message formatted on the
 * stack, so reporting needs no memory from the engine.
 */
#include "platform/services.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>

namespace Veltrane {
namespace {

// Both formatting calls cut a longer message to 255 characters and a terminator.
constexpr int MessageSize = 256;

[[noreturn]] void Abort(const char* exceptionType, const char* message) {
    services.Abort(exceptionType, message);
    __builtin_trap();  // The service must not return: going on would corrupt the host's memory.
}

}  // namespace

// Constant initialisation zeroes the slots before any dynamic initialiser runs, so none can
// overwrite slots filled at start-up.
constinit ServiceSlots services{};

void Refuse(const char* format, ...) {
    char message[MessageSize];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    Abort("System.ArgumentException", message);
}

void* Allocate(int64_t size, int32_t alignment, Allocator allocator) {
    const auto index = static_cast<int32_t>(allocator);
    if (allocator < Allocator::Temp || allocator > Allocator::AudioKernel) {
        Refuse("A list must grow to %" PRId64 " bytes, but its allocator is %d; only 2 to 5 can serve", size, index);
    }
    if (void* block = services.MallocTracked(size, alignment, index, 0)) return block;

    char message[MessageSize];
    std::snprintf(message, sizeof message, "Out of memory: allocator %d has no block of %" PRId64 " bytes", index,
                  size);
    Abort("System.OutOfMemoryException", message);
}

void Free(void* block, Allocator allocator) { services.FreeTracked(block, static_cast<int32_t>(allocator)); }

}  // namespace Veltrane
