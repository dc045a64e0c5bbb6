// The plain twins: each kernel written step for step, scalar, with the standard library and without checks. They share
// no code with the library, and are both the tests' oracle and the benchmarks' baseline.
#pragma once

#include "veltrane/kernels.h"

namespace Veltrane::Plain {

/// The two functions in which the library may differ from libm. With the library's own in their place, a twin has to
/// give the very same bits.
struct MathFunctions {
    double (*Exp)(double x);
    double (*Atan2)(double y, double x);
};
extern const MathFunctions Libm;
extern MathFunctions Math;

/// These two end only on proper triangles that stay above rounding level.
void Execute(const VelLandscape::UpdateTrianglesJob& job);
void Execute(const VelOcean::UpdateTrianglesJob& job);

void Execute(const VelOcean::RootTrianglesJob& job);
void Execute(const VelLandscape::SphereVerticesJob& job);
void Execute(const VelLandscape::FlatVerticesJob& job);
void Execute(const VelLandscape::SphereCoordsJob& job);
void Execute(const VelLandscape::FlatCoordsJob& job);
void Execute(const VelLandscape::SampleHeightsJob& job);
void Execute(const VelLandscape::SampleHeightsWrapXJob& job);
void Execute(const VelLandscapeDetail::LocalJob& job);
void Execute(const VelLandscapeDetail::GlobalJob& job);
void Execute(const VelLandscape::LocalFlattenJob& job);
void Execute(const VelLandscape::GlobalFlattenJob& job);
void Execute(const VelLandscape::DisplaceJob& job);
void Execute(const VelLandscape::UndisplaceJob& job);
void Execute(const RowFadeJob& job);

/// Exact for sides up to 4096 only.
void Execute(const Cloud::VelCloudTileBuilder::DistanceJob& job);

void Execute(const VelSky::TransmittanceJob& job, int32_t begin, int32_t end);
void Execute(const VelSky::RadianceJob& job, int32_t begin, int32_t end);
void Execute(const BlurRowsJob& job, int32_t begin, int32_t end);
void Execute(const HeightmapMeshJob& job, int32_t begin, int32_t end);

/// Runs a twin of either shape.
template <class Job>
void Run(const Job& job, int32_t begin = 0, int32_t end = 0) {
    if constexpr (Kernel<Job>::Shape == KernelShape::ParallelFor) {
        Execute(job, begin, end);
    } else {
        Execute(job);
    }
}

}  // namespace Veltrane::Plain
