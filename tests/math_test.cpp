// The library's exp and atan2 against long double.

#include "tests/support/fixture.h"
#include "tests/support/math_probe.h"

namespace Veltrane {
namespace {

class MathFunctions : public KernelTest {
protected:
    static const Plain::MathFunctions& Own() { return GetParam() == Build::Avx2 ? Avx2::MathProbe : Sse2::MathProbe; }

    // The unit is the spacing of doubles at the exact value, 2^-52 for values from 1 to 2, and at
    // least 2^-1074, the smallest subnormal. The exact value must be finite and not zero, or
    // `ilogb` gives no usable exponent.
    static double UnitsInTheLastPlace(double found, long double exact) {
        return double(std::abs(found - exact) / std::ldexp(1.0L, std::max(std::ilogb(exact) - 52, -1074)));
    }

    // GoogleTest builds a new fixture for each test, so no test depends on how many numbers
    // another has drawn.
    Dice dice{Style::Tame, 1};
};
KERNEL_SUITE(MathFunctions);

TEST_P(MathFunctions, ExpIsWithinOneUnitInTheLastPlace) {
    // The last range covers results that are subnormal or round to zero, where the unit stops
    // shrinking.
    for (const auto [low, high] : {double2{-1e-3, 1e-3}, {-2, 2}, {-600, 600}, {590, 709.78}, {-746, -590}}) {
        for (int32_t i = 0; i < 20000; ++i) {
            const double x = dice.Uniform(low, high);
            ASSERT_LT(UnitsInTheLastPlace(Own().Exp(x), std::exp(static_cast<long double>(x))), 1)
                << std::hexfloat << x;
        }
    }
}

TEST_P(MathFunctions, ExpKeepsItsCutOffs) {
    // This lies slightly below the logarithm of the largest double, about 709.7827129. For the
    // next double the exact result would still fit, yet infinity is expected, so the test pins the
    // cut-off itself.
    const double top = 709.7827111495575;
    EXPECT_LT(Own().Exp(top), INFINITY);
    for (const auto [x, expected] : {double2{std::nextafter(top, 710), INFINITY},
                                     {1e300, INFINITY},
                                     {INFINITY, INFINITY},
                                     {-1000.5, 0},
                                     {-1e300, 0},
                                     {-INFINITY, 0},
                                     {0, 1},
                                     {-0.0, 1},
                                     {NAN, NAN}}) {
        EXPECT_BITS(Own().Exp(x), expected) << x;
    }
}

TEST_P(MathFunctions, Atan2IsWithinTwoUnitsInTheLastPlace) {
    // The scales reach quotients that are large, tiny or subnormal, as well as arguments near the
    // largest double and among the subnormals.
    for (const auto [yScale, xScale] :
         {double2{1, 1}, {1, 1e-3}, {1e-9, 1}, {1.7e308, 1.7e308}, {1e-310, 1e-310}, {1e-300, 1e10}}) {
        for (int32_t i = 0; i < 20000; ++i) {
            const double y = dice.Uniform(-1, 1) * yScale, x = dice.Uniform(-1, 1) * xScale;
            // Casting y is enough to select the long double overload, which widens x without loss.
            ASSERT_LT(UnitsInTheLastPlace(Own().Atan2(y, x), std::atan2(static_cast<long double>(y), x)), 2)
                << std::hexfloat << y << ", " << x;
        }
    }
}

TEST_P(MathFunctions, Atan2EqualsLibmOnTheAxesAndForOddValues) {
    // Both zeros are listed because their signs matter: atan2(0, 0) is 0, but atan2(0, -0) is pi.
    const double values[] = {0.0, -0.0, 3, -3, INFINITY, -INFINITY, NAN};
    for (const double y : values) {
        for (const double x : values) EXPECT_BITS(Own().Atan2(y, x), std::atan2(y, x)) << y << ", " << x;
    }
}

}  // namespace
}  // namespace Veltrane
