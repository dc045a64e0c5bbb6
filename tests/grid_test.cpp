// The grid kernels, on values that can be worked out by hand or by brute force.

#include "tests/support/fixture.h"

namespace Veltrane {
namespace {

using Bytes = std::vector<uint8_t>;

class Grids : public KernelTest {
protected:
    // Besides the pixels, this checks the job's use of scratch memory: all of it is given back,
    // and it stays within 13 bytes per pixel. The threshold is 100, and a pixel must exceed it to
    // be covered.
    Bytes Encode(const Bytes& source, int32_t width, int32_t height) {
        const NativeArray<uint8_t> out = Zeros<uint8_t>(3 * source.size());
        const auto scratch = Run(Cloud::VelCloudTileBuilder::DistanceJob{Array(source), width, height, 100, out});
        EXPECT_EQ(scratch.Freed, scratch.Taken);
        EXPECT_LE(scratch.Bytes, 13 * std::ssize(source));
        return {out.begin(), out.end()};
    }

    /// Searches outwards from each pixel, column by column.
    static Bytes EncodeByBruteForce(const Bytes& source, int32_t width, int32_t height) {
        // The cast truncates, so 129.49 becomes 129. The clamp has to come first, since a float
        // outside the byte's range has no defined conversion.
        const auto toByte = [](float share) { return uint8_t(std::clamp(share * 255, 0.0f, 255.0f)); };
        Bytes out;
        for (int32_t i = 0; i < width * height; ++i) {
            const bool covered = source[i] > 100;
            int64_t nearest = INT64_MAX;
            // The columns are tried in the order 0, 1, -1, 2, -2. Once dx * dx reaches the best
            // squared distance, no column further out can improve on it.
            for (int64_t dx = 0; std::abs(dx) < width && dx * dx<nearest; dx = dx> 0 ? -dx : 1 - dx) {
                const int64_t x = i % width + dx;
                for (int64_t y = 0, dy = -(i / width); y < height && x >= 0 && x < width; ++y, ++dy) {
                    if ((source[y * width + x] > 100) != covered) nearest = std::min(nearest, dx * dx + dy * dy);
                }
            }
            // If no pixel of the other kind exists, `nearest` is still INT64_MAX, and its huge
            // root drives the first byte to 255, or to 0 for a covered pixel.
            const float distance = std::sqrt(float(nearest));
            out.insert(out.end(), {toByte((covered ? -distance : distance) / 128 + 0.5f), source[i],
                                   toByte(covered ? 1 - std::exp(distance * -0.1f) : 0)});
        }
        return out;
    }
};
KERNEL_SUITE(Grids);

TEST_P(Grids, DistancesGiveTheWorkedBytes) {
    // The pixel of 101 is covered and one step from its nearest uncovered neighbour: (-1 / 128 +
    // 0.5) * 255 truncates to 125, and (1 - exp(-0.1)) * 255 to 24. The pixel of 7 is a diagonal
    // away, which gives 130.
    EXPECT_EQ(Encode({101, 100, 0, 7}, 2, 2), (Bytes{125, 101, 24, 129, 100, 0, 129, 0, 0, 130, 7, 0}));
    EXPECT_EQ(Encode({9, 9}, 2, 1), (Bytes{255, 9, 0, 255, 9, 0}));
    EXPECT_EQ(Encode({200, 200}, 1, 2), (Bytes{0, 200, 255, 0, 200, 255}));
}

TEST_P(Grids, DistancesAreExactForEveryShapeAndSize) {
    struct Case {
        int32_t Width, Height, OneIn;
    };
    Dice dice(Style::Tame, 1);
    // The sparse cases leave long gaps between seeds. In a row of 46341 the last column is 46340,
    // the largest number whose square fits in int32_t.
    for (const Case c : {Case{33, 29, 3}, {61, 50, 300}, {900, 1, 450}, {1, 900, 450}, {8192, 3, 40}, {46341, 1, 20}}) {
        Bytes source(size_t(c.Width) * c.Height);
        for (uint8_t& pixel : source) pixel = dice.OneIn(c.OneIn) ? 255 : 0;
        for (int32_t pass = 0; pass < 2; ++pass) {
            EXPECT_TRUE(Encode(source, c.Width, c.Height) == EncodeByBruteForce(source, c.Width, c.Height))
                << c.Width << " x " << c.Height;
            // The second pass swaps covered and uncovered, so the same shapes also test the
            // opposite sign.
            for (uint8_t& pixel : source) pixel = 255 - pixel;
        }
    }
}

TEST_P(Grids, TheFadeRampsToARecomputedLastColumn) {
    // In the first case the first row ramps from 3 to 6 over three columns. In the second, 1 - 1e8
    // rounds to -1e8 as a float, so adding 1e8 back gives 0 in the last column instead of its old
    // 1.
    const std::pair<int32_t, Numbers> cases[] = {
        {1, {7, 3, 4, 5, 6, 7, 1e8, 1e8f - 1e8f * (1.0f / 3), 1e8f - 1e8f * (2.0f / 3), 0}},
        {3, {7, 3, 0, 0, 6, 7, 1e8, 0, 0, 1}},
        {4, {7, 3, 0, 0, 6, 7, 1e8, 0, 0, 1}},
    };
    for (const auto& [fadeStart, expected] : cases) {
        std::vector<float4> pixels;
        for (const float v : {7.f, 3.f, 0.f, 0.f, 6.f, 7.f, 1e8f, 0.f, 0.f, 1.f}) pixels.push_back({v, v, v, v});
        Run(RowFadeJob{5, fadeStart, View(pixels)});
        for (size_t i = 0; i < pixels.size(); ++i)
            EXPECT_BITS(pixels[i], Numbers(4, expected[i])) << fadeStart << ", " << i;
    }
}

TEST_P(Grids, TheMeshOfASlopeHasItsNormalsAndItsMaskedQuads) {
    // The indices start as -1, so the zeros expected for the second quad must have been written.
    // Its mask of 2 lacks the lowest bit, which the 3 of the first quad has.
    const HeightmapMeshJob job{Array<float>({0, 3, 6, 0, 3, 6}),
                               Array<uint8_t>({3, 2}),
                               {3, 2},
                               {2, 0.5f, 5},
                               Zeros<float3>(6),
                               Zeros<float2>(6),
                               Zeros<float3>(6),
                               Array(std::vector<int32_t>(12, -1))};
    Run(job, {.End = 6, .Workers = 2, .Batch = 2});
    EXPECT_BITS(job.Vertices[5], float3{4, 3, 5});
    EXPECT_BITS(job.Uvs[5], float2{2.0f / 3, 0.5f});
    // The heights rise by 3 * 0.5 = 1.5 per column of width 2. Eight times that slope is 6, and
    // (-6, 8, 0) has the length 10.
    EXPECT_BITS(job.Normals[1], float3{-6 * 0.1f, 8 * 0.1f, -0.0f});
    EXPECT_FLOAT_EQ(job.Normals[0].x / job.Normals[0].y, -0.375f) << "At the edge the span is halved";
    EXPECT_BITS(job.Indices, Numbers{0, 4, 1, 0, 3, 4, 0, 0, 0, 0, 0, 0});
}

}  // namespace
}  // namespace Veltrane
