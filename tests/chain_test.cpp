// The per-vertex chain, on values that can be worked out by hand.

#include "tests/support/fixture.h"
#include "tests/support/scenes.h"

namespace Veltrane {
namespace {

using namespace VelLandscape;

// Holds one array per vertex attribute. The tests pass the same arrays from job to job, so what
// one job writes is the next one's input, and the order of the runs matters.
class Chain : public KernelTest {
protected:
    // Replaces the arrays with zeroed ones, so a test sets just the elements it cares about, after
    // this call.
    void Allocate(size_t count) {
        for (auto* array : {&points, &directions}) *array = Zeros<double3>(count);
        for (auto* array : {&coords, &maskCoords, &maskOffsets}) *array = Zeros<double4>(count);
        heights = Zeros<double>(count);
        vertices = Zeros<float4>(count);
    }

    /// A 4 x 4 map whose texels all differ.
    NativeArray<uint8_t> Numbered() {
        // The texel in column x and row y holds 10 * (4 * y + x), so a wrong row or column shows
        // in the result.
        return Array<uint8_t>({0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150});
    }

    NativeArray<double3> points, directions;
    NativeArray<double4> coords, maskCoords, maskOffsets;
    NativeArray<double> heights;
    NativeArray<float4> vertices;
};
KERNEL_SUITE(Chain);

TEST_P(Chain, PointsGetTheirPlacesOnTheSphere) {
    struct Case {
        double3 Point, Direction;
        double4 Coords, MaskCoords;
        double Hemisphere;
    };
    // A point at the centre or with a NaN gets the direction +z. The last two cases differ in the
    // sign of a zero z alone, which decides the side of the seam: u is 1 for +0 and 0 for -0.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0.75, 0.25, 0, 0.25}, {0.75, 0.5, 1, 0}, 0},
        {{1, NAN, 0}, {0, 0, 1}, {0.75, 0.25, 0, 0.25}, {0.75, 0.5, 1, 0}, 0},
        {{0, 5, 0}, {0, 1, 0}, {0.5, 0.44761738767243675, 0, 0}, {0.5, 0.8952347753448735, 0, 1}, 1},
        {{0, -5, 0}, {0, -1, 0}, {0.5, 0.05238261232756328, 0, 0}, {0.5, 0.10476522465512655, 0, 1}, -1},
        {{-2, 0, 0}, {-1, 0, 0}, {1, 0.25, -0.25, 0}, {1, 0.5, 1, 0}, 0},
        {{-2, 0, -0.0}, {-1, 0, -0.0}, {0, 0.25, -0.25, -0.0}, {0, 0.5, 1, 0}, 0},
    };
    Allocate(1);
    for (const Case& c : cases) {
        // The job overwrites the point with its place on the sphere of radius 10, so it has to be
        // set again for each case.
        points[0] = c.Point;
        Run(SphereCoordsJob{10, directions, coords, maskCoords, maskOffsets, points});
        EXPECT_BITS(points, double3{10 * c.Direction.x, 10 * c.Direction.y, 10 * c.Direction.z});
        EXPECT_BITS(directions, c.Direction);
        EXPECT_BITS(coords, c.Coords);
        EXPECT_BITS(maskCoords, c.MaskCoords);
        EXPECT_BITS(maskOffsets, double4{0, c.Hemisphere, 0, 0});
    }

