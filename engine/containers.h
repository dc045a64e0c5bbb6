// The host's side of the arrays and lists in job data.
#pragma once

#include <algorithm>
#include <bit>
#include <span>
#include <vector>

#include "engine/memory.h"

namespace Veltrane {

template <class T>
NativeArray<T> View(std::vector<T>& elements) {
    return {elements.data(), static_cast<int32_t>(elements.size()), 0};
}

/// Gives a list a block of exactly this capacity, which must hold its records, or with 0 takes its block away.
template <class T>
void SetCapacity(NativeList<T> list, int32_t capacity) {
    UnsafeList<T>& header = *list.Header;
    const auto allocator = static_cast<int32_t>(header.Handle.Index);
    void* block =
        capacity > 0 ? Memory::MallocTracked(capacity * int64_t{sizeof(T)}, alignof(T), allocator, 0) : nullptr;
    if (block) std::copy_n(header.Data, header.Length, static_cast<T*>(block));
    if (header.Data) Memory::FreeTracked(header.Data, allocator);
    header.Data = static_cast<T*>(block);
    header.Capacity = capacity;
}

template <class T>
void Add(NativeList<T> list, std::span<const std::type_identity_t<T>> records) {
    const auto length = static_cast<uint32_t>(list.Length() + records.size());
    if (length > static_cast<uint32_t>(list.Header->Capacity))
        SetCapacity(list, static_cast<int32_t>(std::bit_ceil(length)));
    std::copy(records.begin(), records.end(), list.end());
    list.Header->Length = static_cast<int32_t>(length);
}

template <class T>
void Add(NativeList<T> list, const T& record) {
    Add(list, std::span(&record, 1));
}

/// A list that owns its header and its block.
template <class T>
class HostList : public NativeList<T> {
public:
    explicit HostList(Allocator allocator = Allocator::Persistent)
        : NativeList<T>{new UnsafeList<T>{nullptr, 0, 0, {allocator, 0}}} {}
    HostList(const HostList&) = delete;
    HostList& operator=(const HostList&) = delete;
    ~HostList() {
        SetCapacity<T>(*this, 0);
        delete this->Header;
    }
};

}  // namespace Veltrane
