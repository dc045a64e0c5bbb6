/*
 * Writes positions, directions and texture coordinates for spherical and flat patches, and moves
 * vertices along their directions by Heights. The vertex and coords jobs share WriteSphereVertex
 * or WriteFlatVertex. DisplaceJob then needs their points and directions together with finished
 * heights, and UndisplaceJob takes such a displacement off again.
 */
#include "tests/plain/arithmetic.h"

namespace Veltrane::Plain {
namespace {

template <class Job>
void WriteSphereVertex(const Job& job, int32_t i, double3 n) {
    job.Points[i] = n * job.Radius;
    job.Directions[i] = n;
    const double s = Saturate((std::abs(n.y) - 0.699999988079071044921875) * 30);
    // A smoothstep that hands over from the (u, v) sample to the one on m.x and m.z towards the
    // poles: w is 0 up to |n.y| = 0.7, 0.5 at about 0.7167 and 1 from about 0.7333.
    const double w = (3 - (s + s)) * (s * s);
    const double3 m = Normalize(n);
    const double u = Math.Atan2(m.z, m.x) / 6.283185307179586 + 0.5;
    // The arcsine series up to the fifth power: y = 1 gives 1 + 1/6 + 3/40, about 1.2417.
    const double y = m.y, series = (y + ((y * y) * y) / 6) + (((((3 * y) * y) * y) * y) * y) / 40;
    const double v = (series / 3.141592653589793 + 0.5) * 0.5;
    job.Coords[i] = {u, v, m.x * 0.25, m.z * 0.25};
    job.MaskCoords[i] = {u, v + v, 1 - w, w};
    job.MaskOffsets[i] = {0, n.y > 0 ? 1.0 : n.y < 0 ? -1.0 : 0.0, 0, 0};
}

template <class Job>
void WriteFlatVertex(const Job& job, int32_t i, double3 p) {
    const double2 uv{p.x / job.Size + 0.5, p.z / job.Size + 0.5};
    job.Directions[i] = {0, 1, 0};
    job.Coords[i] = {uv.x, uv.y, 0, 0};
    // The negative z makes the global detail job take a single sample.
    job.MaskCoords[i] = {uv.x, uv.y, -1, -1};
    job.MaskOffsets[i] = {};
}

}  // namespace

void Execute(const VelLandscape::SphereVerticesJob& job) {
    for (int32_t i = 0; i < job.Directions.Length; ++i) {
        const auto [a, b, c] = job.Weights[i];
        WriteSphereVertex(job, i, Normalize((job.CornerA * a + job.CornerB * b) + job.CornerC * c));
    }
}

void Execute(const VelLandscape::SphereCoordsJob& job) {
    for (int32_t i = 0; i < job.Points.Length; ++i) {
        const double length = std::sqrt(Dot(job.Points[i], job.Points[i]));
        // A point at the origin has no direction, so a fixed one replaces the division by 0.
        WriteSphereVertex(job, i, length > 0 ? job.Points[i] / length : double3{0, 0, 1});
    }
}

void Execute(const VelLandscape::FlatVerticesJob& job) {
    const double3 anchor = Floor(job.CornerA);
    // The weights work on small offsets, which keeps precision far from the origin: 1000000.25
    // becomes 0.25.
    const double3 offsetA = job.CornerA - anchor, offsetB = job.CornerB - anchor, offsetC = job.CornerC - anchor;
    for (int32_t i = 0; i < job.Directions.Length; ++i) {
        const auto [a, b, c] = job.Weights[i];
        job.Points[i] = ((offsetA * a + offsetB * b) + offsetC * c) + anchor;
        WriteFlatVertex(job, i, job.Points[i]);
    }
}

void Execute(const VelLandscape::FlatCoordsJob& job) {
    for (int32_t i = 0; i < job.Directions.Length; ++i) {
        WriteFlatVertex(job, i, job.Points[i]);
        job.Points[i].y = 0;
    }
}

void Execute(const VelLandscape::DisplaceJob& job) {
    if (job.Directions.Length == 0) return;
    const double3 anchor = Floor(job.Points[0] + job.Directions[0] * job.Heights[0]);
    for (int32_t i = 0; i < job.Directions.Length; ++i) {
        // The anchor is taken off in double, before the narrowing to float.
        job.Vertices[i] = ToFloat4((job.Points[i] + job.Directions[i] * job.Heights[i]) - anchor, 0);
    }
}

void Execute(const VelLandscape::UndisplaceJob& job) {
    for (int32_t i = 0; i < job.Points.Length(); ++i)
        job.Points[i] = job.Points[i] - job.Directions[i] * job.Heights[i];
}

}  // namespace Veltrane::Plain
