// The checks that a kernel makes on its job data before it writes.
#pragma once

#include <cinttypes>

#include "platform/services.h"
#include "veltrane/kernels.h"

namespace Veltrane::VELTRANE_BUILD {

/// Each check returns if it holds. Otherwise it ends the job with a message that names the job and the field.
class Checks {
public:
    template <class Job>
    explicit Checks(const Job&) : job(Kernel<Job>::Name) {}

    /// `property` says what about the field was measured, such as ".Length".
    void Within(const char* field, const char* property, int64_t found, int64_t least, int64_t most) const {
        if (found >= least && found <= most) return;
        Refuse("%s.%s%s is %" PRId64 ", but must be at %s %" PRId64, job, field, property, found,
               found < least ? "least" : "most", found < least ? least : most);
    }

    void Value(const char* field, int64_t found, int64_t least, int64_t most = INT32_MAX) const {
        Within(field, "", found, least, most);
    }

    /// Answers the length.
    template <class T>
    int32_t Length(const char* field, const NativeArray<T>& array, int64_t least = 0) const {
        Within(field, ".Length", array.Length, least, INT32_MAX);
        return array.Length;
    }

    template <class T>
    void WholeRows(const char* field, const NativeArray<T>& array, int32_t width) const {
        if (Length(field, array) % width == 0) return;
        Refuse("%s.%s.Length is %d, but must be a multiple of the width %d", job, field, array.Length, width);
    }

    /// Answers the number of elements of a grid, which must fit 31 bits.
    int32_t Size(const char* field, int2 size, int32_t leastSide) const {
        Within(field, ".x", size.x, leastSide, INT32_MAX);
        Within(field, ".y", size.y, leastSide, INT32_MAX);
        Within(field, ".x * y", int64_t{size.x} * size.y, 0, INT32_MAX);
        return size.x * size.y;
    }

    void Size(const char* field, int3 size, int32_t leastSide) const {
        const int64_t layer = Size(field, int2{size.x, size.y}, leastSide);
        Within(field, ".z", size.z, leastSide, INT32_MAX);
        Within(field, ".x * y * z", layer * size.z, 0, INT32_MAX);
    }

    /// Answers the length.
    template <class T>
    int32_t List(const char* field, NativeList<T> list) const {
        if (!list.Header) Refuse("%s.%s is null, but must be a list", job, field);
        Within(field, ".Capacity", list.Header->Capacity, 0, INT32_MAX);
        Within(field, ".Length", list.Length(), 0, list.Header->Capacity);
        return list.Length();
    }

    void Range(const char* field, int32_t begin, int32_t end, int32_t length) const {
        if (0 <= begin && begin <= end && end <= length) return;
        Refuse("%s.%s: the index range is [%d, %d), but must lie within [0, %d)", job, field, begin, end, length);
    }

private:
    const char* job;
};

}  // namespace Veltrane::VELTRANE_BUILD
