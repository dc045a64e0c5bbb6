// Lanes: as many numbers as one register of this build holds. They have the arithmetic and comparison operators, also
// with a plain number on one side, and each lane gets the bits that scalar code would. All intrinsics live here.
#pragma once

#include <immintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/vectors.h"

namespace Veltrane::VELTRANE_BUILD {

#ifdef __AVX2__
#define VELTRANE_NATIVE(operation) _mm256_##operation
inline constexpr int32_t LaneCount = 4;
#else
#define VELTRANE_NATIVE(operation) _mm_##operation
inline constexpr int32_t LaneCount = 2;
#endif

using Doubles = double __attribute__((vector_size(8 * LaneCount)));
using Bits = uint64_t __attribute__((vector_size(8 * LaneCount)));
using Condition = decltype(Doubles{} < Doubles{});  ///< All bits set in the lanes where it holds.

/// Lane i is `valueOf(i)`.
template <class Function>
Doubles Gather(Function valueOf) {
    return [&]<int32_t... Lane>(std::integer_sequence<int32_t, Lane...>) { return Doubles{valueOf(Lane)...}; }
    (std::make_integer_sequence<int32_t, LaneCount>{});
}

/// Lane i is the x and the y that `pairOf(i)` points to.
template <class Function>
Vector2<Doubles> GatherPairs(Function pairOf) {
    const auto load = [&](int32_t lane) { return _mm_loadu_pd(&pairOf(lane)->x); };
#ifdef __AVX2__
    const Doubles even = _mm256_set_m128d(load(2), load(0)), odd = _mm256_set_m128d(load(3), load(1));
#else
    const Doubles even = load(0), odd = load(1);
#endif
    return {VELTRANE_NATIVE(unpacklo_pd)(even, odd), VELTRANE_NATIVE(unpackhi_pd)(even, odd)};
}

/// Lane i is the x, y and z of `vectorOf(i)`.
template <class Function>
Vector3<Doubles> GatherXyz(Function vectorOf) {
    return {Gather([&](int32_t lane) { return vectorOf(lane).x; }),
            Gather([&](int32_t lane) { return vectorOf(lane).y; }),
            Gather([&](int32_t lane) { return vectorOf(lane).z; })};
}

inline Doubles Splat(double value) { return VELTRANE_NATIVE(set1_pd)(value); }
inline Doubles Load(const double* source, int32_t i) { return VELTRANE_NATIVE(loadu_pd)(source + i); }
inline void Store(double* target, int32_t i, Doubles a) { VELTRANE_NATIVE(storeu_pd)(target + i, a); }

/// Stores the nearest floats.
inline void Store(float* target, int32_t i, Doubles a) {
    const __m128 narrow = VELTRANE_NATIVE(cvtpd_ps)(a);
    std::memcpy(target + i, &narrow, sizeof(float) * LaneCount);
}

/// Stores the whole parts, which must fit.
inline void Store(int32_t* target, int32_t i, Doubles a) {
    const __m128i whole = VELTRANE_NATIVE(cvttpd_epi32)(a);
    std::memcpy(target + i, &whole, sizeof(int32_t) * LaneCount);
}

inline Bits ToBits(Doubles a) { return reinterpret_cast<Bits>(a); }
inline Doubles FromBits(Bits a) { return reinterpret_cast<Doubles>(a); }

/// With &, | and ~, g++ takes SSE2 conditions apart lane by lane.
inline Condition Both(Condition a, Condition b) {
    return reinterpret_cast<Condition>(
        VELTRANE_NATIVE(and_pd)(reinterpret_cast<Doubles>(a), reinterpret_cast<Doubles>(b)));
}
inline Condition Either(Condition a, Condition b) {
    return reinterpret_cast<Condition>(
        VELTRANE_NATIVE(or_pd)(reinterpret_cast<Doubles>(a), reinterpret_cast<Doubles>(b)));
}
inline Condition Not(Condition a) {
    return reinterpret_cast<Condition>(VELTRANE_NATIVE(xor_pd)(reinterpret_cast<Doubles>(a), FromBits(~Bits{})));
}

inline bool Any(Condition condition) { return VELTRANE_NATIVE(movemask_pd)(reinterpret_cast<Doubles>(condition)) != 0; }
inline bool All(Condition condition) {
    return VELTRANE_NATIVE(movemask_pd)(reinterpret_cast<Doubles>(condition)) == (1 << LaneCount) - 1;
}

inline Doubles Select(Condition condition, Doubles then, Doubles otherwise) {
    const auto mask = reinterpret_cast<Doubles>(condition);
#ifdef __AVX2__
    return _mm256_blendv_pd(otherwise, then, mask);
#else
    return _mm_or_pd(_mm_and_pd(mask, then), _mm_andnot_pd(mask, otherwise));
#endif
}

/// The whole part, for |a| < 2^31. The sign of a zero, and what becomes of other values, depends on the build.
inline Doubles Truncate(Doubles a) {
#ifdef __AVX2__
    return _mm256_round_pd(a, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
#else
    return _mm_cvtepi32_pd(_mm_cvttpd_epi32(a));
#endif
}

/// `a < limit ? a : limit`, so a NaN becomes the limit.
inline Doubles Min(Doubles a, double limit) { return VELTRANE_NATIVE(min_pd)(a, Splat(limit)); }

/// `a > limit ? a : limit`, so a NaN becomes the limit.
inline Doubles Max(Doubles a, double limit) { return VELTRANE_NATIVE(max_pd)(a, Splat(limit)); }

/// Limits to 0..1. A NaN becomes 1.
inline Doubles Saturate(Doubles a) { return Max(Min(a, 1), 0); }

inline Doubles Abs(Doubles a) { return VELTRANE_NATIVE(andnot_pd)(Splat(-0.0), a); }

/// `a`, negated where the sign bit of `sign` is set.
inline Doubles FlipSign(Doubles a, Doubles sign) { return FromBits(ToBits(a) ^ (ToBits(sign) & ToBits(Splat(-0.0)))); }

inline Doubles Sqrt(Doubles a) { return VELTRANE_NATIVE(sqrt_pd)(a); }
inline double Sqrt(double a) { return std::sqrt(a); }

/// Multiplies by the reciprocal of the length, which rounds differently from dividing by the length.
template <class T>
Vector3<T> Normalize(const Vector3<T>& a) {
    return a * (1.0 / Sqrt(LengthSquared(a)));
}

/// A register holds twice as many floats.
inline constexpr int32_t FloatLaneCount = 2 * LaneCount;
using Floats = float __attribute__((vector_size(4 * FloatLaneCount)));

inline Floats Load(const float* source, int32_t i) { return VELTRANE_NATIVE(loadu_ps)(source + i); }
inline void Store(float* target, int32_t i, Floats a) { VELTRANE_NATIVE(storeu_ps)(target + i, a); }
inline Floats Sqrt(Floats a) { return VELTRANE_NATIVE(sqrt_ps)(a); }

#undef VELTRANE_NATIVE

}  // namespace Veltrane::VELTRANE_BUILD
