// The table of kernels, and with it everything that a host needs.
//
// A kernel is exported under its identifier, which runs the build that start-up chose, and under the identifier with a
// build's suffix. Job data that breaks a size guarantee of its record ends the job through `burst_abort`, with
// "System.ArgumentException", before the kernel writes (a parallel-for kernel: before it writes the offending range).
#pragma once

#include "veltrane/grid.h"
#include "veltrane/landscape.h"
#include "veltrane/ocean.h"
#include "veltrane/services.h"
#include "veltrane/sky.h"

// The exports, the initializers and the linker's export list all follow from these rows.
// clang-format off
//      identifier                        record                                   shape        allocates
#define VELTRANE_KERNELS(ROW)                                                                          \
    ROW(383ea2b4e60c56a2df6c54dcda27f921, VelLandscape::UpdateTrianglesJob,        Plain,       true)  \
    ROW(d99840a8020492023d476bc9f020e37f, VelLandscape::SphereVerticesJob,         Plain,       false) \
    ROW(d95b8a7e7b1dac55496110886885bfc8, VelLandscape::FlatVerticesJob,           Plain,       false) \
    ROW(ca26b1bda75eb5f5135cb49e0856fb76, VelLandscape::SphereCoordsJob,           Plain,       false) \
    ROW(b1c2f1d25759339dfb5267d3d0252ca4, VelLandscape::FlatCoordsJob,             Plain,       false) \
    ROW(fe44376d8cc3372b67ca6abf2a01e30c, VelLandscape::SampleHeightsJob,          Plain,       false) \
    ROW(c07e77a5320e5295a465d4d6b96787e8, VelLandscape::SampleHeightsWrapXJob,     Plain,       false) \
    ROW(05a0d340eeb931cffc03a99a8ba23ed0, VelLandscapeDetail::LocalJob,            Plain,       false) \
    ROW(95a51ea6acd0bbf6e29cd97175e9a5b0, VelLandscapeDetail::GlobalJob,           Plain,       false) \
    ROW(1dedd7d2bb3be7724c42889c0f26c373, VelLandscape::LocalFlattenJob,           Plain,       false) \
    ROW(b5dcc2bc32895312c9617f5a263661e6, VelLandscape::GlobalFlattenJob,          Plain,       false) \
    ROW(8252410fa94fb382f110f9a12c96d347, VelLandscape::DisplaceJob,               Plain,       false) \
    ROW(ba5ff36a7936e069fde05e9897eced7f, VelLandscape::UndisplaceJob,             Plain,       false) \
    ROW(338439970e972d1fc7da207a0484f0ad, VelOcean::UpdateTrianglesJob,            Plain,       true)  \
    ROW(e18915e853c42abcf0e9b7f3f8467709, VelOcean::RootTrianglesJob,              Plain,       true)  \
    ROW(36d375dbb0e02e167eb704ee6bf028e5, VelSky::TransmittanceJob,                ParallelFor, false) \
    ROW(1bdccef951a108a7582b62280ff47123, VelSky::RadianceJob,                     ParallelFor, false) \
    ROW(e20bc8fcf4ef83ff4897a61e34b44354, BlurRowsJob,                             ParallelFor, false) \
    ROW(eb92963d14424f0a662813b6fe71e00b, Cloud::VelCloudTileBuilder::DistanceJob, Plain,       true)  \
    ROW(5ba2d7dd4563315c2edcbb78f3ddf746, RowFadeJob,                              Plain,       false) \
    ROW(c2ea85586f916effc3761abaabdf200d, HeightmapMeshJob,                        ParallelFor, false) \
    ROW(8c2be93e18276203cbd918daa2748a10, ReturnTrueFunction,                      Function,    false) \
    ROW(660453e77e7446c547511a17e62a4458, EmptyJob,                                Plain,       false)
// clang-format on

namespace Veltrane {

enum class KernelShape {
    Plain,        ///< A `JobEntry`, called once. It reads only `jobData`.
    ParallelFor,  ///< A `JobEntry`, called on each worker. It hands `ranges` and `jobIndex` to the `RangeService`.
    Function,     ///< A `FunctionEntry`.
};

using JobEntry = void(void* jobData, void* additional, void* bufferRanges, void* ranges, int32_t jobIndex);
using FunctionEntry = int32_t();

/// A record's row of the table: `Kernel<RowFadeJob>::Id` is the name of its entry.
template <class Job>
struct Kernel;

#define VELTRANE_DESCRIBE(id, Job, shape, allocates)             \
    template <>                                                  \
    struct Kernel<Job> {                                         \
        static constexpr const char* Id = #id;                   \
        static constexpr const char* Name = #Job;                \
        static constexpr KernelShape Shape = KernelShape::shape; \
        static constexpr bool Allocates = allocates;             \
    };
VELTRANE_KERNELS(VELTRANE_DESCRIBE)
#undef VELTRANE_DESCRIBE

}  // namespace Veltrane
