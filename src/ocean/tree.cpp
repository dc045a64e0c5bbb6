// The ocean's triangle tree and its roots.

#include "landscape/tree_update.h"

namespace Veltrane::VELTRANE_BUILD {

/// The landscape's update, but for four things. The first levels are always split; the threshold is a float; and, as
/// follows from the record, corners carry a w and children carry no `LegSplit`.
void Execute(const VelOcean::UpdateTrianglesJob& job) {
    constexpr int32_t ForcedDepth = 3;
    TreeUpdate<VelOcean::Triangle, float>::Run(job, ForcedDepth);
}

/// The faces of an octahedron. Each has a pole for its apex, and shares its base edge with a face of the other half.
void Execute(const VelOcean::RootTrianglesJob& job) {
    Checks(job).List("RootTriangles", job.RootTriangles);

    const double r = job.Radius, n = -r;
    const double4 north{0, r, 0, 1}, south{0, n, 0, 1};
    const double4 ring[] = {{n, 0, 0, 1}, {0, 0, n, 1}, {r, 0, 0, 1}, {0, 0, r, 1}};
    Clear(job.RootTriangles);
    for (int32_t i = 0; i < 4; ++i) {
        Append(job.RootTriangles, MakeTriangle<VelOcean::Triangle>(north, ring[i], ring[(i + 1) % 4]));
    }
    for (int32_t i = 0; i < 4; ++i) {
        Append(job.RootTriangles, MakeTriangle<VelOcean::Triangle>(south, ring[(i + 1) % 4], ring[i]));
    }
}

}  // namespace Veltrane::VELTRANE_BUILD
