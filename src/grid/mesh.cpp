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
using HeightRow = float[BlockSize + 1 + FloatLaneCount];

void LoadHeights(const HeightmapMeshJob& job, Span span, int32_t y, HeightRow& scaled) {
    const auto [width, height] = job.Resolution;
    const float* row = &job.Heights[int64_t{std::clamp(y, 0, height - 1)} * width];
    const float scale = job.Scale.y;
    scaled[0] = row[std::max(span.X - 1, 0)] * scale;
    for (int32_t i = 0; i < span.Count; ++i) scaled[i + 1] = row[span.X + i] * scale;
    // Lanes read past the end.
    std::fill_n(scaled + span.Count + 1, FloatLaneCount, row[std::min(span.X + span.Count, width - 1)] * scale);
}

/// One side of a 3 x 3 neighbourhood less the opposite one, each with the weights 1, 2, 1.
Floats Sobel(const Vector3<Floats>& low, const Vector3<Floats>& high) {
    return ((((low.y * -2.0f - low.x) - low.z) + high.x) + (high.y + high.y)) + high.z;
}

void WriteVertices(const HeightmapMeshJob& job, Span span) {
    HeightRow above, here, below;
    LoadHeights(job, span, span.Y - 1, above);
    LoadHeights(job, span, span.Y, here);
    LoadHeights(job, span, span.Y + 1, below);

    const float3 scale = job.Scale;
    Vector3<Block<float>> n;
    for (int32_t i = 0; i < span.Count; i += FloatLaneCount) {
        const auto column = [&](int32_t k) { return Vector3<Floats>{Load(above, k), Load(here, k), Load(below, k)}; };
        const auto row = [&](const float* r) { return Vector3<Floats>{Load(r, i), Load(r, i + 1), Load(r, i + 2)}; };
        // The weights add up to 4 and span 2 cells, so the gradients are 8 times the slopes.
        const Floats x = -Sobel(column(i), column(i + 2)) / scale.x, z = -Sobel(row(above), row(below)) / scale.z;
        const Floats toUnit = 1.0f / Sqrt((x * x + 64.0f) + z * z);
        Store(n.x, i, x * toUnit);
        Store(n.y, i, 8.0f * toUnit);
        Store(n.z, i, z * toUnit);
    }

    const auto width = static_cast<float>(job.Resolution.x), height = static_cast<float>(job.Resolution.y);
    const auto x = [&](int32_t i) { return static_cast<float>(span.X + i); };
    const auto y = static_cast<float>(span.Y);
    const int64_t first = int64_t{span.Y} * job.Resolution.x + span.X;
    float3 *vertices = &job.Vertices[first], *normals = &job.Normals[first];
    float2* uvs = &job.Uvs[first];
    for (int32_t i = 0; i < span.Count; ++i) vertices[i] = {x(i) * scale.x, here[i + 1], y * scale.z};
    for (int32_t i = 0; i < span.Count; ++i) uvs[i] = {x(i) / width, y / height};
    for (int32_t i = 0; i < span.Count; ++i) normals[i] = {n.x[i], n.y[i], n.z[i]};
}

/// Each point opens the quad to its right and below, unless it lies in the last column or row.
void WriteQuads(const HeightmapMeshJob& job, Span span) {
    const auto [width, height] = job.Resolution;
    if (span.Y == height - 1) return;
    const int32_t count = std::min(span.Count, width - 1 - span.X);
    const int64_t firstQuad = int64_t{span.Y} * (width - 1) + span.X;
    const int32_t firstPoint = span.Y * width + span.X;
    Block<int32_t> keep;
    for (int32_t i = 0; i < count; ++i) keep[i] = job.QuadMask[firstQuad + i] & 1 ? ~0 : 0;
    const int32_t corners[] = {0, width + 1, 1, 0, width, width + 1};
    int32_t* indices = &job.Indices[6 * firstQuad];
    for (int32_t i = 0; i < count; ++i) {
        for (int32_t k = 0; k < 6; ++k) indices[6 * i + k] = (firstPoint + i + corners[k]) & keep[i];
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
