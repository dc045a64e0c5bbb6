// The ocean's triangle tree.
#pragma once

#include "veltrane/tree.h"

namespace Veltrane::VelOcean {

using TriangleHash = Veltrane::TriangleHash;

/// The w of a corner is the host's: a midpoint takes the mean of its edge's ends, and nothing else reads it.
struct Triangle {
    double4 CornerA;           ///< The apex.
    double4 CornerB, CornerC;  ///< The base edge.
    Flag Split;                ///< Set if the triangle has children.
    uint8_t Padding[3];
    int32_t Depth;      ///< The host's value on a root, one more on each child.
    TriangleHash Hash;  ///< `MakeTriangleHash` of the corners' x, y and z.
};

/// See `UpdateTreeJob`. Triangles of a `Depth` below 3 are split wherever the observers are, and without any, as far
/// as `MaxDepth` and `MaxSplits` allow.
using UpdateTrianglesJob = UpdateTreeJob<Triangle, float>;

/// Makes the eight faces of an octahedron, with `Depth` 0 and w = 1.
struct RootTrianglesJob {
    float Radius;                        ///< The distance of its vertices from the origin, along the axes.
    NativeList<Triangle> RootTriangles;  ///< Out: cleared, then filled.
};

static_assert(sizeof(Triangle) == 176 && sizeof(UpdateTrianglesJob) == 72 && sizeof(RootTrianglesJob) == 16);

}  // namespace Veltrane::VelOcean
