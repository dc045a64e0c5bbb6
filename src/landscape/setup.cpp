// The start of the per-vertex chain: positions, directions and map coordinates, on a sphere or on a plane.

#include <numbers>

#include "platform/atan2.h"
#include "platform/blocks.h"
#include "platform/checks.h"

namespace Veltrane::VELTRANE_BUILD {
namespace {

template <class Job>
void CheckOutputs(const Job& job, int32_t count) {
    const Checks check(job);
    check.Length("Points", job.Points, count);
    check.Length("Directions", job.Directions, count);
    check.Length("Coords", job.Coords, count);
    check.Length("MaskCoords", job.MaskCoords, count);
    check.Length("MaskOffsets", job.MaskOffsets, count);
}

template <class T>
Vector3<T> Combine(const double3& a, const double3& b, const double3& c, const Vector3<T>& weights) {
    return (a * weights.x + b * weights.y) + c * weights.z;
}

Doubles Longitude(const Vector3<Doubles>& direction) {
    return Atan2(direction.z, direction.x) / (2 * std::numbers::pi) + 0.5;
}

/// Three terms of the arc sine only: shaders and authored maps use the same series.
Doubles Latitude(Doubles y) {
    const Doubles angle = (y + y * y * y / 6.0) + 3.0 * y * y * y * y * y / 40.0;
    return (angle / std::numbers::pi + 0.5) * 0.5;
}

/// Blends over to the planar coordinates near the poles. The ramp starts at the float 0.7, as it does in shaders.
Doubles PolarWeight(Doubles y) {
    const Doubles s = Saturate((Abs(y) - double{0.7f}) * 30.0);
    return (3.0 - (s + s)) * (s * s);
}

Doubles Sign(Doubles y) { return Select(Abs(y) > 0, FlipSign(Splat(1), y), Splat(0)); }

/// Writes the five outputs. `directionOf(source)` gives the unit directions for some elements of `sources`.
template <class Job, class Function>
void PlaceOnSphere(const Job& job, NativeArray<double3> sources, int32_t total, Function directionOf) {
    const double radius = job.Radius;
    ForEachBlock(total, [&](int32_t first, int32_t count) {
        Block3 n, m;  // The direction, and the same normalised once more for the coordinates.
        Block<double> u, v, polar, hemisphere;
        for (int32_t i = 0; i < count; i += LaneCount) Store(n, i, directionOf(Load(&sources[first], i, count)));
        for (int32_t i = 0; i < count; i += LaneCount) {
            Store(m, i, Normalize(Load(n, i)));
            Store(polar, i, PolarWeight(Load(n.y, i)));
            Store(hemisphere, i, Sign(Load(n.y, i)));
        }
        for (int32_t i = 0; i < count; i += LaneCount) {
            Store(u, i, Longitude(Load(m, i)));
            Store(v, i, Latitude(Load(m.y, i)));
        }
        for (int32_t i = 0; i < count; ++i) {
            job.Points[first + i] = At(n, i) * radius;
            job.Directions[first + i] = At(n, i);
            job.Coords[first + i] = {u[i], v[i], m.x[i] * 0.25, m.z[i] * 0.25};
            job.MaskCoords[first + i] = {u[i], v[i] + v[i], 1 - polar[i], polar[i]};
            job.MaskOffsets[first + i] = {0, hemisphere[i], 0, 0};
        }
    });
}

/// Writes the five outputs of one vertex. The negative weights tell the detail layers that the landscape is flat.
template <class Job>
void PlaceOnPlane(const Job& job, int32_t i, const double3& point, double size) {
    const double u = point.x / size + 0.5, v = point.z / size + 0.5;
    job.Points[i] = point;
    job.Directions[i] = {0, 1, 0};
    job.Coords[i] = {u, v, 0, 0};
    job.MaskCoords[i] = {u, v, -1, -1};
    job.MaskOffsets[i] = {0, 0, 0, 0};
}

}  // namespace

void Execute(const VelLandscape::SphereVerticesJob& job) {
    const Checks check(job);
    const int32_t count = check.Length("Directions", job.Directions);
    if (count == 0) return;
    check.Length("Weights", job.Weights, count);
    CheckOutputs(job, count);

    PlaceOnSphere(job, job.Weights, count, [&](const Vector3<Doubles>& weights) {
        return Normalize(Combine(job.CornerA, job.CornerB, job.CornerC, weights));
    });
}

void Execute(const VelLandscape::SphereCoordsJob& job) {
    const int32_t count = Checks(job).Length("Points", job.Points);
    if (count == 0) return;
    CheckOutputs(job, count);

    PlaceOnSphere(job, job.Points, count, [](const Vector3<Doubles>& point) -> Vector3<Doubles> {
        const Doubles length = Sqrt(LengthSquared(point));
        const Vector3<Doubles> n = point / length;
        const Condition proper = length > 0;
        return {Select(proper, n.x, Splat(0)), Select(proper, n.y, Splat(0)), Select(proper, n.z, Splat(1))};
    });
}

/// Combines offsets from the floor of the first corner, which keeps the fractions of large coordinates.
void Execute(const VelLandscape::FlatVerticesJob& job) {
    const Checks check(job);
    const int32_t count = check.Length("Directions", job.Directions);
    if (count == 0) return;
    check.Length("Weights", job.Weights, count);
    CheckOutputs(job, count);

    const double size = job.Size;
    const double3 anchor = Floor(job.CornerA);
    const double3 a = job.CornerA - anchor, b = job.CornerB - anchor, c = job.CornerC - anchor;
    for (int32_t i = 0; i < count; ++i) PlaceOnPlane(job, i, Combine(a, b, c, job.Weights[i]) + anchor, size);
}

void Execute(const VelLandscape::FlatCoordsJob& job) {
    const int32_t count = Checks(job).Length("Directions", job.Directions);
    if (count == 0) return;
    CheckOutputs(job, count);

    const double size = job.Size;
    for (int32_t i = 0; i < count; ++i) PlaceOnPlane(job, i, {job.Points[i].x, 0, job.Points[i].z}, size);
}

}  // namespace Veltrane::VELTRANE_BUILD
