// The landscape: its triangle tree, and the chain of kernels that turns one triangle into a patch of vertices:
//
//     set-up -> base heights -> any detail layers and flatten areas -> displacement
//
// Index i is the same vertex in every per-vertex array of a chain. One array of each job gives the vertex count, and
// the host guarantees that the other per-vertex arrays are at least as long. With a count of 0 nothing is looked at.
//
// A map is row-major, with texels of 8 or 16 bits that stand for 0..1. Texel (c, r) lies at the coordinate
// (c / width, r / height). The host guarantees that a map in use is at least 1 x 1 and holds width * height texels.
//   - A height or detail map uses its 16-bit array unless that is empty. If both are, there is no map.
//   - A mask uses its 16-bit array if that has more than one element, otherwise its 8-bit array, and must be there.
//     It is sampled bilinearly and does not blend across its edges: coordinates below 0 read the first texel, and it
//     starts over at 1.
#pragma once

#include "veltrane/tree.h"

namespace Veltrane::VelLandscape {

using TriangleHash = Veltrane::TriangleHash;

struct Triangle {
    double3 CornerA;           ///< The apex.
    double3 CornerB, CornerC;  ///< The base edge.
    int32_t Depth;             ///< The host's value on a root, one more on each child.
    Flag Split;                ///< Set if the triangle has children.
    Flag LegSplit;             ///< Set if its parent was split at an edge other than the base, to close a crack.
    uint8_t Padding[2];
    TriangleHash Hash;  ///< `MakeTriangleHash` of the corners.
};

/// See `UpdateTreeJob`.
using UpdateTrianglesJob = UpdateTreeJob<Triangle, double>;

/// Set-up of a patch on a sphere around the origin. u is the longitude, 0..1 around the y axis; v is an approximate
/// latitude on the same scale, 0.05..0.45; the polar weight w rises from 0 to 1 as |direction.y| goes from 0.7 to 0.73.
struct SphereVerticesJob {
    double Radius;
    double3 CornerA, CornerB, CornerC;  ///< They need not lie on the sphere.
    NativeArray<double3> Weights;       ///< Read: each vertex's weights of the three corners.
    NativeArray<double3> Points;        ///< Out: the position at height 0.
    NativeArray<double3> Directions;    ///< Out: the unit vector that heights follow. Gives the count.
    NativeArray<double4> Coords;        ///< Out: (u, v, direction.x / 4, direction.z / 4); zw serves near the poles.
    NativeArray<double4> MaskCoords;    ///< Out: (u, 2v, 1 - w, w).
    NativeArray<double4> MaskOffsets;   ///< Out: (0, the sign of direction.y, 0, 0).
};

/// Set-up of a patch on a flat landscape, with (u, v) = (x, z) / Size + 0.5.
struct FlatVerticesJob {
    int32_t Size;  ///< The side of the square around the origin that the maps cover.
    double3 CornerA, CornerB, CornerC;
    NativeArray<double3> Weights;      ///< Read: each vertex's weights of the three corners.
    NativeArray<double3> Points;       ///< Out: the position at height 0.
    NativeArray<double3> Directions;   ///< Out: (0, 1, 0). Gives the count.
    NativeArray<double4> Coords;       ///< Out: (u, v, 0, 0).
    NativeArray<double4> MaskCoords;   ///< Out: (u, v, -1, -1).
    NativeArray<double4> MaskOffsets;  ///< Out: zeros.
};

/// Set-up for given points on a sphere. The outputs are those of `SphereVerticesJob`.
struct SphereCoordsJob {
    double Radius;
    NativeArray<double3> Directions;   ///< Out. A point without a direction gets (0, 0, 1).
    NativeArray<double4> Coords;       ///< Out.
    NativeArray<double4> MaskCoords;   ///< Out.
    NativeArray<double4> MaskOffsets;  ///< Out.
    NativeArray<double3> Points;       ///< Read, then moved onto the sphere. Gives the count.
};

/// Set-up for given points on a flat landscape. The outputs are those of `FlatVerticesJob`.
struct FlatCoordsJob {
    double Size;
    NativeArray<double3> Directions;   ///< Out. Gives the count.
    NativeArray<double4> Coords;       ///< Out.
    NativeArray<double4> MaskCoords;   ///< Out.
    NativeArray<double4> MaskOffsets;  ///< Out.
    NativeArray<double3> Points;       ///< Read; y is set to 0.
};

/// Base heights: a bicubic sample of the height map * HeightScale + HeightOffset, or 0 where there is no map.
/// Columns wrap around. Rows do too, or else the sample does not blend across the top and bottom edges.
template <bool WrapRows>
struct BaseHeightsJob {
    int2 HeightSize;
    double HeightOffset;
    double HeightScale;
    NativeArray<uint8_t> HeightData8;
    NativeArray<uint16_t> HeightData16;
    NativeArray<double4> Coords;  ///< Read: xy is the map coordinate.
    NativeArray<double> Heights;  ///< Out. Gives the count.
};
using SampleHeightsJob = BaseHeightsJob<true>;
using SampleHeightsWrapXJob = BaseHeightsJob<false>;

/// Moves the heights inside a box by (TargetHeight - height) * mask * Strength.
struct LocalFlattenJob {
    NativeArray<double3> Points;  ///< Read. Gives the count.
    NativeArray<double> Heights;  ///< Read and written.
    NativeArray<uint8_t> MaskData8;
    NativeArray<uint16_t> MaskData16;
    int2 MaskSize;
    Flag MaskInvert;      ///< Use 1 - mask.
    double4x4 BoxMatrix;  ///< Takes the box onto the unit cube, faces included. The mask covers the cube's xy.
    double TargetHeight;
    double Strength;  ///< Not limited to 0..1.
};

/// Moves all heights by (TargetHeight - height) * mask * Strength.
struct GlobalFlattenJob {
    NativeArray<double4> MaskCoords;   ///< Read: xy is the mask coordinate.
    NativeArray<double4> MaskOffsets;  ///< Read: xy * MaskOffsetScale is added to it.
    NativeArray<double> Heights;       ///< Read and written. Gives the count.
    double TargetHeight;
    double Strength;  ///< Not limited to 0..1.
    NativeArray<uint8_t> MaskData8;
    NativeArray<uint16_t> MaskData16;
    int2 MaskSize;
    float MaskOffsetScale;
    Flag MaskInvert;  ///< Use 1 - mask.
};

/// Makes the mesh's vertices: point + direction * height - anchor. The anchor is the floor of the first displaced
/// point; it is not written, so a host that needs it computes it likewise.
struct DisplaceJob {
    NativeArray<double3> Points;      ///< Read.
    NativeArray<double3> Directions;  ///< Read. Gives the count.
    NativeArray<double> Heights;      ///< Read.
    uint8_t HostData[16];             ///< Not read.
    NativeArray<float4> Vertices;     ///< Out, with w = 0.
};

/// Takes direction * height off every point.
struct UndisplaceJob {
    NativeArray<double3> Directions;  ///< Read.
    NativeArray<double> Heights;      ///< Read.
    NativeList<double3> Points;       ///< Read and written, never resized. Gives the count.
};

static_assert(sizeof(Triangle) == 152 && sizeof(UpdateTrianglesJob) == 80);
static_assert(sizeof(SphereVerticesJob) == 176 && sizeof(FlatVerticesJob) == 176);
static_assert(sizeof(SphereCoordsJob) == 88 && sizeof(FlatCoordsJob) == 88);
static_assert(sizeof(SampleHeightsJob) == 88 && sizeof(SampleHeightsWrapXJob) == 88);
static_assert(sizeof(LocalFlattenJob) == 224 && sizeof(GlobalFlattenJob) == 112);
static_assert(sizeof(DisplaceJob) == 80 && sizeof(UndisplaceJob) == 40);

}  // namespace Veltrane::VelLandscape

