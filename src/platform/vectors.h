// Arithmetic on vectors of numbers or of lanes. Hosts rely on the bits, so the order of every sum is fixed.
#pragma once

#include <cmath>

#include "veltrane/values.h"

namespace Veltrane::VELTRANE_BUILD {

template <class A, class B>
auto operator+(const Vector3<A>& a, const Vector3<B>& b) -> Vector3<decltype(a.x + b.x)> {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

template <class A, class B>
auto operator-(const Vector3<A>& a, const Vector3<B>& b) -> Vector3<decltype(a.x - b.x)> {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

template <class A, class B>
auto operator*(const Vector3<A>& a, B factor) -> Vector3<decltype(a.x * factor)> {
    return {a.x * factor, a.y * factor, a.z * factor};
}

template <class A, class B>
auto operator*(const Vector3<A>& a, const Vector3<B>& b) -> Vector3<decltype(a.x * b.x)> {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

template <class A, class B>
auto operator/(const Vector3<A>& a, B divisor) -> Vector3<decltype(a.x / divisor)> {
    return {a.x / divisor, a.y / divisor, a.z / divisor};
}

template <class A, class B>
auto Dot(const Vector3<A>& a, const Vector3<B>& b) {
    return (a.x * b.x + a.y * b.y) + a.z * b.z;
}

inline double3 Cross(const double3& a, const double3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

template <class T>
T LengthSquared(const Vector3<T>& a) {
    return Dot(a, a);
}

/// The straight line through `from` at 0 and `to` at 1. At 1 it need not give the bits of `to`.
template <class T, class Weight>
T Lerp(const T& from, const T& to, Weight weight) {
    return (to - from) * weight + from;
}

/// The x, y and z of a vector of three or four.
template <class Vector>
auto Xyz(const Vector& a) -> Vector3<decltype(a.x)> {
    return {a.x, a.y, a.z};
}

inline double3 Floor(const double3& a) { return {std::floor(a.x), std::floor(a.y), std::floor(a.z)}; }

inline float4 ToFloat4(const double3& a, float w) {
    return {static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.z), w};
}

}  // namespace Veltrane::VELTRANE_BUILD
