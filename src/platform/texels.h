// Texel addressing, one axis at a time: from coordinates to the texels around them and the weight between those.
// The maps, the masks and the sky's table all use it.
#pragma once

#include "platform/blocks.h"

namespace Veltrane::VELTRANE_BUILD {

/// What a neighbour beyond the grid stands for: the texel from the other side, or the one on the edge. Either way a
/// coordinate first loses its whole repeats of the grid, keeping its sign.
enum class Edge { Wrap, Clamp };

/// `Taps` consecutive texels per coordinate, which lies `Fraction` of the way between the middle two.
template <int32_t Taps>
struct AxisTaps {
    Block<int32_t> Index[Taps];  ///< Always inside the grid.
    Block<float> Fraction;       ///< NaN where the coordinate is not finite.
};

/// `fmod(position, size)` for a whole `size`, but for the sign of a zero.
inline Doubles Remainder(Doubles position, double size) {
    if (!Any(Abs(position) >= size)) return position;
    // A quotient just short of a whole number never rounds up to it, and the product and the difference are exact.
    if (All(Abs(position) < 0x1p31)) return position - Truncate(position / size) * size;
    return Gather([&](int32_t lane) { return std::fmod(position[lane], size); });
}

/// Finds the texels for `count` coordinates along an axis of `size`. Texel k lies at the coordinate k / size.
template <Edge Edges, int32_t Taps>
void Locate(const Block<double>& coords, int32_t count, int32_t size, AxisTaps<Taps>& taps) {
    Block<int32_t> bases;  // -size to size
    for (int32_t i = 0; i < count; i += LaneCount) {
        const Doubles position = Remainder(Load(coords, i) * double(size), size);
        const Doubles whole = Truncate(position);
        // Adding 1 makes a negative fraction positive. If the sum rounds up to a whole number, the base moves with it.
        const Doubles shifted = (position - whole) + 1.0;
        const Doubles carry = Truncate(shifted);
        Store(taps.Fraction, i, shifted - carry);
        Store(bases, i, Max((whole - 1.0) + carry, -size));
    }

    const int32_t last = size - 1;
    if constexpr (Edges == Edge::Wrap) {
        for (int32_t i = 0; i < count; ++i) {
            int32_t index = bases[i] < 0 ? bases[i] + size : bases[i] == size ? 0 : bases[i];
            if (Taps == 4) index = index == 0 ? last : index - 1;
            for (int32_t tap = 0; tap < Taps; ++tap) {
                taps.Index[tap][i] = index;
                index = index == last ? 0 : index + 1;
            }
        }
    } else {
        for (int32_t tap = 0; tap < Taps; ++tap) {
            // Limiting before stepping cannot overflow.
            const int32_t step = tap + 1 - Taps / 2, least = -step, most = last - step;
            for (int32_t i = 0; i < count; ++i) {
                const int32_t base = bases[i] < most ? bases[i] : most;
                taps.Index[tap][i] = (base > least ? base : least) + step;
            }
        }
    }
}

}  // namespace Veltrane::VELTRANE_BUILD
