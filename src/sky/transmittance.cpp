// The transmittance table.

#include "platform/parallel_for.h"
#include "sky/atmosphere.h"

namespace Veltrane::VELTRANE_BUILD {

void Execute(const VelSky::TransmittanceJob& job, Worker worker) {
    const Checks check(job);
    const int2 size = job.TransmittanceSize;
    check.Size("TransmittanceSize", size, 2);

    constexpr int32_t Steps = 64;
    const Atmosphere atmosphere(job);
    ParallelFor(worker, check, "Transmittance", job.Transmittance.Length, [&](int32_t begin, int32_t end) {
        for (int32_t i = begin; i < end; ++i) {
            const double radius = atmosphere.RowRadius(i / size.x % size.y, size.y);
            // The cosine runs from -1 in the first column to 0.99998 in the last, just short of
            // straight up.
            const double cosZenith = Share(i % size.x, size.x) * 0.99999 * 2 - 1;
            // The sine of the zenith angle completes the unit vector, and `Normalize` takes out
            // the rounding left by the detour through `acos`. The ray leans towards -z.
            const double3 direction = Normalize(double3{0, cosZenith, -std::sin(std::acos(cosZenith))});
            job.Transmittance[i] = atmosphere.IntegrateTransmittance({{0, radius, 0}, direction}, Steps);
        }
    });
}

}  // namespace Veltrane::VELTRANE_BUILD
