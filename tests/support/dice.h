// The choices behind random job data. They come from a fuzzer's bytes while those last, and then from a seed.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

namespace Veltrane {

enum class Style {
    Tame,     ///< Ordinary numbers, and sizes of at least 2.
    Extreme,  ///< Any numbers and the smallest sizes, within a host's guarantees.
    Hostile,  ///< Also sizes, lengths and triangles that break them.
};

class Dice {
public:
    Dice(Style style, uint64_t seed, std::span<const uint8_t> bytes = {}) : style(style), state(seed), bytes(bytes) {}

    bool Is(Style other) const { return style == other; }

    /// A number of up to eight bytes.
    uint64_t Bits(size_t size) {
        uint64_t bits = 0;
        if (bytes.size() >= size) {
            for (size_t i = 0; i < size; ++i) bits |= uint64_t{bytes[i]} << 8 * i;
            bytes = bytes.subspan(size);
            return bits;
        }
        bits = state += 0x9E3779B97F4A7C15;
        for (int round = 0; round < 2; ++round) bits = (bits ^ bits >> 31) * 0xB7E151628AED2A6B;
        return bits >> (64 - 8 * size);
    }

    int32_t Between(int32_t least, int32_t most) {
        const uint64_t span = int64_t{most} - least + 1;
        return static_cast<int32_t>(least + Bits(span <= 256 ? 1 : 4) % span);
    }

    bool OneIn(int32_t n) { return Between(1, n) == n; }
    bool Oddly(int32_t oneIn) { return !Is(Style::Tame) && OneIn(oneIn); }
    bool Wrongly(int32_t oneIn) { return Is(Style::Hostile) && OneIn(oneIn); }

    template <class T>
    T Pick(std::initializer_list<T> choices) {
        return choices.begin()[Between(0, static_cast<int32_t>(choices.size()) - 1)];
    }

    int32_t AnyInteger() { return OneIn(2) ? int32_t(Bits(4)) : Pick({0, 1, -1, 46341, 65536, INT32_MAX, INT32_MIN}); }

    int32_t Size(int32_t least, int32_t most) {
        if (Wrongly(12)) return AnyInteger();
        return Oddly(4) ? Between(least, least + 2) : Between(std::max(least, 2), most);
    }

    double Uniform(double low, double high) { return low + (high - low) * (double(Bits(7) >> 3) * 0x1p-53); }

    double Number(double low, double high) {
        if (!Oddly(16)) return Uniform(low, high);
        const double sign = Pick({1, -1});
        switch (Between(0, 3)) {
            case 0:
                return std::bit_cast<double>(Bits(8));
            case 1:
                return sign * Pick<double>({0, 1, 1e-20, 5e-324, 0x1p31, 0x1p63, 1e300, HUGE_VAL, NAN});
            case 2:
                return sign * std::exp2(Uniform(-60, 60));
            default:  // On a texel, or next to one.
                const double round = sign * Between(0, 16) / 8;
                return std::nextafter(round, round + Between(-1, 1));
        }
    }

private:
    Style style;
    uint64_t state;
    std::span<const uint8_t> bytes;
};

}  // namespace Veltrane