    // The weights are all zero, so the corners blend to no direction. The mask coordinates are
    // expected to be NaN here, whereas `SphereCoordsJob` above falls back to +z.
    Run(SphereVerticesJob{
        10, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, Zeros<double3>(1), points, directions, coords, maskCoords, maskOffsets});
    EXPECT_BITS(maskCoords, double4{NAN, NAN, 0, 1});
    EXPECT_BITS(maskOffsets, double4{});
}

TEST_P(Chain, HeightMapsWrapOrClampAndNoSampleLandsATexelAway) {
    struct Case {
        double2 Pixel;
        float Wrapped, Clamped;
    };
    // Clamping concerns y below zero: (5, -3) wraps to column 1, row 1, which holds 50, but clamps
    // to row 0, which holds 10. From 4 on, y starts over in both jobs, so (1, 4) gives 10 and not
    // the 130 of the last row. The positions a rounding error away from a texel must give that
    // texel, not its neighbour: -1e-20 gives 0, where a slip to the left would give 30.
    const Case cases[] = {
        {{0, 0}, 0, 0},
        {{4, 0}, 0, 0},
        {{-1, 0}, 30, 30},
        {{5, -3}, 50, 10},
        {{1, 4}, 10, 10},
        {{0x1p40 + 2, 5}, 60, 60},
        {{0.9999999999999999, 0}, 10, 10},
        {{-1e-20, 0}, 0, 0},
        {{0, 0.9999999999999999}, 40, 40},
        {{0, -1e-20}, 0, 0},
        {{INFINITY, 0}, NAN, NAN},
    };
    Allocate(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Pixel.x << ", " << c.Pixel.y);
        // Dividing by 4 is exact, so the job gets back the very position of the case when it
        // multiplies by the size.
        coords[0] = {c.Pixel.x / 4, c.Pixel.y / 4, 0, 0};
        Run(SampleHeightsJob{{4, 4}, 0, 1, Numbered(), {}, coords, heights});
        EXPECT_BITS(heights, c.Wrapped / 255);
        Run(SampleHeightsWrapXJob{{4, 4}, 0, 1, Numbered(), {}, coords, heights});
        EXPECT_BITS(heights, c.Clamped / 255);
    }

    // Halfway between columns 1 and 2 a cubic through 0, 1, 1, 0 weighs them -1/16, 9/16, 9/16 and
    // -1/16, which makes 1.125. Then 1.125 * 100 - 5 is 107.5.
    coords[0] = {1.5 / 4, 0, 0, 0};
    Run(SampleHeightsJob{{4, 1}, -5, 100, Numbered(), Array<uint16_t>({0, 65535, 65535, 0}), coords, heights});
    EXPECT_BITS(heights, 107.5) << "The 16-bit map comes first, and the curve overshoots";
    Run(SampleHeightsJob{{4, 1}, -5, 100, {}, {}, coords, heights});
    EXPECT_BITS(heights, 0) << "No map means no offset";
}

TEST_P(Chain, MasksClampBelowZeroAndStartOverAtOne) {
    Allocate(1);
    // At v = 0.5 the samples come from row 2, which holds 80, 90, 100, 110. An x of 0.9 is
    // position 3.6, and its right-hand neighbour is held at column 3, hence 110. An x of -0.1 is
    // held at column 0, hence 80, and 1.25 starts over at column 1.
    for (const auto [x, texel] :
         {double2{0.25, 90}, {0.75, 110}, {0.9, 110}, {1, 80}, {1.25, 90}, {-0.1, 80}, {0.9999999999999999 / 4, 90}}) {
        maskCoords[0] = {x, 0.5, 0, 0};
        // From a height of 0, a flatten to 1 at full strength leaves the mask's own value. The
        // 16-bit map has one texel, too few for 4 x 4, and the expected values are those of the
        // 8-bit map.
        heights[0] = 0;
        Run(GlobalFlattenJob{
            maskCoords, maskOffsets, heights, 1, 1, Numbered(), Array<uint16_t>({65535}), {4, 4}, 0, 0});
        EXPECT_BITS(heights, float(texel) / 255) << x;
    }
}

TEST_P(Chain, ACarryStaysInsideAMapOfOneTexel) {
    Allocate(1);
    coords[0] = {0.9999999999999999, 0.9999999999999999, 0, 0};
    maskCoords[0] = {0.9999999999999999, 0.9999999999999999, -1, -1};
    // The map is declared as 1 x 1, but the array has three more texels, all zero. A coordinate
    // that rounds up to texel 1 and is not brought back would read one of them and lower the
    // result from 1.
    const NativeArray<uint8_t> map = Array<uint8_t>({255, 0, 0, 0});
    Run(VelLandscapeDetail::GlobalJob{
        coords, maskCoords, maskOffsets, heights, map, {}, {1, 1}, 0, 1, map, {}, {1, 1}, 0, 0, {1, 1}});
    EXPECT_BITS(heights, 1);
}

