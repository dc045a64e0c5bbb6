// The landscape's triangle tree.

#include "landscape/tree_update.h"

namespace Veltrane::VELTRANE_BUILD {

void Execute(const VelLandscape::UpdateTrianglesJob& job) {
    constexpr int32_t NoForcedSplits = INT32_MIN;
    TreeUpdate<VelLandscape::Triangle, double>::Run(job, NoForcedSplits);
}

}  // namespace Veltrane::VELTRANE_BUILD
