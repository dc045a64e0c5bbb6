// Views of the arrays and lists that a host owns. The host keeps them alive for a call, and lets no other job write
// them, or read what the kernel writes, until it returns.
#pragma once

#include <cstdint>

namespace Veltrane {

/// The engine's own allocators. Higher indices are those that a game has registered.
enum class Allocator : uint16_t { Invalid, None, Temp, TempJob, Persistent, AudioKernel };

struct AllocatorHandle {
    Allocator Index;
    uint16_t Version;
};

/// A fixed number of elements. They need no alignment beyond their scalar's, and no slack behind them.
template <class T>
struct NativeArray {
    T* Data;
    int32_t Length;
    int32_t AllocatorLabel;  ///< Not read.

    T& operator[](int64_t index) const { return Data[index]; }
    T* begin() const { return Data; }
    T* end() const { return Data + Length; }
};

/// A list's header, with 0 <= Length <= Capacity. A kernel grows a list that is too small to the next power of two,
/// from the list's own allocator, and never shrinks it. Only `Temp` to `AudioKernel` can serve: with any other
/// allocator the job ends through `burst_abort` where the list would have to grow.
template <class T>
struct UnsafeList {
    T* Data;
    int32_t Length;
    int32_t Capacity;
    AllocatorHandle Handle;
};

/// A growable list. Its header must exist even when it is empty.
template <class T>
struct NativeList {
    UnsafeList<T>* Header;

    int32_t Length() const { return Header->Length; }
    T& operator[](int64_t index) const { return Header->Data[index]; }
    T* begin() const { return Header->Data; }
    T* end() const { return Header->Data + Header->Length; }
};

static_assert(sizeof(AllocatorHandle) == 4 && sizeof(NativeArray<char>) == 16);
static_assert(sizeof(UnsafeList<char>) == 24 && sizeof(NativeList<char>) == 8);

}  // namespace Veltrane
