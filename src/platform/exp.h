// The exponential on lanes. It uses no fused operation, so every build and machine gives the same bits.
#pragma once

#include <bit>
#include <limits>
#include <numbers>

#include "platform/blocks.h"

namespace Veltrane::VELTRANE_BUILD {

/// Entry j is 2^(j / Size), as x * (1 + y).
struct PowersOfTwo {
    static constexpr int32_t IndexBits = 8, Size = 1 << IndexBits;
    alignas(16) double2 Entries[Size];
};

inline constexpr PowersOfTwo powersOfTwo = [] {
    PowersOfTwo table{};
    for (int32_t j = 0; j < PowersOfTwo::Size; ++j) {
        const long double x = std::numbers::ln2_v<long double> * j / PowersOfTwo::Size;
        long double power = 1;
        for (int32_t term = 20; term > 0; --term) power = 1 + power * x / term;
        const auto nearest = static_cast<double>(power);
        table.Entries[j] = {nearest, static_cast<double>((power - nearest) / nearest)};
    }
    return table;
}();

/// Replaces each x with e^x, within one unit in the last place. That is infinite above 709.7827111495575.
inline void Exp(Block<double>& values, int32_t count) {
    // x = steps * ln 2 / 256 + r. The step's upper half is short enough for an exact product.
    constexpr double StepHigh = 0x1.62e42fef80000p-9, StepLow = 0x1.1cf79abc9e3b4p-44;
    constexpr double Rounder = 0x1.8p52;  // Adding it leaves the nearest whole number in the lowest bits.
    alignas(64) Block<double> rounded, remainders;
    const auto reduce = [&](int32_t i, Doubles x, Doubles rounder) {
        Store(rounded, i, x * (PowersOfTwo::Size / std::numbers::ln2) + rounder);
        const Doubles steps = Load(rounded, i) - rounder;
        Store(remainders, i, (x - steps * StepHigh) - steps * StepLow);
    };
    // 2^(steps / 256) * e^r. The series' third factor is a little above 1/6, which stands in for the missing fifth.
    const auto combine = [&](int32_t i) {
        const auto [nearest, correction] = GatherPairs([&](int32_t lane) {
            return &powersOfTwo.Entries[std::bit_cast<uint64_t>(rounded[i + lane]) % PowersOfTwo::Size];
        });
        const Doubles power = FromBits(ToBits(nearest) + (ToBits(Load(rounded, i)) >> PowersOfTwo::IndexBits << 52));
        const Doubles r = Load(remainders, i), r2 = r * r;
        return power + power * ((correction + r) + r2 * ((0.5 + r * 0.16666668) + r2 * (1.0 / 24)));
    };

    constexpr double Ordinary = 600;
    Condition far{};
    for (int32_t i = 0; i < count; i += LaneCount) {
        far = Either(far, Abs(Load(values, i)) > Ordinary);
        reduce(i, Load(values, i), Splat(Rounder));
    }
    if (!Any(far)) [[likely]] {
        for (int32_t i = 0; i < count; i += LaneCount) Store(values, i, combine(i));
        return;
    }

    // A result that may overflow or fall below the normal range is computed 2^1000 nearer to 1, then scaled back.
    for (int32_t i = 0; i < count; i += LaneCount) {
        const Doubles x = Load(values, i);
        const auto byRange = [&](double small, double ordinary, double large) {
            return Select(x < -Ordinary, Splat(small), Select(x > Ordinary, Splat(large), Splat(ordinary)));
        };
        reduce(i, Max(Min(x, 710), -1000), Rounder + byRange(1000, 0, -1000) * PowersOfTwo::Size);
        const Doubles result = combine(i) * byRange(0x1p-1000, 1, 0x1p1000);
        Store(values, i, Select(x <= 709.7827111495575, result, x + std::numeric_limits<double>::infinity()));
    }
}

inline double Exp(double x) {
    Block<double> values{x};
    Exp(values, 1);
    return values[0];
}

}  // namespace Veltrane::VELTRANE_BUILD
