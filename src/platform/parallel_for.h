// The loop of a parallel-for kernel.
#pragma once

#include <algorithm>

#include "platform/checks.h"

namespace Veltrane::VELTRANE_BUILD {

/// Takes index ranges from the engine until none is left and calls `body(begin, end)` for each. A range that leaves
/// the `length` elements of the output `field` ends the job.
template <class Body>
void ParallelFor(Worker worker, const Checks& check, const char* field, int32_t length, Body body) {
    int32_t begin = 0, end = 0;
    while (services.GetWorkStealingRange(worker.Ranges, worker.JobIndex, &begin, &end)) {
        check.Range(field, begin, end, length);
        body(begin, end);
    }
}

/// Cuts a range of indices where it crosses the rows of a grid, and calls `body(y, x, count)` for each piece.
template <class Body>
void ForEachRowPiece(int32_t begin, int32_t end, int32_t width, Body body) {
    for (int32_t y = begin / width, x = begin % width; begin < end; ++y, x = 0) {
        const int32_t count = std::min(end - begin, width - x);
        body(y, x, count);
        begin += count;
    }
}

}  // namespace Veltrane::VELTRANE_BUILD
