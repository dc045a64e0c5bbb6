// Two entries that do no work.

#include "veltrane/grid.h"

namespace Veltrane::VELTRANE_BUILD {

int32_t Execute(const ReturnTrueFunction&) { return 1; }

void Execute(const EmptyJob&) {}

}  // namespace Veltrane::VELTRANE_BUILD
