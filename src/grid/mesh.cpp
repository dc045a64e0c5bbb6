// A mesh from a grid of heights.

#include "platform/blocks.h"
#include "platform/parallel_for.h"

namespace Veltrane::VELTRANE_BUILD {
namespace {

/// Up to a block of neighbouring points in row `Y`, from column `X` on.
struct Span {
    int32_t X, Y, Count;
};

/// The scaled heights of a span's columns in one row, with one more on each side. The grid's edges repeat.
using HeightRow = float[BlockSize + 2];

void LoadHeights(const HeightmapMeshJob& job, const Span& span, int32_t y, HeightRow& scaled) {
    const auto [width, height] = job.Resolution;
    const float* row = &job.Heights[int64_t{std::clamp(y, 0, height - 1)} * width];
    const float scale = job.Scale.y;
    scaled[0] = row[std::max(span.X - 1, 0)] * scale;
    for (int32_t i = 0; i < span.Count; ++i) scaled[i + 1] = row[span.X + i] * scale;
    scaled[span.Count + 1] = row[std::min(span.X + span.Count, width - 1)] * scale;
}

/// The side of a 3 x 3 neighbourhood with the weights 1, 2, 1, less the opposite side.
float Sobel(float lowFirst, float lowMiddle, float lowLast, float highFirst, float highMiddle, float highLast) {
    return ((((lowMiddle * -2 - lowFirst) - lowLast) + highFirst) + (highMiddle + highMiddle)) + highLast;
}

void WriteVertices(const HeightmapMeshJob& job, const Span& span) {
    HeightRow above, here, below;
    LoadHeights(job, span, span.Y - 1, above);
    LoadHeights(job, span, span.Y, here);
    LoadHeights(job, span, span.Y + 1, below);

    const float3 scale = job.Scale;
    const auto width = static_cast<float>(job.Resolution.x), height = static_cast<float>(job.Resolution.y);
    const auto y = static_cast<float>(span.Y);
    const int64_t first = int64_t{span.Y} * job.Resolution.x + span.X;
    float3* __restrict vertices = &job.Vertices[first];
    float2* __restrict uvs = &job.Uvs[first];
    float3* __restrict normals = &job.Normals[first];

    Vector3<Block<float>> n;
    for (int32_t i = 0; i < span.Count; ++i) {
        const float alongX = Sobel(above[i], here[i], below[i], above[i + 2], here[i + 2], below[i + 2]);
        const float alongZ = Sobel(above[i], above[i + 1], above[i + 2], below[i], below[i + 1], below[i + 2]);
        // The weights add up to 4 and span 2 cells, so the gradients are 8 times the slopes.
        const float3 normal{-alongX / scale.x, 8, -alongZ / scale.z};
        const float3 unit = normal * (1 / std::sqrt(LengthSquared(normal)));
        n.x[i] = unit.x;
        n.y[i] = unit.y;
        n.z[i] = unit.z;
    }
    for (int32_t i = 0; i < span.Count; ++i) uvs[i] = {static_cast<float>(span.X + i) / width, y / height};
    for (int32_t i = 0; i < span.Count; ++i)
        vertices[i] = {static_cast<float>(span.X + i) * scale.x, here[i + 1], y * scale.z};
    for (int32_t i = 0; i < span.Count; ++i) normals[i] = {n.x[i], n.y[i], n.z[i]};
}

/// Each point opens the quad to its right and below, unless it lies in the last column or row.
void WriteQuads(const HeightmapMeshJob& job, const Span& span) {
    const auto [width, height] = job.Resolution;
    if (span.Y == height - 1) return;
    const int32_t count = std::min(span.Count, width - 1 - span.X);
    const int64_t firstQuad = int64_t{span.Y} * (width - 1) + span.X;
    const int32_t firstPoint = span.Y * width + span.X;
    const int32_t corners[] = {0, width + 1, 1, 0, width, width + 1};
    for (int32_t i = 0; i < count; ++i) {
        const int32_t keep = job.QuadMask[firstQuad + i] & 1 ? ~0 : 0;
        int32_t* indices = &job.Indices[6 * (firstQuad + i)];
        for (int32_t k = 0; k < 6; ++k) indices[k] = (firstPoint + i + corners[k]) & keep;
    }
}

}  // namespace

void Execute(const HeightmapMeshJob& job, Worker worker) {
    const Checks check(job);
    const int32_t points = check.Size("Resolution", job.Resolution, 1);
    const int64_t quads = int64_t{job.Resolution.x - 1} * (job.Resolution.y - 1);
    check.Length("Heights", job.Heights, points);
    check.Length("QuadMask", job.QuadMask, quads);
    check.Length("Vertices", job.Vertices, points);
    check.Length("Uvs", job.Uvs, points);
    check.Length("Normals", job.Normals, points);
    check.Length("Indices", job.Indices, 6 * quads);

    ParallelFor(worker, check, "Resolution", points, [&](int32_t begin, int32_t end) {
        ForEachRowPiece(begin, end, job.Resolution.x, [&](int32_t y, int32_t x, int32_t columns) {
            ForEachBlock(columns, [&](int32_t first, int32_t count) {
                WriteVertices(job, {x + first, y, count});
                if (quads > 0) WriteQuads(job, {x + first, y, count});
            });
        });
    });
}

}  // namespace Veltrane::VELTRANE_BUILD
