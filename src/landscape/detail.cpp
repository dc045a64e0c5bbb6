// Detail layers: a tiled map, weighted by a mask and added to the heights.

#include "landscape/areas.h"

namespace Veltrane::VELTRANE_BUILD {
namespace {

// Either map is enough. Without one, both jobs return before any of their fields are checked, and
// the heights stay as they are.
template <class Job>
bool HasDetailMap(const Job& job) {
    return job.DetailData16.Length != 0 || job.DetailData8.Length != 0;
}

class Layer {
public:
    // 16-bit data decides the last argument: it is true whenever `DetailData16` has elements, even
    // if `DetailData8` has some too.
    template <class Job>
    explicit Layer(const Job& job)
        : map(Checks(job), {"DetailData8", "DetailData16", "DetailSize"}, job.DetailData8, job.DetailData16,
              job.DetailSize, job.DetailData16.Length != 0),
          tiling(job.Tiling),
          scale(job.DetailScale),
          offset(job.DetailOffset) {}

    /// Adds the detail at `coordOf(i)`, times `weightOf(i)`, to each of a block's heights.
    template <class Sampler, class Coord, class Weight>
    void Add(Sampler sample, int32_t count, Coord coordOf, Weight weightOf, double* __restrict heights) const {
        MapCoords coords{count};
        for (int32_t i = 0; i < count; ++i) {
            const double2 coord = coordOf(i);
            coords.X[i] = tiling.x * coord.x;
            coords.Y[i] = tiling.y * coord.y;
        }
        Block<float> samples;
        sample(map, coords, samples);
        // The weight covers the offset as well, so weight 0 adds nothing. A sample of 0.5 with
        // scale 10, offset -2 and weight 0.5 adds (5 - 2) * 0.5 = 1.5.
        for (int32_t i = 0; i < count; ++i) heights[i] += (samples[i] * scale + offset) * weightOf(i);
    }

private:
    Map map;
    double2 tiling;
    double scale, offset;
};

}  // namespace

void Execute(const VelLandscapeDetail::LocalJob& job) {
    if (!HasDetailMap(job) || job.Points.Length == 0) return;
    const Layer layer(job);

    // `heights` is a scratch copy when the block is only partly inside the box, so the body must
    // write through it and not to `job.Heights`.
    ChangeHeightsInBox(job, [&](const MapCoords& box, const Block<float>& mask, double* heights) {
        const auto inBox = [&](int32_t i) { return double2{box.X[i], box.Y[i]}; };
        const auto byMask = [&](int32_t i) { return mask[i]; };
        layer.Add(Sample_Cubic, box.Count, inBox, byMask, heights);
    });
}

void Execute(const VelLandscapeDetail::GlobalJob& job) {
    if (!HasDetailMap(job) || job.Heights.Length == 0) return;
    // `ChangeHeightsEverywhere` checks the heights and the mask's fields but does not know
    // `Coords`, which the body indexes by vertex.
    Checks(job).Length("Coords", job.Coords, job.Heights.Length);
    const Layer layer(job);

    ChangeHeightsEverywhere(job, [&](int32_t first, int32_t count, const Block<float>& mask) {
        // The mask has used x and y of `MaskCoords` as its position; z and w are left to weight
        // the two detail samples.
        const double4 *coords = &job.Coords[first], *weights = &job.MaskCoords[first];
        const auto xy = [&](int32_t i) { return double2{coords[i].x, coords[i].y}; };
        const auto zw = [&](int32_t i) { return double2{coords[i].z, coords[i].w}; };
        const auto add = [&](auto coordOf, auto weightOf) {
            layer.Add(Sample_Linear, count, coordOf, weightOf, &job.Heights[first]);
        };
        // The very first vertex tells a sphere from a plane, for all of them.
        if (job.MaskCoords[0].z >= 0) {
            // The two passes accumulate. With z = 0.25 and w = 0.75, a vertex gets a quarter of
            // the detail at `xy` and three quarters of that at `zw`.
            add(xy, [&](int32_t i) { return mask[i] * weights[i].z; });
            add(zw, [&](int32_t i) { return mask[i] * weights[i].w; });
        } else {
            // A negative z is only a marker here, so it must not reach the sum as a weight.
            add(xy, [&](int32_t i) { return mask[i]; });
        }
    });
}

}  // namespace Veltrane::VELTRANE_BUILD
