// Growing the engine's lists, and scratch memory. Hosts rely on the capacities and on which allocator serves.
#pragma once

#include <algorithm>
#include <bit>

#include "platform/services.h"

namespace Veltrane::VELTRANE_BUILD {

template <class T>
T* AllocateArray(int64_t count, Allocator allocator) {
    return static_cast<T*>(Allocate(count * int64_t{sizeof(T)}, alignof(T), allocator));
}

/// Uninitialised elements that last until the job ends.
template <class T>
T* Scratch(int64_t count) {
    return count > 0 ? AllocateArray<T>(count, Allocator::Temp) : nullptr;
}

/// Moves a list into a larger block. The list is untouched until that block is there.
template <class T>
void ResizeExact(UnsafeList<T>& list, int32_t capacity) {
    T* block = AllocateArray<T>(capacity, list.Handle.Index);
    std::copy_n(list.Data, list.Length, block);
    if (list.Data) Free(list.Data, list.Handle.Index);
    list.Data = block;
    list.Capacity = capacity;
}

/// Grows a list that cannot hold `count` records to the next power of two.
template <class T>
void Reserve(NativeList<T> list, int64_t count) {
    if (count <= list.Header->Capacity) [[likely]] {
        return;
    }
    if (count > INT32_MAX) Refuse("A list must grow, but it holds %d records, which is the limit", list.Length());
    ResizeExact(*list.Header, static_cast<int32_t>(std::min<uint64_t>(std::bit_ceil<uint64_t>(count), INT32_MAX)));
}

template <class T>
void Clear(NativeList<T> list) {
    list.Header->Length = 0;
}

/// May move the list's records, so `record` must not be one of them.
template <class T>
void Append(NativeList<T> list, const T& record) {
    Reserve(list, int64_t{list.Length()} + 1);
    list[list.Header->Length++] = record;
}

template <class T>
void CopyList(NativeList<T> target, NativeList<T> source) {
    Reserve(target, source.Length());
    std::copy_n(source.begin(), source.Length(), target.begin());
    target.Header->Length = source.Length();
}

}  // namespace Veltrane::VELTRANE_BUILD
