// The arc tangent on lanes. It uses no fused operation, so every build and machine gives the same bits.
#pragma once

#include "platform/lanes.h"

namespace Veltrane::VELTRANE_BUILD {

/// atan(t) - t for |t| <= 1/2, from a Chebyshev fit whose relative error in atan(t) is below 2^-55.
inline Doubles AtanExcess(Doubles t) {
    constexpr double Terms[] = {-0.33333333333333326, 0.199999999999916,     -0.14285714284106285,
                                0.11111110990139533,  -0.09090904370311348,  0.07692198451257941,
                                -0.0666505285679401,  0.05866496749225691,   -0.051575162255529106,
                                0.042835787055732884, -0.028953521232524763, 0.011152908092095638};
    const Doubles t2 = t * t, t4 = t2 * t2;
    Doubles sum = Terms[10] + Terms[11] * t2;
    for (int32_t i = 8; i >= 0; i -= 2) sum = (Terms[i] + Terms[i + 1] * t2) + sum * t4;
    return t * t2 * sum;
}

/// The angle of (x, y), within two units in the last place. Axes, signed zeros, infinities and NaN are as in C.
inline Doubles Atan2(Doubles y, Doubles x) {
    // Fold the angle into the first octant, where its tangent is low / high.
    const Condition steep = Abs(y) > Abs(x);
    const Doubles shrink = Select(Abs(x) + Abs(y) > 0x1p1023, Splat(0.5), Splat(1));  // Keeps low + high finite.
    const Doubles low = Abs(Select(steep, x, y)) * shrink, high = Abs(Select(steep, y, x)) * shrink;

    // The angle is eighths * pi / 4 + atan(t), measured from the axis or from the diagonal, whichever is nearer.
    const Condition diagonal = Both(low + low >= high, high > 0);
    Doubles t = Select(diagonal, low - high, low) / Select(diagonal, low + high, high);
    t = Select(low == high, Splat(0), t);  // 0 / 0, or infinities
    Doubles eighths = Select(diagonal, Splat(1), Splat(0));

    // Unfold: mirror at the diagonal, then at the y axis.
    eighths = FlipSign(Select(steep, -eighths, eighths - 2.0), x) + 2.0;
    t = FlipSign(Select(steep, -t, t), x);

    constexpr double EighthHigh = 0x1.921fb54442d18p-1, EighthLow = 0x1.1a62633145c07p-55;
    return FlipSign(eighths * EighthHigh + (t + (AtanExcess(t) + eighths * EighthLow)), y);
}

}  // namespace Veltrane::VELTRANE_BUILD
