// What the landscape's and the ocean's triangle trees share: the key of a triangle and the update's job record.
#pragma once

#include "veltrane/containers.h"
#include "veltrane/values.h"

namespace Veltrane {

/// The identity of a triangle: its corners in ascending order of x, then y, then z. Two keys are equal when their nine
/// numbers compare equal, so -0 equals +0 and a key with a NaN equals none.
struct TriangleHash {
    double3 CornerLow, CornerMid, CornerHigh;
};

/// The key of the corners A, B and C. Corners that compare equal keep their order.
inline TriangleHash MakeTriangleHash(const double3& a, const double3& b, const double3& c) {
    const auto order = [](const double3*& u, const double3*& v) {
        if (u->x != v->x ? u->x < v->x : u->y != v->y ? u->y < v->y : u->z <= v->z) return;
        const double3* later = u;
        u = v;
        v = later;
    };
    const double3 *low = &a, *mid = &b, *high = &c;
    order(low, mid);
    order(low, high);
    order(mid, high);
    return {*low, *mid, *high};
}

/// One update of a triangle tree. It starts again from the roots, halves triangles near the observers at their base
/// edge, coarsest first, halves their neighbours until no crack is left, and reports how the tree has changed.
///
/// A split triangle stays in the list with `Split` set, and its two children are appended. A triangle that a split
/// would not make smaller (no area, a corner that is not finite, or down to the last bits of its coordinates) stays a
/// leaf.
///
/// The host guarantees six distinct lists, and that every record's `Hash` is the key of its corners. If a list cannot
/// grow, the job ends with the four written lists unfinished: clear `Triangles` and start again.
template <class Triangle, class Threshold>
struct UpdateTreeJob {
    NativeList<Triangle> RootTriangles;  ///< Read.
    NativeList<double3> Observers;       ///< Read.
    /// A triangle is split when an observer is no farther from its centroid than its farthest corner is, or when the
    /// square of (corner's distance / observer's distance) exceeds this.
    Threshold SplitThreshold;
    int32_t ShapeMode;  ///< 1: that test sees the corners projected onto the sphere. Otherwise: as they are stored.
    double Radius;      ///< Of that sphere, which is centred at the origin.
    int32_t MaxDepth;   ///< Triangles of this depth or more are split only to close cracks.
    /// The budget of one update. Closing cracks is free, and so is a split whose children were in the previous tree.
    int32_t MaxSplits;
    NativeList<Triangle> Triangles;         ///< In: the previous tree, at first empty. Out: the new tree.
    NativeList<Triangle> AddedTriangles;    ///< Out: new records whose key was not in the previous tree.
    NativeList<Triangle> RemovedTriangles;  ///< Out: previous records whose key is not in the new tree.
    NativeList<Triangle> ChangedTriangles;  ///< Out: new records whose `Split` differs from the previous tree's.
};

static_assert(sizeof(TriangleHash) == 72);

}  // namespace Veltrane
