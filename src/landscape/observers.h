// The split test: whether a triangle looks large to one of the observers.
#pragma once

#include "platform/blocks.h"

namespace Veltrane::VELTRANE_BUILD {

/// An observer counts as near unless it compares as farther away than the corners, which a NaN never does.
template <class Job>
Condition IsNearAnObserver(const Job& job, const Vector3<Doubles>& a, const Vector3<Doubles>& b,
                           const Vector3<Doubles>& c) {
    const Vector3<Doubles> centroid = ((a + b) + c) / 3.0;
    const auto squaredDistance = [&](const auto& point) { return LengthSquared(point - centroid); };
    const auto larger = [](Doubles x, Doubles y) { return Select(x > y, x, y); };
    const Doubles r2 = larger(squaredDistance(a), larger(squaredDistance(b), squaredDistance(c)));

    Condition near{};
    for (const double3& observer : job.Observers) {
        const Doubles d2 = squaredDistance(observer);
        near = Either(near, Either(Not(d2 > r2), r2 / d2 > double{job.SplitThreshold}));
    }
    return near;
}

template <class Job, class Triangle>
void FindNearObservers(const Job& job, const Triangle* triangles, int32_t count, Block<bool>& near) {
    for (int32_t i = 0; i < count; i += LaneCount) {
        const auto seen = [&](auto Triangle::*corner) {
            const auto stored =
                GatherXyz([&](int32_t lane) { return triangles[std::min(i + lane, count - 1)].*corner; });
            return job.ShapeMode == 1 ? Normalize(stored) * job.Radius : stored;
        };
        const Condition lanes =
            IsNearAnObserver(job, seen(&Triangle::CornerA), seen(&Triangle::CornerB), seen(&Triangle::CornerC));
        for (int32_t lane = 0; lane < LaneCount; ++lane) near[i + lane] = lanes[lane] != 0;
    }
}

}  // namespace Veltrane::VELTRANE_BUILD
