/*
 * Turns blocks of map coordinates into filtered texel values, where 1 is the largest value a texel
 * can hold. One template does the work for every sampler: it locates the taps on each axis,
 * fetches the texels as integers, then blends them with the chosen filter. The filter sets how
 * many taps are read, and the edge modes are chosen for each axis. Masks take the same path and
 * can be inverted at the end.
 */
#include "landscape/maps.h"

#include "platform/texels.h"

namespace Veltrane::VELTRANE_BUILD {
namespace {

/// Interpolates from the first of two values to the second.
struct Linear {
    static constexpr int32_t Taps = 2;
    static float Blend(const float (&q)[Taps], float t) { return Lerp(q[0], q[1], t); }
};

/// Interpolates from the second of four values to the third, in the Hermite basis.
struct CatmullRom {
    static constexpr int32_t Taps = 4;
    static float Blend(const float (&q)[Taps], float t) {
        const float t2 = t * t, t3 = t2 * t;
        const float h00 = ((t3 + t3) - t2 * 3) + 1, h10 = (t3 - (t2 + t2)) + t;
        const float h01 = t2 * 3 - (t3 + t3), h11 = t3 - t2;
        // Each slope is half the difference of the texels on both sides, so neighbouring spans
        // meet with the same slope. At t = 0.5 the values 0, 1, 1, 0 give slopes 0.5 and -0.5 and
        // blend to 1.125, an overshoot.
        const float m1 = (q[2] - q[0]) * 0.5f, m2 = (q[3] - q[1]) * 0.5f;
        return ((q[1] * h00 + m1 * h10) + m2 * h11) + q[2] * h01;
    }
};

template <int32_t Taps, class Texel>
void Fetch(const Texel* data, int64_t width, const AxisTaps<Taps>& columns, const AxisTaps<Taps>& rows, int32_t count,
           Block<int32_t> (&texels)[Taps][Taps]) {
    for (int32_t i = 0; i < count; ++i) {
        for (int32_t y = 0; y < Taps; ++y) {
            const Texel* row = data + rows.Index[y][i] * width;
            for (int32_t x = 0; x < Taps; ++x) texels[y][x][i] = row[columns.Index[x][i]];
        }
    }
}

/// Blends along each row, then across the rows.
template <class Filter, Edge ColumnEdges, Edge RowEdges>
void Sample(const Map& map, const MapCoords& coords, Block<float>& samples) {
    constexpr int32_t Taps = Filter::Taps;
    const int32_t count = coords.Count;
    AxisTaps<Taps> columns, rows;
    Locate<ColumnEdges>(coords.X, count, map.Size.x, columns);
    Locate<RowEdges>(coords.Y, count, map.Size.y, rows);

    // Both texel widths are widened to integers here, so the blending below needs no second
    // version.
    Block<int32_t> texels[Taps][Taps];
    if (map.Wide) {
        Fetch(map.Data16, map.Size.x, columns, rows, count, texels);
    } else {
        Fetch(map.Data8, map.Size.x, columns, rows, count, texels);
    }

    const float white = map.Wide ? 65535 : 255;
    for (int32_t i = 0; i < count; ++i) {
        float alongRows[Taps];
        for (int32_t y = 0; y < Taps; ++y) {
            float row[Taps];
            for (int32_t x = 0; x < Taps; ++x) row[x] = static_cast<float>(texels[y][x][i]) / white;
            alongRows[y] = Filter::Blend(row, columns.Fraction[i]);
        }
        samples[i] = Filter::Blend(alongRows, rows.Fraction[i]);
    }
}

}  // namespace

// Keeps bare pointers, so the arrays must outlive the map. Only the array in use is checked
// against the size; the other may be empty and must not be read.
Map::Map(const Checks& check, const Fields& fields, NativeArray<uint8_t> data8, NativeArray<uint16_t> data16, int2 size,
         bool wide)
    : Data8(data8.Data), Data16(data16.Data), Size(size), Wide(wide) {
    const int32_t texels = check.Size(fields.Size, size, 1);
    if (wide) {
        check.Length(fields.Data16, data16, texels);
    } else {
        check.Length(fields.Data8, data8, texels);
    }
}

void Sample_Cubic(const Map& map, const MapCoords& coords, Block<float>& samples) {
    Sample<CatmullRom, Edge::Wrap, Edge::Wrap>(map, coords, samples);
}

void Sample_Cubic_WrapX(const Map& map, const MapCoords& coords, Block<float>& samples) {
    Sample<CatmullRom, Edge::Wrap, Edge::Clamp>(map, coords, samples);
}

void Sample_Linear(const Map& map, const MapCoords& coords, Block<float>& samples) {
    Sample<Linear, Edge::Wrap, Edge::Wrap>(map, coords, samples);
}

void Mask::GetMask(const MapCoords& coords, Block<float>& weights) const {
    Sample<Linear, Edge::Clamp, Edge::Clamp>(map, coords, weights);
    if (!invert) return;
    // Only the first `Count` weights are inverted: 0.25 becomes 0.75.
    for (int32_t i = 0; i < coords.Count; ++i) weights[i] = 1 - weights[i];
}

}  // namespace Veltrane::VELTRANE_BUILD
