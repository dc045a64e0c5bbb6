// The geometry and the keys of the triangle trees, for corners of three or four components.
#pragma once

#include <bit>

#include "platform/vectors.h"
#include "veltrane/tree.h"

namespace Veltrane::VELTRANE_BUILD {

/// The same whichever end comes first, so neighbours agree on it. Of two zeros it takes `to`'s; a NaN end is ignored.
inline double Midpoint(double from, double to) {
    if (std::isnan(to)) to = from;
    return ((from > to ? from : to) + (from < to ? from : to)) * 0.5;
}

inline double3 Midpoint(const double3& from, const double3& to) {
    return {Midpoint(from.x, to.x), Midpoint(from.y, to.y), Midpoint(from.z, to.z)};
}

inline double4 Midpoint(const double4& from, const double4& to) {
    return {Midpoint(from.x, to.x), Midpoint(from.y, to.y), Midpoint(from.z, to.z), Midpoint(from.w, to.w)};
}

/// A leaf of depth 0.
template <class Triangle, class Corner>
Triangle MakeTriangle(const Corner& a, const Corner& b, const Corner& c) {
    Triangle triangle{};
    triangle.CornerA = a;
    triangle.CornerB = b;
    triangle.CornerC = c;
    triangle.Hash = MakeTriangleHash(Xyz(a), Xyz(b), Xyz(c));
    return triangle;
}

/// Whether both children are clearly smaller than their parent. That fails without a finite area, and at the last bits
/// of the coordinates, where a child can be its own ancestor and splitting would never end.
template <class Triangle>
bool Shrinks(const Triangle& parent, const Triangle& first, const Triangle& second) {
    const auto norm = [](const double3& a) { return std::abs(a.x) + std::abs(a.y) + std::abs(a.z); };
    const auto ab = [](const Triangle& t) { return Xyz(t.CornerB) - Xyz(t.CornerA); };
    const auto ac = [](const Triangle& t) { return Xyz(t.CornerC) - Xyz(t.CornerA); };

    // Lengths are relative to the coordinates' magnitude, as a power of two so that scaling rounds nothing.
    constexpr uint64_t ExponentField = uint64_t{0x7FF} << 52;
    const double magnitude = norm(Xyz(parent.CornerA)) + norm(ab(parent)) + norm(ac(parent));
    const double scale = 1 / std::bit_cast<double>(std::bit_cast<uint64_t>(magnitude) & ExponentField);
    const auto area = [&](const Triangle& t) { return norm(Cross(ab(t) * scale, ac(t) * scale)); };

    // Near an axis the small coordinates could be halved for ever, but the split test would see only rounding errors.
    constexpr double BelowTheLastBit = 0x1p-54;
    const double limit = 0.75 * area(parent);
    return limit > BelowTheLastBit * BelowTheLastBit && area(first) < limit && area(second) < limit;
}

inline bool Equal(const double3& a, const double3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

inline bool Equal(const TriangleHash& a, const TriangleHash& b) {
    return Equal(a.CornerLow, b.CornerLow) && Equal(a.CornerMid, b.CornerMid) && Equal(a.CornerHigh, b.CornerHigh);
}

/// Mixes all bits: the corners of a tree with a round radius differ in only the highest few.
inline uint32_t HashOf(const double3& point) {
    // Neighbours can compute one midpoint with zeros of opposite sign, so both must hash alike. -0 + 0 is +0.
    const auto bits = [](double component) { return std::bit_cast<uint64_t>(component + 0.0); };
    const auto mix = [](uint64_t a, uint64_t b) {
        const auto product = static_cast<__uint128_t>(a ^ 0x9E3779B97F4A7C15) * (b ^ 0xB7E151628AED2A6B);
        return static_cast<uint64_t>(product >> 64) ^ static_cast<uint64_t>(product);
    };
    const uint64_t hash = mix(mix(bits(point.x), bits(point.y)), bits(point.z));
    return static_cast<uint32_t>(hash ^ (hash >> 32));
}

inline uint32_t HashOf(const TriangleHash& key) {
    return HashOf(key.CornerLow) + HashOf(key.CornerMid) + HashOf(key.CornerHigh);
}

}  // namespace Veltrane::VELTRANE_BUILD
