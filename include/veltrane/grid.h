// Kernels over row-major grids of pixels or heights, and two entries that do no work.
#pragma once

#include "veltrane/containers.h"
#include "veltrane/values.h"

namespace Veltrane {

namespace Cloud::VelCloudTileBuilder {

/// Encodes a coverage image in three bytes per pixel, from the exact distance to the nearest pixel of the other kind:
///   0. the signed distance: 0 at 64 pixels inside the covered area, 255 at 64 pixels outside;
///   1. the coverage byte;
///   2. 255 * (1 - e^(-distance / 10)) inside, 0 outside.
struct DistanceJob {
    NativeArray<uint8_t> Source;       ///< Read: exactly Width * Height bytes, and fewer than 2^29.
    int32_t Width, Height;             ///< 1 to 46341, or both 0.
    uint8_t Threshold;                 ///< A pixel is covered if its byte is greater.
    NativeArray<uint8_t> Destination;  ///< Out: at least three bytes per pixel.
};

static_assert(sizeof(DistanceJob) == 48);

}  // namespace Cloud::VelCloudTileBuilder

/// Replaces the tail of every row with a straight ramp from the pixel at `FadeStart` to the row's last pixel.
struct RowFadeJob {
    int32_t Width;               ///< At least 1.
    int32_t FadeStart;           ///< The last column that is kept, at least 0.
    NativeArray<float4> Pixels;  ///< Read and written: whole rows. Drives the loop; if empty, nothing is looked at.
};

/// Makes a mesh of a W x H grid of heights. Parallel-for: schedule W * H indices. `Heights`, `Vertices`, `Uvs` and
/// `Normals` hold at least one element per point; there are (W - 1) * (H - 1) quads.
struct HeightmapMeshJob {
    NativeArray<float> Heights;     ///< Read.
    NativeArray<uint8_t> QuadMask;  ///< Read: a byte per quad, whose bit 0 switches it on.
    int2 Resolution;                ///< W and H, at least 1.
    float3 Scale;                   ///< The columns' spacing, the heights' factor, the rows' spacing.
    NativeArray<float3> Vertices;   ///< Out: (x, height, y) * Scale.
    NativeArray<float2> Uvs;        ///< Out: (x / W, y / H).
    NativeArray<float3> Normals;    ///< Out: unit length, from the Sobel gradient.
    NativeArray<int32_t> Indices;   ///< Out: six per quad, two triangles that face +y, or zeros if it is off.
};

/// A function entry that answers 1.
struct ReturnTrueFunction {};

/// A job that does nothing. Its job data may be null.
struct EmptyJob {};

static_assert(sizeof(RowFadeJob) == 24 && sizeof(HeightmapMeshJob) == 120);

}  // namespace Veltrane
