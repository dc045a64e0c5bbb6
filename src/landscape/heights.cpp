// Base heights from the height map.

#include "landscape/maps.h"

namespace Veltrane::VELTRANE_BUILD {
namespace {

template <class Job, class Sampler>
void SampleHeights(const Job& job, Sampler sample) {
    const Checks check(job);
    const int32_t total = check.Length("Heights", job.Heights);
    if (total == 0) return;
    // Without texels of either width the heights become plain zeros; the offset is not added. This
    // comes before the checks of the coordinates and the map, which such a job therefore need not
    // pass.
    if (job.HeightData16.Length == 0 && job.HeightData8.Length == 0) {
        std::fill_n(job.Heights.Data, total, 0.0);
        return;
    }
    check.Length("Coords", job.Coords, total);
    // If both arrays are filled, the 16-bit one is used.
    const Map map(check, {"HeightData8", "HeightData16", "HeightSize"}, job.HeightData8, job.HeightData16,
                  job.HeightSize, job.HeightData16.Length != 0);

    const double scale = job.HeightScale, offset = job.HeightOffset;
    ForEachBlock(total, [&](int32_t first, int32_t count) {
        MapCoords coords{count};
        for (int32_t i = 0; i < count; ++i) {
            coords.X[i] = job.Coords[first + i].x;
            coords.Y[i] = job.Coords[first + i].y;
        }
        Block<float> samples;
        sample(map, coords, samples);
        // With scale 100 and offset -20, a sample of 0.5 becomes 30. Cubic samples can overshoot
        // 0..1, so heights can leave the range from offset to offset + scale.
        for (int32_t i = 0; i < count; ++i) job.Heights[first + i] = samples[i] * scale + offset;
    });
}

}  // namespace

void Execute(const VelLandscape::SampleHeightsJob& job) { SampleHeights(job, Sample_Cubic); }

void Execute(const VelLandscape::SampleHeightsWrapXJob& job) { SampleHeights(job, Sample_Cubic_WrapX); }

}  // namespace Veltrane::VELTRANE_BUILD
