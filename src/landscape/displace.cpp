// The end of the per-vertex chain: moving points along their directions by their heights, and back.

#include "platform/checks.h"
#include "platform/vectors.h"

namespace Veltrane::VELTRANE_BUILD {

/// Vertices are relative to the floor of the first one, which keeps single precision adequate at planet scale.
void Execute(const VelLandscape::DisplaceJob& job) {
    const Checks check(job);
    const int32_t count = check.Length("Directions", job.Directions);
    if (count == 0) return;
    check.Length("Points", job.Points, count);
    check.Length("Heights", job.Heights, count);
    check.Length("Vertices", job.Vertices, count);

    const auto displaced = [&](int32_t i) { return job.Points[i] + job.Directions[i] * job.Heights[i]; };
    const double3 anchor = Floor(displaced(0));
    for (int32_t i = 0; i < count; ++i) job.Vertices[i] = ToFloat4(displaced(i) - anchor, 0);
}

void Execute(const VelLandscape::UndisplaceJob& job) {
    const Checks check(job);
    const int32_t count = check.List("Points", job.Points);
    if (count == 0) return;
    check.Length("Directions", job.Directions, count);
    check.Length("Heights", job.Heights, count);

    for (int32_t i = 0; i < count; ++i) job.Points[i] = job.Points[i] - job.Directions[i] * job.Heights[i];
}

}  // namespace Veltrane::VELTRANE_BUILD
