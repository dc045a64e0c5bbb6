// Conversion of a table to pixels, with a box blur along its rows.

#include "platform/lanes.h"
#include "platform/parallel_for.h"

namespace Veltrane::VELTRANE_BUILD {
namespace {

/// `LaneCount` neighbouring texels as they lie in memory. All channels get the same arithmetic, so they need no
/// sorting.
using Texels = Vector3<Doubles>;

// The channels stay interleaved, so the result's x, y and z are not red, green and blue. With two
// lanes they hold {x0, y0}, {z0, x1} and {y1, z1}. `Blur` and `ConvertColumns` rely on this order.
Texels LoadTexels(const double3* first) {
    const auto* numbers = reinterpret_cast<const double*>(first);
    return {Load(numbers, 0), Load(numbers, LaneCount), Load(numbers, 2 * LaneCount)};
}

/// `texelsAt(k)` gives the texels k columns to the right of those being blurred.
template <class Function>
Texels BoxMean(int32_t radius, Function texelsAt) {
    // The sum grows outwards from the middle, left neighbour before right. Both branches of `Blur`
    // come through here, so a column gets the same rounding whichever branch loads it.
    Texels sum = texelsAt(0);
    for (int32_t k = 1; k <= radius; ++k) sum = (sum + texelsAt(-k)) + texelsAt(k);
    return sum / (2.0 * radius + 1);
}

/// The blurred texels from column `x` on.
Texels Blur(const double3* row, int64_t width, int64_t x, int32_t radius) {
    // The direct loads need columns x - radius to x + LaneCount - 1 + radius to lie inside the
    // row.
    if (x >= radius && x + LaneCount + radius <= width) {
        return BoxMean(radius, [&](int32_t k) { return LoadTexels(row + x + k); });
    }
    return BoxMean(radius, [&](int32_t k) {
        const auto number = [&](int32_t n) {
            // Number n belongs to texel n / 3 and channel n % 3, which is the layout of
            // `LoadTexels`. Columns outside the row repeat its end texel: with x + k = -2, n = 4
            // asks for column -1 and gets the y of column 0.
            const double3& texel = row[std::clamp<int64_t>(x + k + n / 3, 0, width - 1)];
            return n % 3 == 0 ? texel.x : n % 3 == 1 ? texel.y : texel.z;
        };
        const auto lanes = [&](int32_t first) { return Gather([&](int32_t lane) { return number(first + lane); }); };
        return Texels{lanes(0), lanes(LaneCount), lanes(2 * LaneCount)};
    });
}

void ConvertColumns(const double3* row, int32_t width, int32_t first, int32_t count, int32_t radius, float4* pixels) {
    const int64_t end = first + count;
    if (radius < 1) {
        for (int64_t x = first; x < end; ++x) pixels[x] = ToFloat4(row[x], 1);
        return;
    }
    for (int64_t x = first; x < end; x += LaneCount) {
        const Texels mean = Blur(row, width, x, radius);
        float numbers[3 * LaneCount];
        Store(numbers, 0, mean.x);
        Store(numbers, LaneCount, mean.y);
        Store(numbers, 2 * LaneCount, mean.z);
        // The last group may reach past the piece. Its surplus texels are dropped here, because
        // they belong to another piece or lie beyond the row.
        for (int64_t i = 0; i < LaneCount && x + i < end; ++i) {
            pixels[x + i] = {numbers[3 * i], numbers[3 * i + 1], numbers[3 * i + 2], 1};
        }
    }
}

}  // namespace

void Execute(const BlurRowsJob& job, Worker worker) {
    const Checks check(job);
    check.Value("BlurRadius", job.BlurRadius, INT32_MIN, (1 << 30) - 1);
    check.Value("Width", job.Width, 1);
    check.Value("Height", job.Height, 1);
    check.Value("Width * Height", int64_t{job.Width} * job.Height, 1);
    check.Length("Source", job.Source, int64_t{job.Width} * job.Height);

    const int64_t width = job.Width;
    ParallelFor(worker, check, "Destination", job.Destination.Length, [&](int32_t begin, int32_t end) {
        ForEachRowPiece(begin, end, job.Width, [&](int32_t y, int32_t x, int32_t count) {
            // A destination with more rows than the source repeats it: with a Height of 2, row 5
            // reads source row 1.
            const double3* row = &job.Source[y % job.Height * width];
            // Both pointers are to the start of the row, not of the piece, so the blur can read
            // neighbours beyond the piece and the cuts do not show.
            ConvertColumns(row, job.Width, x, count, job.BlurRadius, &job.Destination[y * width]);
        });
    });
}

}  // namespace Veltrane::VELTRANE_BUILD
