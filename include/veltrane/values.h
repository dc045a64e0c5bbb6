// The engine's value types: plain records, aligned no further than their scalar.
#pragma once

#include <cstdint>

namespace Veltrane {

template <class T>
struct Vector2 {
    T x, y;
};

template <class T>
struct Vector3 {
    T x, y, z;
};

template <class T>
struct Vector4 {
    T x, y, z, w;
};

using int2 = Vector2<int32_t>;
using int3 = Vector3<int32_t>;
using float2 = Vector2<float>;
using float3 = Vector3<float>;
using float4 = Vector4<float>;
using double2 = Vector2<double>;
using double3 = Vector3<double>;
using double4 = Vector4<double>;

/// Four columns.
struct double4x4 {
    double4 c0, c1, c2, c3;
};

/// A truth value in one byte. Anything but 0 is true, so it cannot be a `bool`.
using Flag = uint8_t;

static_assert(sizeof(int2) == 8 && sizeof(int3) == 12);
static_assert(sizeof(float2) == 8 && sizeof(float3) == 12 && sizeof(float4) == 16 && alignof(float4) == 4);
static_assert(sizeof(double2) == 16 && sizeof(double3) == 24 && sizeof(double4) == 32 && alignof(double4) == 8);
static_assert(sizeof(double4x4) == 128);

}  // namespace Veltrane
