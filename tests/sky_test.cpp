// The sky tables against physics and against libm, and the blur's edges.

#include "tests/plain/plain.h"
#include "tests/support/fixture.h"
#include "tests/support/scenes.h"

namespace Veltrane {
namespace {

// A test calls MakeJobs, may then change the layers of sky alone, and calls RunJobs, which copies
// those layers to table. The table job runs first because it fills the transmittance array that
// both jobs share.
class Sky : public KernelTest {
protected:
    static constexpr int32_t Width = 16, Height = 6, Texels = Width * Height, Cells = 8 * 4 * 5;

    void MakeJobs(double groundRadius = 6371000, double atmosphereHeight = 100000) {
        table = EarthLike<VelSky::TransmittanceJob>(groundRadius, atmosphereHeight);
        sky = EarthLike<VelSky::RadianceJob>(groundRadius, atmosphereHeight);
        sky.TransmittanceSize = table.TransmittanceSize = {Width, Height};
        sky.Transmittance = table.Transmittance = Zeros<double3>(Texels);
        sky.RadianceSize = {8, 4, 5};
        sky.Radiance = Zeros<float4>(Cells);
    }

    void RunJobs() {
        table.Rayleigh = sky.Rayleigh;
        table.Mie = sky.Mie;
        table.Ozone = sky.Ozone;
        Run(table, {.End = Texels, .Workers = 3, .Batch = 5});
        Run(sky, {.End = Cells, .Workers = 3, .Batch = 5});
    }

    // The floor admits numbers near 0, where a relative bound shrinks to nothing. The found list
    // must be at least as long as the expected one.
    static void ExpectClose(const Numbers& found, const Numbers& expected, double relative, double floor) {
        for (size_t i = 0; i < expected.size(); ++i) {
            ASSERT_NEAR(found[i], expected[i], relative * std::abs(expected[i]) + floor) << "number " << i;
        }
    }

    VelSky::TransmittanceJob table;
    VelSky::RadianceJob sky;
};
KERNEL_SUITE(Sky);

TEST_P(Sky, TablesAgreeWithLibmOnSmallAndLargePlanets) {
    for (const auto [groundRadius, atmosphereHeight] : {double2{6371000, 100000}, {1, 0.2}, {7e7, 2e5}}) {
        MakeJobs(groundRadius, atmosphereHeight);
        RunJobs();
        // Copies are needed here, as the plain versions next write into the same arrays.
        const Numbers transmittance = NumbersOf(table.Transmittance), radiance = NumbersOf(sky.Radiance);
        Plain::Execute(table, 0, Texels);
        Plain::Execute(sky, 0, Cells);
        ExpectClose(transmittance, NumbersOf(table.Transmittance), 1e-10, 1e-300);
        ExpectClose(radiance, NumbersOf(sky.Radiance), 2e-6, 1e-12);
    }
}

TEST_P(Sky, TheZenithsTransmittanceHasItsClosedForm) {
    MakeJobs();
    sky.Mie.Coefficients = {};
    sky.Mie.Absorption = 0;
    RunJobs();
    const double h = sky.Rayleigh.Height, a = sky.AtmosphereHeight, atTop = std::exp(-a / h);
    // The density (exp(-x / h) - atTop) / (1 - atTop) falls from 1 at the ground to 0 at the top
    // and integrates to air. With h = 8000 and a = 100000, the correction takes about 0.37 off
    // 8000.
    const double air = h - a * atTop / (1 - atTop), ozone = sky.Ozone.Width;  // The integrals of the densities.
    const double depth =
        (sky.Rayleigh.Coefficients.y * air + sky.Ozone.Coefficients.y * ozone) / (sky.GroundRadius + a);
    EXPECT_NEAR(-std::log(table.Transmittance[Width - 1].y), depth, 3e-3 * depth);
}

TEST_P(Sky, AnAirlessPlanetIsClearAndDark) {
    MakeJobs();
    for (ScatteringLayer* layer : {&sky.Rayleigh, &sky.Mie, &sky.Ozone}) *layer = {layer->Height, {}, 0, 0};
    RunJobs();
    ExpectClose(NumbersOf(table.Transmittance), Numbers(size_t{3} * Texels, 1), 0, 0);
    ExpectClose(NumbersOf(sky.Radiance), Numbers(size_t{4} * Cells, 0), 0, 0);
}

TEST_P(Sky, AChannelWithoutExtinctionIsTheLimitOfOneWithLittle) {
    // A negative absorption cancels the green channel's scattering, so its gain is not 0 even though its extinction is.
    const auto radianceWith = [&](double absorption) {
        MakeJobs(1, 0.2);
        sky.Rayleigh = {0.5, {2, 1, 2}, absorption, 0};
        sky.Mie = sky.Ozone = {0.5, {}, 0, 0};
        RunJobs();
        return NumbersOf(sky.Radiance);
    };
    // Green's extinction is 1 - 1 = 0 in one run and 1e-6 in the other. A NaN from 0 / 0 would
    // fail the comparison.
    ExpectClose(radianceWith(-1), radianceWith(-1 + 1e-6), 1e-4, 1e-7);
}

TEST_P(Sky, TheBlurRepeatsTheEndsOfEachRow) {
    const NativeArray<double3> source =
        Array<double3>({{3, 0, 0}, {6, 0, 0}, {18, 0, 0}, {90, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    const NativeArray<float4> pixels = Zeros<float4>(7);
    // With radius 1, texel 0 averages 3, 3 and 6 to 4, and texel 3 starts the second row with (90
    // + 90 + 0) / 3 = 60, untouched by the 18 before it. Index 6 lies past the six sources and
    // wraps to texel 0.
    const std::pair<int32_t, Numbers> cases[] = {
        {-1, {3, 6, 18, 90, 0, 0, 3}}, {1, {4, 9, 14, 60, 30, 0, 4}}, {7, {9.2f, 10.2f, 11.2f, 48, 42, 36, 9.2f}}};
    for (const auto& [radius, expected] : cases) {
        Run(BlurRowsJob{radius, 3, 2, source, pixels}, {7});
        for (int32_t i = 0; i < 7; ++i) EXPECT_BITS(pixels[i], double4{expected[i], 0, 0, 1}) << radius << ", " << i;
    }
}

TEST_P(Sky, TheBlurAddsTheLeftTapFirst) {
    const NativeArray<float4> pixels = Zeros<float4>(3);
    // In x, 3 + 1e20 - 1e20 loses the 3 and gives 0. In y the large numbers cancel first, which
    // leaves 3 / 3 = 1. Adding from the right would swap the two.
    Run(BlurRowsJob{1, 3, 1, Array<double3>({{3, -1e20, 0}, {1e20, 1e20, 0}, {-1e20, 3, 0}}), pixels}, {3});
    EXPECT_BITS(pixels[1], float4{0, 1, 0, 1});
}

}  // namespace
}  // namespace Veltrane
