// The memory behind a job's arrays and lists, with a way to compare all of it before and after, or between two runs.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/containers.h"
#include "veltrane/kernels.h"

namespace Veltrane {

using Numbers = std::vector<double>;

/// Appends every number in a value. A double holds each of them exactly.
template <class T>
void Flatten(Numbers& numbers, const T& value) {
    const auto all = [&](const auto&... members) { (Flatten(numbers, members), ...); };
    if constexpr (std::is_arithmetic_v<T>) {
        numbers.push_back(value);
    } else if constexpr (requires { value.begin(); }) {
        for (const auto& element : value) all(element);
    } else if constexpr (requires { value.Hash; }) {
        all(value.CornerA, value.CornerB, value.CornerC, value.Depth, value.Split);
        all(value.Hash.CornerLow, value.Hash.CornerMid, value.Hash.CornerHigh);
        if constexpr (requires { value.LegSplit; }) all(value.LegSplit);
    } else {
        all(value.x, value.y);
        if constexpr (requires { value.z; }) all(value.z);
        if constexpr (requires { value.w; }) all(value.w);
    }
}

template <class T>
Numbers NumbersOf(const T& value) {
    Numbers numbers;
    Flatten(numbers, value);
    return numbers;
}

/// Describes the first difference in bits, or is empty. Any NaN stands for any other.
std::string Difference(const Numbers& found, const Numbers& expected);

class Host {
public:
    /// An array that is aligned no better than its scalar, and whose block ends with its last element.
    template <class T>
    NativeArray<T> Array(const std::string& name, const std::vector<T>& elements) {
        const auto length = static_cast<int32_t>(elements.size());
        const NativeList<T> list = List(name, elements, length);
        return {list.begin(), length, 0};
    }

    template <class T>
    NativeList<T> List(const std::string& name, const std::vector<T>& records, int32_t capacity,
                       Allocator allocator = Allocator::Persistent) {
        const auto list = std::make_shared<HostList<T>>(allocator);
        SetCapacity<T>(*list, capacity);
        Add<T>(*list, records);
        buffers.push_back({name, [list] {
                               Numbers numbers = NumbersOf(*list);
                               numbers.push_back(list->Header->Capacity);
                               return numbers;
                           }});
        return *list;
    }

    /// Describes the first array or list that differs from its counterpart in content or capacity, or is empty.
    friend std::string Difference(const Host& found, const Host& expected);

private:
    struct Buffer {
        std::string Name;
        std::function<Numbers()> Read;  ///< Owns the memory.
    };
    std::vector<Buffer> buffers;
};

}  // namespace Veltrane
