/*
 * Computes three grid jobs in plain scalar loops: a signed distance field, a fade along rows and a
 * mesh from a height map. The distance field runs a squared distance transform twice, once towards
 * covered and once towards uncovered pixels, and packs the difference of the roots with the source
 * into three bytes per pixel. The fade works in place, row by row. The mesh takes a range of
 * vertices, and a vertex also writes the quad of which it is the first corner. The order of the
 * float operations is part of the result, since regrouping them changes the rounding.
 */
#include <vector>

#include "tests/plain/arithmetic.h"

namespace Veltrane::Plain {
namespace {

using Floats = std::vector<float>;
// Finite on purpose of the arithmetic: the difference of two infinite cells would be NaN. Its
// root, 1e10, still saturates a byte.
constexpr float Far = 1e20f;

// Finds the minimum over p of f[p] + (q - p)^2 for each q in linear time, as the lower envelope of
// parabolas. `v` lists the columns whose parabolas form it, and parabola k holds from z[k] to z[k
// + 1]. n must be at least 1.
void EDT1D(const Floats& f, Floats& d, int32_t n) {
    std::vector<int32_t> v(n);
    Floats z(n + 1);
    z[0] = -Far;
    z[1] = Far;
    for (int32_t q = 1, k = 0; q < n; ++q) {
        const float fq = f[q] + float(q * q);
        float s = 0;
        for (; k >= 0; --k) {
            const int32_t p = v[k];
            // Where the parabolas of p and q cross. For zeros at 0 and 4 that is (16 - 0 - 0) / 8
            // = 2. If p's stretch would start at or after the crossing, p is hidden and gets
            // removed.
            s = ((fq - f[p]) - float(p * p)) / (float(q - p) + float(q - p));
            if (!(s <= z[k])) break;
        }
        v[++k] = q;
        z[k] = k == 0 ? -Far : s;
        z[k + 1] = Far;
    }
    // Since q rises, k moves forward alone, and the `Far` after the last parabola stops it.
    for (int32_t q = 0, k = 0; q < n; ++q) {
        while (float(q) > z[k + 1]) ++k;
        const auto t = float(q - v[k]);
        d[q] = t * t + f[v[k]];
    }
}

// The row pass leaves squared distances in `f`, overwriting the input, and the column pass adds
// the squared vertical part. This is why the caller fills its seeds anew before the second
// transform.
void EDT2D(Floats& f, Floats& out, int32_t w, int32_t h) {
    Floats rowIn(w), rowOut(w), column(h), columnOut(h);
    for (int32_t y = 0; y < h; ++y) {
        std::copy_n(&f[size_t(w) * y], w, rowIn.begin());
        EDT1D(rowIn, rowOut, w);
        std::copy_n(rowOut.begin(), w, &f[size_t(w) * y]);
    }
    for (int32_t x = 0; x < w; ++x) {
        for (int32_t y = 0; y < h; ++y) column[y] = f[x + w * y];
        EDT1D(column, columnOut, h);
        for (int32_t y = 0; y < h; ++y) out[x + w * y] = columnOut[y];
    }
}

uint8_t ToByte(float v) { return uint8_t(std::max(std::min(v, 255.0f), 0.0f)); }

}  // namespace

void Execute(const Cloud::VelCloudTileBuilder::DistanceJob& job) {
    const int32_t n = job.Width * job.Height;
    Floats seeds(n), toCovered(n), toUncovered(n);
    for (int32_t i = 0; i < n; ++i) seeds[i] = job.Source[i] > job.Threshold ? 0 : Far;
    EDT2D(seeds, toCovered, job.Width, job.Height);
    for (int32_t i = 0; i < n; ++i) seeds[i] = job.Source[i] > job.Threshold ? Far : 0;
    EDT2D(seeds, toUncovered, job.Width, job.Height);
    for (int64_t i = 0; i < n; ++i) {
        // One of the two distances is 0 at any pixel, so d is positive outside and negative
        // inside. Outside, u is zero and the third byte is 0. Below -104 the exponential is too
        // small to change 1 as a float.
        const float d = std::sqrt(toCovered[i]) - std::sqrt(toUncovered[i]), u = std::max(-d, 0.0f) * -0.1f;
        job.Destination[3 * i] = ToByte((d * 0.0078125f + 0.5f) * 255);
        job.Destination[3 * i + 1] = job.Source[i];
        job.Destination[3 * i + 2] = ToByte((1 - (u < -104 ? 0 : std::exp(u))) * 255);
    }
}

void Execute(const RowFadeJob& job) {
    const auto span = float(job.Width - 1LL - job.FadeStart);
    for (int32_t i = 0; i < job.Pixels.Length; ++i) {
        const int32_t x = i % job.Width;
        if (x <= job.FadeStart) continue;
        const float t = float(x - job.FadeStart) / span;
        // Reading both ends from the array being written works because the start column is not
        // changed and the last column is changed last.
        const float4 a = job.Pixels[i - x + job.FadeStart], b = job.Pixels[i - x + job.Width - 1];
        job.Pixels[i] = {(b.x - a.x) * t + a.x, (b.y - a.y) * t + a.y, (b.z - a.z) * t + a.z, (b.w - a.w) * t + a.w};
    }
}

void Execute(const HeightmapMeshJob& job, int32_t begin, int32_t end) {
    const int32_t w = job.Resolution.x, h = job.Resolution.y;
    const auto s = [&](int32_t a, int32_t b) { return job.Heights[a + w * b] * job.Scale.y; };
    for (int32_t v = begin; v < end; ++v) {
        const int32_t x = v % w, y = v / w;
        job.Vertices[v] = {float(x) * job.Scale.x, s(x, y), float(y) * job.Scale.z};
        job.Uvs[v] = {float(x) / float(w), float(y) / float(h)};

        // At the border the missing neighbour is replaced by the edge vertex, which halves the
        // height difference there while the weights stay the same.
        const int32_t xm = Clamp(x - 1, w), xp = Clamp(x + 1, w), ym = Clamp(y - 1, h), yp = Clamp(y + 1, h);
        const float gx = ((((s(xm, y) * -2 - s(xm, ym)) - s(xm, yp)) + s(xp, ym)) + (s(xp, y) + s(xp, y))) + s(xp, yp);
        const float gy = ((((s(x, ym) * -2 - s(xm, ym)) - s(xp, ym)) + s(xm, yp)) + (s(x, yp) + s(x, yp))) + s(xp, yp);
        // The weighted sums amount to eight times the height change per cell, hence the 8 for the
        // upward part.
        const float nx = -gx / job.Scale.x, nz = -gy / job.Scale.z, k = 1 / std::sqrt((nx * nx + 64) + nz * nz);
        job.Normals[v] = {nx * k, 8 * k, nz * k};

        // The last column and row start no quad, so the quads are numbered w - 1 to a row.
        if (x == w - 1 || y == h - 1) continue;
        const int64_t q = y * (w - 1) + x;
        const int32_t corners[] = {v, v + w + 1, v + 1, v, v + w, v + w + 1};
        if (job.QuadMask[q] & 1) {
            std::copy_n(corners, 6, &job.Indices[6 * q]);
        } else {
            // Six equal indices make two triangles without area, which keeps the other quads at
            // their fixed places.
            std::fill_n(&job.Indices[6 * q], 6, 0);
        }
    }
}

}  // namespace Veltrane::Plain