// A detail layer adds (sample * DetailScale + DetailOffset) * mask to the heights. The detail map repeats on both axes.
// A layer without one does nothing, whatever else it is given.
namespace Veltrane::VelLandscapeDetail {

/// A layer inside a box, sampled bicubically.
struct LocalJob {
    NativeArray<double3> Points;  ///< Read. Gives the count.
    NativeArray<double> Heights;  ///< Read and written.
    NativeArray<uint8_t> DetailData8;
    NativeArray<uint16_t> DetailData16;
    int2 DetailSize;
    double DetailOffset;
    double DetailScale;
    NativeArray<uint8_t> MaskData8;
    NativeArray<uint16_t> MaskData16;
    int2 MaskSize;
    Flag MaskInvert;      ///< Use 1 - mask.
    double4x4 BoxMatrix;  ///< Takes the box onto the unit cube, faces included. The mask covers the cube's xy.
    double2 Tiling;       ///< Repeats of the detail map across the box.
};

/// A layer over the whole landscape, sampled bilinearly. If the first vertex has MaskCoords.z >= 0, as on a sphere,
/// every vertex takes samples at Coords.xy and Coords.zw, weighted by MaskCoords.z and .w. Otherwise it takes one.
struct GlobalJob {
    NativeArray<double4> Coords;       ///< Read: the detail coordinates.
    NativeArray<double4> MaskCoords;   ///< Read: xy is the mask coordinate.
    NativeArray<double4> MaskOffsets;  ///< Read: xy * MaskOffsetScale is added to it.
    NativeArray<double> Heights;       ///< Read and written. Gives the count.
    NativeArray<uint8_t> DetailData8;
    NativeArray<uint16_t> DetailData16;
    int2 DetailSize;
    double DetailOffset;
    double DetailScale;
    NativeArray<uint8_t> MaskData8;
    NativeArray<uint16_t> MaskData16;
    int2 MaskSize;
    float MaskOffsetScale;
    Flag MaskInvert;  ///< Use 1 - mask.
    double2 Tiling;   ///< Repeats of the detail map per unit of Coords.
};

static_assert(sizeof(LocalJob) == 280 && sizeof(GlobalJob) == 184);

}  // namespace Veltrane::VelLandscapeDetail
