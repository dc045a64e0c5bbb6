// The atmosphere that both sky tables are made from. The lanes are consecutive samples of one ray.
#pragma once

#include "platform/blocks.h"
#include "veltrane/sky.h"

namespace Veltrane::VELTRANE_BUILD {

/// Row or column `index` of `count`, as a share of the way from the first to the last.
inline double Share(int32_t index, int32_t count) { return index / (count - 1.0); }

struct Ray {
    double3 Origin, Direction;

    /// The distance along the ray to its point nearest the planet's centre.
    double Nearest() const { return -Dot(Origin, Direction); }

    /// The squared half of the chord through the sphere of this radius. It is not positive if the ray's line misses.
    double Discriminant(double radius) const {
        return (radius * radius - LengthSquared(Origin)) + Nearest() * Nearest();
    }
};

/// The samples along one ray. `Atmosphere::AddSteps` places them, and `Atmosphere::Trace` fills in the rest.
struct alignas(64) Path {
    Block<double> Distance;  ///< From the ray's origin to the middle of the step.
    Block<double> Length;    ///< Of the step, in outer radii.
    Block3 Position;
    Block<double> Radius;
    Block<double> RayleighDensity, MieDensity;
    Block3 Extinction, StepTransmittance;
    int32_t Count = 0;
};

class Atmosphere {
public:
    template <class Job>
    explicit Atmosphere(const Job& job)
        : Atmosphere(job.GroundRadius, job.AtmosphereHeight, job.Rayleigh, job.Mie, job.Ozone) {}

    /// The radius that a table's row stands for. The rows run from just above the ground to just above the shell.
    double RowRadius(int32_t row, int32_t rows) const;

    /// The distance at which a ray leaves the shell for good, whatever lies between.
    double Exit(const Ray& ray) const;

    /// Cuts the stretch between two distances into equal steps. A path holds up to `BlockSize`.
    void AddSteps(Path& path, double from, double to, int32_t steps) const;

    void Trace(const Ray& ray, Path& path) const;

    /// The share of light, per channel, that survives the way out of the shell.
    double3 IntegrateTransmittance(const Ray& ray, int32_t steps) const;

    const double GroundRadius, OuterRadius;

private:
    Atmosphere(double groundRadius, double height, const ScatteringLayer& rayleigh, const ScatteringLayer& mie,
               const ScatteringLayer& ozone);

    Doubles Altitude(Doubles radius) const;
    Vector3<Doubles> Extinction(Doubles rayleighDensity, Doubles mieDensity, Doubles ozoneDensity) const;

    const ScatteringLayer rayleigh, mie, ozone;
    const double rayleighAtTop, mieAtTop;  ///< What the exponential profiles would be at the top of the shell.
};

}  // namespace Veltrane::VELTRANE_BUILD
