// Height maps, detail maps and masks, sampled a block of coordinates at a time.
#pragma once

#include "platform/blocks.h"
#include "platform/checks.h"

namespace Veltrane::VELTRANE_BUILD {

/// Coordinates on a map, which spans 0..1. They start as zeros, because lanes read past the count.
struct MapCoords {
    int32_t Count;
    Block<double> X{}, Y{};
};

/// A grid of 8-bit or 16-bit texels whose size has been checked.
struct Map {
    /// The names of a map's fields in a job record.
    struct Fields {
        const char *Data8, *Data16, *Size;
    };

    Map(const Checks& check, const Fields& fields, NativeArray<uint8_t> data8, NativeArray<uint16_t> data16, int2 size,
        bool wide);

    const uint8_t* Data8;
    const uint16_t* Data16;
    int2 Size;
    bool Wide;  ///< Whether the 16-bit texels are the ones in use.
};

/// Catmull-Rom over 4 x 4 texels, which can overshoot 0..1. Both axes wrap.
void Sample_Cubic(const Map& map, const MapCoords& coords, Block<float>& samples);

/// The same with the rows clamped.
void Sample_Cubic_WrapX(const Map& map, const MapCoords& coords, Block<float>& samples);

/// Bilinear. Both axes wrap.
void Sample_Linear(const Map& map, const MapCoords& coords, Block<float>& samples);

/// The mask of a detail layer or a flatten area.
class Mask {
public:
    /// A 16-bit array of one element is a host's placeholder, not a mask.
    template <class Job>
    explicit Mask(const Job& job)
        : map(Checks(job), {"MaskData8", "MaskData16", "MaskSize"}, job.MaskData8, job.MaskData16, job.MaskSize,
              static_cast<uint32_t>(job.MaskData16.Length) > 1),
          invert(job.MaskInvert != 0) {}

    /// Bilinear. Both axes clamp.
    void GetMask(const MapCoords& coords, Block<float>& weights) const;

private:
    Map map;
    bool invert;
};

}  // namespace Veltrane::VELTRANE_BUILD
