// Flatten areas: they pull the heights towards a target, weighted by a mask.

#include "landscape/areas.h"

namespace Veltrane::VELTRANE_BUILD {
namespace {

// The weight is mask times strength and is not clamped here. Height 10, target 20, mask 0.5 and
// strength 0.5 give weight 0.25 and so 12.5; a zero weight leaves the height alone.
template <class Job>
void Flatten(const Job& job, int32_t count, const Block<float>& mask, double* heights) {
    const double target = job.TargetHeight, strength = job.Strength;
    for (int32_t i = 0; i < count; ++i) heights[i] = Lerp(heights[i], target, mask[i] * strength);
}

}  // namespace

void Execute(const VelLandscape::LocalFlattenJob& job) {
    if (job.Points.Length == 0) return;
    ChangeHeightsInBox(job, [&](const MapCoords& box, const Block<float>& mask, double* heights) {
        Flatten(job, box.Count, mask, heights);
    });
}

void Execute(const VelLandscape::GlobalFlattenJob& job) {
    if (job.Heights.Length == 0) return;
    // The mask is indexed from the start of the block, so the heights pointer is moved on by
    // `first` to match.
    ChangeHeightsEverywhere(job, [&](int32_t first, int32_t count, const Block<float>& mask) {
        Flatten(job, count, mask, &job.Heights[first]);
    });
}

}  // namespace Veltrane::VELTRANE_BUILD
