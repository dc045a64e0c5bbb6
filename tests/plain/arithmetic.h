// The arithmetic that the twins share.
#pragma once

#include <algorithm>
#include <cmath>

#include "tests/plain/plain.h"

namespace Veltrane::Plain {

inline double3 operator+(double3 a, double3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline double3 operator-(double3 a, double3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline double3 operator*(double3 a, double3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline double3 operator*(double3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
inline double3 operator/(double3 a, double k) { return {a.x / k, a.y / k, a.z / k}; }
inline double Dot(double3 a, double3 b) { return (a.x * b.x + a.y * b.y) + a.z * b.z; }
inline double3 Normalize(double3 a) { return a * (1 / std::sqrt(Dot(a, a))); }
inline double3 Floor(double3 a) { return {std::floor(a.x), std::floor(a.y), std::floor(a.z)}; }
inline double3 Xyz(double3 a) { return a; }
inline double3 Xyz(double4 a) { return {a.x, a.y, a.z}; }
inline float4 ToFloat4(double3 a, double w) { return {float(a.x), float(a.y), float(a.z), float(w)}; }

// A NaN fails the comparison and becomes 0, as does -0.0. In `Saturate` a NaN fails the first
// comparison instead and becomes 1.
inline double Positive(double a) { return a > 0 ? a : 0; }
inline double Saturate(double a) { return Positive(a < 1 ? a : 1); }

template <class T>
T Clamp(T index, int32_t size) {
    // The lower limit is applied last, so a size of 0 gives 0 and not -1.
    return std::max<T>(std::min<T>(index, size - 1), 0);
}

// The remainder has the sign of the index, so the size is added before the second one: -1 of 4
// becomes 3. The size must be positive.
inline int64_t Wrap(int64_t index, int32_t size) { return (index % size + size) % size; }

/// A position on one axis of a grid: the texel at or below it, and how far it is towards the next.
struct Cell {
    int64_t Base;
    float Fraction;
};

// Adding 1 can round a part just under a whole number up to it, which leaves a fraction of 0. The
// base then has to move up too: 0.9999999999999999 gives base 1, and -1e-20 gives 0 rather than
// -1. So the base may equal the size and still needs `Wrap` or `Clamp`. An infinite position gives
// base 0 and a NaN fraction.
inline Cell CellAt(double position, int32_t size) {
    const double part = std::fmod(position, 1), fraction = std::fmod(part + 1, 1);
    const double base = std::floor(std::fmod(position, size));
    const bool roundedUp = fraction == 0 && (part < 0 || part > 0.5);
    return {std::isnan(base) ? 0 : int64_t(base) + roundedUp, float(fraction)};
}

}  // namespace Veltrane::Plain