TEST_P(Chain, ABoxIncludesItsFaces) {
    const double beyond = std::nextafter(1, 2);
    // The first two points are opposite corners of the box and count as inside. The next three
    // miss a face by the smallest possible step, and a NaN coordinate counts as outside.
    points = Array<double3>({{0, 0, 0}, {1, 1, 1}, {beyond, 0, 0}, {0, -5e-324, 0}, {0, 0, beyond}, {0, 0, NAN}});
    heights = Array<double>({2, 2, 2, 2, 2, -0.0});
    Run(LocalFlattenJob{points, heights, Zeros<uint8_t>(1), {}, {1, 1}, 2, UnitBox, 10, 0.5});
    // Inside, the height goes halfway from 2 to 10. Outside it keeps its bits, even the sign of
    // -0.0.
    EXPECT_BITS(heights, Numbers{6, 6, 2, 2, 2, -0.0});
}

TEST_P(Chain, APatchOnASphereEndsAtItsHeight) {
    const NativeArray<double3> weights = Array(PatchWeights(12));
    Allocate(weights.Length);
    const NativeArray<uint8_t> white = Array<uint8_t>({255});
    Run(SphereVerticesJob{
        1000, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, weights, points, directions, coords, maskCoords, maskOffsets});
    Run(SampleHeightsWrapXJob{{1, 1}, -5, 100, white, {}, coords, heights});
    Run(VelLandscapeDetail::GlobalJob{
        coords, maskCoords, maskOffsets, heights, white, {}, {1, 1}, 1, 4, white, {}, {1, 1}, 0.1f, 0, {8, 8}});
    Run(GlobalFlattenJob{maskCoords, maskOffsets, heights, 21, 0.5, white, {}, {1, 1}, 0.1f, 0});
    Run(DisplaceJob{points, directions, heights, {}, vertices});

    // The height is halfway from 95 + 5 to 21. The first vertex is the pole, so the anchor is (0, 1060, 0).
    for (const float4 v : vertices) EXPECT_NEAR(std::hypot(v.x, v.y + 1060, v.z), 1060.5, 1e-3);
}

TEST_P(Chain, APatchOnAPlaneEndsAtItsHeight) {
    Allocate(2);
    const NativeArray<uint8_t> white = Array<uint8_t>({255});
    // The weights blend the corners: x is 0.5 * 1000.75 + 0.25 * 1001.75 + 0.25 * 1000.75 = 1001,
    // and z is -3 in the same way. The second vertex is the second corner itself.
    Run(FlatVerticesJob{4000,
                        {1000.75, 0, -3.25},
                        {1001.75, 0, -3.25},
                        {1000.75, 0, -2.25},
                        Array<double3>({{0.5, 0.25, 0.25}, {0, 1, 0}}),
                        points,
                        directions,
                        coords,
                        maskCoords,
                        maskOffsets});
    EXPECT_BITS(points, Numbers{1001, 0, -3, 1001.75, 0, -3.25});
    EXPECT_BITS(maskCoords[0], double4{1001.0 / 4000 + 0.5, -3.0 / 4000 + 0.5, -1, -1});

    Run(SampleHeightsJob{{}, 0, 0, {}, {}, coords, heights});
    maskCoords[1].z = 0;  // Only the first vertex chooses the mode.
    Run(VelLandscapeDetail::GlobalJob{
        coords, maskCoords, maskOffsets, heights, white, {}, {1, 1}, -4, 0.75, white, {}, {1, 1}, 0, 0, {1, 1}});
    // The matrix moves the first vertex to x = -0.5, outside the unit box, and the second to
    // (0.25, 0.75, 0), inside. So the second alone is raised, from 0.75 to 2.75.
    const double4x4 aroundTheSecond{{1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}, {-1001.5, 4, 0, 1}};
    Run(VelLandscapeDetail::LocalJob{
        points, heights, white, {}, {1, 1}, 1, 1, white, {}, {1, 1}, 0, aroundTheSecond, {0, 0}});
    Run(DisplaceJob{points, directions, heights, {}, vertices});
    // The vertices are relative to (1001, 0, -3), the place of the first one without its height.
    // The second gets x = 1001.75 - 1001 = 0.75 and z = -3.25 + 3 = -0.25.
    EXPECT_BITS(vertices, Numbers{0, 0.75, 0, 0, 0.75, 2.75, -0.25, 0});

    HostList<double3> list;
    Add(list, double3{1, -3.25, 2});
    Run(UndisplaceJob{directions, heights, list});
    // On a plane the y is dropped altogether. Taking off the first height instead would give -3.25
    // - 0.75 = -4.
    EXPECT_BITS(list, double3{1, 0, 2});
}

}  // namespace
}  // namespace Veltrane
