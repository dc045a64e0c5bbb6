// Where a detail layer or a flatten area acts, and how strongly: a mask inside a box, or over the whole landscape.
// Both loops check the fields that they read before they call their body.
#pragma once

#include "landscape/maps.h"

namespace Veltrane::VELTRANE_BUILD {

/// Calls `change(coords, mask, heights)` for each block of vertices that reaches into the box, with their coordinates
/// in it. Only the vertices inside keep their changed heights.
template <class Job, class Body>
void ChangeHeightsInBox(const Job& job, Body change) {
    const Checks check(job);
    const int32_t total = check.Length("Points", job.Points);
    check.Length("Heights", job.Heights, total);
    const Mask mask(job);

    const auto [c0, c1, c2, c3] = job.BoxMatrix;
    const double3 xAxis = Xyz(c0), yAxis = Xyz(c1), zAxis = Xyz(c2), origin = Xyz(c3);
    ForEachBlock(total, [&](int32_t first, int32_t count) {
        MapCoords coords{count};
        Condition inside[BlockSize / LaneCount], some{}, all = ~Condition{};
        for (int32_t i = 0; i < count; i += LaneCount) {
            const Vector3<Doubles> p = Load(&job.Points[first], i, count);
            const Vector3<Doubles> b = ((xAxis * p.x + yAxis * p.y) + zAxis * p.z) + origin;
            const auto between = [](Doubles a) { return Both(a >= 0, a <= 1); };
            const Condition in = Both(Both(between(b.x), between(b.y)), between(b.z));
            // Far coordinates would be slow to sample, and the samples go unused.
            Store(coords.X, i, Select(in, b.x, Splat(0)));
            Store(coords.Y, i, Select(in, b.y, Splat(0)));
            inside[i / LaneCount] = in;
            some = Either(some, in);
            all = Both(all, in);
        }
        if (!Any(some)) return;

        Block<float> weights;
        mask.GetMask(coords, weights);
        double* heights = &job.Heights[first];
        if (All(all)) return change(coords, weights, heights);

        Block<double> changed;
        std::copy_n(heights, count, changed);
        change(coords, weights, changed);
        for (int32_t i = 0; i < count; ++i) {
            if (inside[i / LaneCount][i % LaneCount]) heights[i] = changed[i];
        }
    });
}

/// Calls `change(first, count, mask)` for each block of vertices.
template <class Job, class Body>
void ChangeHeightsEverywhere(const Job& job, Body change) {
    const Checks check(job);
    const int32_t total = check.Length("Heights", job.Heights);
    check.Length("MaskCoords", job.MaskCoords, total);
    check.Length("MaskOffsets", job.MaskOffsets, total);
    const Mask mask(job);

    const double offsetScale = job.MaskOffsetScale;
    ForEachBlock(total, [&](int32_t first, int32_t count) {
        MapCoords coords{count};
        for (int32_t i = 0; i < count; ++i) {
            coords.X[i] = job.MaskCoords[first + i].x + job.MaskOffsets[first + i].x * offsetScale;
            coords.Y[i] = job.MaskCoords[first + i].y + job.MaskOffsets[first + i].y * offsetScale;
        }
        Block<float> weights;
        mask.GetMask(coords, weights);
        change(first, count, weights);
    });
}

}  // namespace Veltrane::VELTRANE_BUILD
