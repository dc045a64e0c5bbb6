// Kernels work through their input in blocks, with one short loop per stage. Such loops keep the processor's pipeline
// full, and the compiler vectorises those that are not written on lanes.
#pragma once

#include <algorithm>

#include "platform/lanes.h"

namespace Veltrane::VELTRANE_BUILD {

inline constexpr int32_t BlockSize = 64;

/// A loop on lanes may read and write past a block's count, up to the next multiple of `LaneCount`.
template <class T>
using Block = T[BlockSize];

using Block3 = Vector3<Block<double>>;

/// Calls `body(first, count)` for consecutive blocks of the indices [0, total).
template <class Body>
void ForEachBlock(int32_t total, Body body) {
    for (int32_t first = 0; first < total;) {
        const int32_t count = std::min(BlockSize, total - first);
        body(first, count);
        first += count;
    }
}

inline double3 At(const Block3& block, int32_t i) { return {block.x[i], block.y[i], block.z[i]}; }

inline void Store(Block3& block, int32_t i, const double3& a) {
    block.x[i] = a.x;
    block.y[i] = a.y;
    block.z[i] = a.z;
}

inline Vector3<Doubles> Load(const Block3& block, int32_t i) {
    return {Load(block.x, i), Load(block.y, i), Load(block.z, i)};
}

inline void Store(Block3& block, int32_t i, const Vector3<Doubles>& a) {
    Store(block.x, i, a.x);
    Store(block.y, i, a.y);
    Store(block.z, i, a.z);
}

/// The elements from `i` on of a host's array of `count`. Lanes past its end repeat the last one.
inline Vector3<Doubles> Load(const double3* array, int32_t i, int32_t count) {
    const double3* first = array + i;
    if (count - i >= LaneCount) return GatherXyz([&](int32_t lane) { return first[lane]; });
    return GatherXyz([&](int32_t lane) { return first[std::min(lane, count - i - 1)]; });
}

}  // namespace Veltrane::VELTRANE_BUILD
