// The linear fade of the tail of every row.

#include "platform/checks.h"
#include "platform/vectors.h"

namespace Veltrane::VELTRANE_BUILD {

/// The last column is recomputed like the others, so it can lose its lowest bits.
void Execute(const RowFadeJob& job) {
    if (job.Pixels.Length == 0) return;
    const Checks check(job);
    check.Value("Width", job.Width, 1);
    check.Value("FadeStart", job.FadeStart, 0);
    check.WholeRows("Pixels", job.Pixels, job.Width);

    const int32_t steps = job.Width - 1 - job.FadeStart;
    if (steps < 1) return;
    for (float4* row = job.Pixels.begin(); row != job.Pixels.end(); row += job.Width) {
        float4* tail = row + job.FadeStart;
        const float4 a = tail[0], b = tail[steps];
        for (int32_t i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            tail[i] = {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t), Lerp(a.w, b.w, t)};
        }
    }
}

}  // namespace Veltrane::VELTRANE_BUILD
