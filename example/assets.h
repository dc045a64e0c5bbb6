// What a game would bring along, and has nothing to do with the library: generated maps, and a way to save pictures.
#pragma once

#include <png.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "veltrane/values.h"

namespace Veltrane {

/// A square map of rolling hills that repeats at its edges.
template <class Texel>
std::vector<Texel> Hills(int32_t side) {
    std::vector<Texel> map;
    for (int32_t i = 0; i < side * side; ++i) {
        const int32_t column = i % side, row = i / side;
        double x = column * 2 * M_PI / side, y = row * 2 * M_PI / side, height = 0.5;
        for (int32_t octave = 0; octave < 5; ++octave) {
            height +=
                0.3 * std::pow(0.38, octave) * std::sin(x + std::cos(y + octave)) * std::sin(y + std::sin(x - octave));
            x = 2 * x + y;
            y = 3 * y - x;
        }
        map.push_back(Texel(height * std::numeric_limits<Texel>::max()));
    }
    return map;
}

/// A square mask that is white in the middle and fades to black inside its edges.
inline std::vector<uint8_t> Spot(int32_t side) {
    std::vector<uint8_t> mask;
    for (int32_t y = 0; y < side; ++y) {
        for (int32_t x = 0; x < side; ++x) {
            const double t = std::clamp(2.4 - 5 * std::hypot(x - side / 2.0, y - side / 2.0) / side, 0.0, 1.0);
            mask.push_back(uint8_t(255 * t * t * (3 - 2 * t)));
        }
    }
    return mask;
}

struct Picture {
    int32_t Width, Height;
    std::vector<uint8_t> Rgb = std::vector<uint8_t>(size_t{3} * Width * Height, 255);

    void Set(int32_t x, int32_t y, float3 colour) {
        if (x < 0 || x >= Width || y < 0 || y >= Height) return;
        uint8_t* out = &Rgb[size_t{3} * (y * Width + x)];
        for (const float channel : {colour.x, colour.y, colour.z})
            *out++ = uint8_t(255 * std::clamp(channel, 0.f, 1.f));
    }

    void Line(double2 from, double2 to, float3 colour) {
        const auto steps = int32_t(std::min(std::hypot(to.x - from.x, to.y - from.y) + 1, 1e4));
        for (int32_t i = 0; i <= steps; ++i) {
            const double t = double(i) / steps;
            Set(int32_t(std::lerp(from.x, to.x, t)), int32_t(std::lerp(from.y, to.y, t)), colour);
        }
    }

    void Save(const char* path) const {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = Width;
        image.height = Height;
        image.format = PNG_FORMAT_RGB;
        if (!png_image_write_to_file(&image, path, 0, Rgb.data(), 0, nullptr)) throw std::runtime_error(image.message);
    }
};

}  // namespace Veltrane
