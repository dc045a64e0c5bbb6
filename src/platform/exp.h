// The exponential on lanes. It uses no fused operation, so every build and machine gives the same bits.
#pragma once

#include <limits>
#include <numbers>

#include "platform/lanes.h"

namespace Veltrane::VELTRANE_BUILD {

/// 2^(j / Size) = Value[j] * (1 + Correction[j]).
struct PowersOfTwo {
    static constexpr int32_t IndexBits = 7, Size = 1 << IndexBits;
    double Value[Size], Correction[Size];
};

inline constexpr PowersOfTwo powersOfTwo = [] {
    PowersOfTwo table{};
    for (int32_t j = 0; j < table.Size; ++j) {
        const long double x = std::numbers::ln2_v<long double> * j / table.Size;
        long double power = 1;
        for (int32_t term = 20; term > 0; --term) power = 1 + power * x / term;
        table.Value[j] = static_cast<double>(power);
        table.Correction[j] = static_cast<double>((power - table.Value[j]) / table.Value[j]);
    }
    return table;
}();

/// e^x * 2^shift, which must be a normal number. The shift is given as it stands in the exponent field.
inline Doubles ShiftedExp(Doubles x, Bits shift) {
    // x = steps * ln 2 / 128 + r. The step's upper half is short enough for an exact product.
    constexpr double StepHigh = 0x1.62e42fef80000p-8, StepLow = 0x1.1cf79abc9e3b4p-43;
    constexpr double Rounder = 0x1.8p52;  // Adding it leaves the nearest whole number in the lowest bits.
    const Doubles rounded = x * (PowersOfTwo::Size / std::numbers::ln2) + Rounder;
    const Doubles steps = rounded - Rounder;
    const Doubles r = (x - steps * StepHigh) - steps * StepLow;

    const Bits index = ToBits(rounded) % PowersOfTwo::Size;
    const Bits exponent = (ToBits(rounded) >> PowersOfTwo::IndexBits << 52) + shift;
    const Doubles value = Gather([&](int32_t lane) { return powersOfTwo.Value[index[lane]]; });
    const Doubles correction = Gather([&](int32_t lane) { return powersOfTwo.Correction[index[lane]]; });
    const Doubles power = FromBits(ToBits(value) + exponent);

    const Doubles r2 = r * r;
    const Doubles series = r2 * ((0.5 + r * (1.0 / 6)) + r2 * (1.0 / 24 + r * (1.0 / 120)));
    return power + power * ((correction + r) + series);
}

/// e^x where that may overflow or fall below the normal range: computed 2^1000 nearer to 1, then scaled back.
[[gnu::noinline]] inline Doubles ExpNearTheLimits(Doubles x) {
    const Condition large = x > 600, small = x < -600;
    const Doubles scale = Select(large, Splat(0x1p1000), Select(small, Splat(0x1p-1000), Splat(1)));
    const Doubles result = ShiftedExp(Max(Min(x, 710), -1000), ToBits(Splat(1)) - ToBits(scale)) * scale;
    return Select(x <= 709.7827111495575, result, x + std::numeric_limits<double>::infinity());
}

/// e^x within one unit in the last place. It is infinite above 709.7827111495575, and NaN for NaN.
inline Doubles Exp(Doubles x) { return All(Abs(x) <= 600) ? ShiftedExp(x, Bits{}) : ExpNearTheLimits(x); }

}  // namespace Veltrane::VELTRANE_BUILD
