/*
 * Fills, adds to or blends the per-vertex Heights from height, detail and mask maps. An Execute
 * picks its vertices by index or through ForEachInBox, then reads the maps with Cubic or Linear,
 * which fetch their samples through Texel as fractions of the texel type's maximum. The height
 * jobs overwrite Heights, while the detail and flatten jobs start from what is already there, so a
 * base height has to be written before them.
 */
#include <limits>

#include "tests/plain/arithmetic.h"

namespace Veltrane::Plain {
namespace {

template <class T>
float Texel(NativeArray<T> data, int2 size, int64_t column, int64_t row) {
    // Full scale becomes 1 for both widths: 255 for 8 bits, 65535 for 16. The 64-bit indices keep
    // row * size.x from overflowing.
    return float(data[column + row * size.x]) / std::numeric_limits<T>::max();
}

// Passes through q[1] at t = 0 and q[2] at t = 1, with slopes taken from the neighbours on either
// side. It can overshoot its inputs: {0, 1, 1, 0} at t = 0.5 gives 0.5 + 0.0625 + 0.0625 + 0.5 =
// 1.125.
float CatmullRom(const float (&q)[4], float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = ((t3 + t3) - t2 * 3) + 1;
    const float h10 = (t3 - (t2 + t2)) + t;
    const float h01 = t2 * 3 - (t3 + t3);
    const float h11 = t3 - t2;
    return ((q[1] * h00 + ((q[2] - q[0]) * 0.5f) * h10) + ((q[3] - q[1]) * 0.5f) * h11) + q[2] * h01;
}

template <bool WrapRows, class T>
float Cubic(NativeArray<T> data, int2 size, double2 pixel) {
    const Cell x = CellAt(pixel.x, size.x), y = CellAt(pixel.y, size.y);
    int64_t columns[4];
    for (int32_t k = 0; k < 4; ++k) columns[k] = Wrap(x.Base + k - 1, size.x);
    float rows[4];
    for (int32_t j = 0; j < 4; ++j) {
        // Columns wrap in both variants; only the rows may stop at the edge instead. The offsets
        // -1 to 2 put Base and Base + 1 at indices 1 and 2, between which CatmullRom interpolates.
        const int64_t row = WrapRows ? Wrap(y.Base + j - 1, size.y) : Clamp(y.Base + j - 1, size.y);
        const auto texel = [&](int32_t k) { return Texel(data, size, columns[k], row); };
        rows[j] = CatmullRom({texel(0), texel(1), texel(2), texel(3)}, x.Fraction);
    }
    return CatmullRom(rows, y.Fraction);
}

template <bool Wraps, class T>
float Linear(NativeArray<T> data, int2 size, double2 pixel) {
    const auto limit = [](int64_t index, int32_t side) { return Wraps ? Wrap(index, side) : Clamp(index, side); };
    const Cell x = CellAt(pixel.x, size.x), y = CellAt(pixel.y, size.y);
    const int64_t c0 = limit(x.Base, size.x), c1 = limit(x.Base + 1, size.x);
    const int64_t r0 = limit(y.Base, size.y), r1 = limit(y.Base + 1, size.y);
    const float a00 = Texel(data, size, c0, r0), a10 = Texel(data, size, c1, r0);
    const float a01 = Texel(data, size, c0, r1), a11 = Texel(data, size, c1, r1);
    const float top = a00 + (a10 - a00) * x.Fraction, bottom = a01 + (a11 - a01) * x.Fraction;
    return top + (bottom - top) * y.Fraction;
}

/// Calls `body` with the array in use. Answers whether there is one.
template <class Body>
bool WithMap(NativeArray<uint8_t> data8, NativeArray<uint16_t> data16, Body body) {
    if (data16.Length != 0) return body(data16), true;
    if (data8.Length != 0) return body(data8), true;
    return false;
}

template <bool WrapRows>
void SampleHeights(const VelLandscape::BaseHeightsJob<WrapRows>& job) {
    const bool hasMap = WithMap(job.HeightData8, job.HeightData16, [&](auto data) {
        for (int32_t i = 0; i < job.Heights.Length; ++i) {
            const double2 pixel{job.Coords[i].x * job.HeightSize.x, job.Coords[i].y * job.HeightSize.y};
            job.Heights[i] = Cubic<WrapRows>(data, job.HeightSize, pixel) * job.HeightScale + job.HeightOffset;
        }
    });
    // Without a map the heights become plain 0, and HeightOffset is not added.
    if (!hasMap) std::fill(job.Heights.begin(), job.Heights.end(), 0);
}

template <class Job>
double GetMask(const Job& job, double x, double y) {
    const double2 pixel{x * job.MaskSize.x, y * job.MaskSize.y};
    // A 16-bit mask counts only from two texels up, so a length of 1 falls back to MaskData8,
    // unlike in WithMap, where one texel is enough.
    const float m = job.MaskData16.Length > 1 ? Linear<false>(job.MaskData16, job.MaskSize, pixel)
                                              : Linear<false>(job.MaskData8, job.MaskSize, pixel);
    return job.MaskInvert ? 1 - m : m;
}

template <class Job>
double GetShiftedMask(const Job& job, int32_t i) {
    const double4 coord = job.MaskCoords[i], offset = job.MaskOffsets[i];
    return GetMask(job, coord.x + offset.x * job.MaskOffsetScale, coord.y + offset.y * job.MaskOffsetScale);
}

template <class Job, class Body>
void ForEachInBox(const Job& job, Body body) {
    const double4x4& m = job.BoxMatrix;
    for (int32_t i = 0; i < job.Points.Length; ++i) {
        const double3 p = job.Points[i];
        const double3 b = ((Xyz(m.c0) * p.x + Xyz(m.c1) * p.y) + Xyz(m.c2) * p.z) + Xyz(m.c3);
        // Both ends are inclusive and a NaN fails, so a point outside the unit box never reaches
        // body and keeps its height.
        if (0 <= b.x && b.x <= 1 && 0 <= b.y && b.y <= 1 && 0 <= b.z && b.z <= 1) body(i, b);
    }
}

template <class Job>
double2 TiledPixel(const Job& job, double x, double y) {
    return {job.DetailSize.x * (job.Tiling.x * x), job.DetailSize.y * (job.Tiling.y * y)};
}

template <class Job>
void Flatten(const Job& job, int32_t i, double mask) {
    job.Heights[i] = (job.TargetHeight - job.Heights[i]) * (mask * job.Strength) + job.Heights[i];
}

}  // namespace

void Execute(const VelLandscape::SampleHeightsJob& job) { SampleHeights(job); }
void Execute(const VelLandscape::SampleHeightsWrapXJob& job) { SampleHeights(job); }

void Execute(const VelLandscapeDetail::LocalJob& job) {
    WithMap(job.DetailData8, job.DetailData16, [&](auto data) {
        ForEachInBox(job, [&](int32_t i, double3 b) {
            const float s = Cubic<true>(data, job.DetailSize, TiledPixel(job, b.x, b.y));
            job.Heights[i] += GetMask(job, b.x, b.y) * (s * job.DetailScale + job.DetailOffset);
        });
    });
}

void Execute(const VelLandscapeDetail::GlobalJob& job) {
    // MaskCoords[0] is read below, so there has to be a vertex.
    if (job.Heights.Length == 0) return;
    WithMap(job.DetailData8, job.DetailData16, [&](auto data) {
        const auto detail = [&](double x, double y) {
            return Linear<true>(data, job.DetailSize, TiledPixel(job, x, y)) * job.DetailScale + job.DetailOffset;
        };
        // The first vertex decides for the whole job. WriteFlatVertex stores -1 here, which means
        // one sample at full mask weight; WriteSphereVertex stores two weights that add up to 1,
        // such as 0.75 and 0.25.
        const bool twoSamples = job.MaskCoords[0].z >= 0;
        for (int32_t i = 0; i < job.Heights.Length; ++i) {
            const double m = GetShiftedMask(job, i);
            const double4 c = job.Coords[i];
            job.Heights[i] += detail(c.x, c.y) * (twoSamples ? m * job.MaskCoords[i].z : m);
            if (twoSamples) job.Heights[i] += detail(c.z, c.w) * (m * job.MaskCoords[i].w);
        }
    });
}

void Execute(const VelLandscape::LocalFlattenJob& job) {
    ForEachInBox(job, [&](int32_t i, double3 b) { Flatten(job, i, GetMask(job, b.x, b.y)); });
}

void Execute(const VelLandscape::GlobalFlattenJob& job) {
    for (int32_t i = 0; i < job.Heights.Length; ++i) Flatten(job, i, GetShiftedMask(job, i));
}

}  // namespace Veltrane::Plain
