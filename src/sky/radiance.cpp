// The single-scattering table.

#include <numbers>

#include "platform/parallel_for.h"
#include "platform/texels.h"
#include "sky/atmosphere.h"

namespace Veltrane::VELTRANE_BUILD {
namespace {

/// The direction of cell `index` of `count`, from straight down to nearly straight up. The cells crowd around the
/// horizon, which lies `dip` below the horizontal.
double3 Direction(int32_t index, int32_t count, double dip) {
    constexpr double RightAngle = std::numbers::pi / 2;
    const double u = Share(index, count) * 0.99999;
    const double q = u < 0.5 ? 1 - (u + u) : (u - 0.5) * 2;
    const double elevation =
        u < 0.5 ? (RightAngle - dip) * (1 - q * q) - RightAngle : (dip + RightAngle) * (q * q) - dip;
    return {0, std::sin(elevation), std::cos(elevation)};
}

/// The share of sunlight that reaches each sample: from the table, or by integration for those inside the planet.
/// Column j of the table is read at j / width, and so for the rows, which is not quite where they were computed.
void GetTransmittance(const VelSky::RadianceJob& job, const Atmosphere& atmosphere, const Path& path,
                      const double3& sunDir, Block3& sunlight) {
    const double ground = atmosphere.GroundRadius, thickness = atmosphere.OuterRadius - ground;
    Block<double> u, v;
    for (int32_t i = 0; i < path.Count; i += LaneCount) {
        const Doubles radius = Load(path.Radius, i);
        Store(u, i, Dot(sunDir, Load(path.Position, i) * (1.0 / radius)) * 0.5 + 0.5);
        Store(v, i, Saturate((radius - ground) / thickness));
    }
    const int2 size = job.TransmittanceSize;
    AxisTaps<2> columns, rows;
    Locate<Edge::Clamp>(u, path.Count, size.x, columns);
    Locate<Edge::Clamp>(v, path.Count, size.y, rows);

    constexpr int32_t StepsFromInside = 16;
    for (int32_t i = 0; i < path.Count; ++i) {
        const auto alongRow = [&](int32_t tap) {
            const double3* row = &job.Transmittance[int64_t{rows.Index[tap][i]} * size.x];
            return Lerp(row[columns.Index[0][i]], row[columns.Index[1][i]], double{columns.Fraction[i]});
        };
        if (path.Radius[i] >= ground) [[likely]] {
            Store(sunlight, i, Lerp(alongRow(0), alongRow(1), double{rows.Fraction[i]}));
        } else {
            Store(sunlight, i, atmosphere.IntegrateTransmittance({At(path.Position, i), sunDir}, StepsFromInside));
        }
    }
}

/// The light that leaves each step towards the viewer: the integral over the step of what a layer scatters, dimmed by
/// the part of the step in front of it.
void InScatter(const Path& path, const Block3& sunlight, const Block<double>& density, const double3& coefficients,
               Block3& gains) {
    for (int32_t i = 0; i < path.Count; i += LaneCount) {
        const auto gain = [&](Doubles scattered, Doubles step, Doubles extinction) {
            const Doubles inClearAir = scattered * Load(path.Length, i);  // The limit of the other form.
            return Select(extinction == 0, inClearAir, (scattered - step * scattered) / extinction);
        };
        const Vector3<Doubles> scattered = coefficients * Load(density, i) * Load(sunlight, i);
        const Vector3<Doubles> step = Load(path.StepTransmittance, i), extinction = Load(path.Extinction, i);
        Store(gains, i,
              Vector3<Doubles>{gain(scattered.x, step.x, extinction.x), gain(scattered.y, step.y, extinction.y),
                               gain(scattered.z, step.z, extinction.z)});
    }
}

/// A ray that meets the ground goes on through the planet, in one step, and through the air behind it.
void PlaceSamples(const Atmosphere& atmosphere, const Ray& ray, Path& path) {
    const double discriminant = ray.Discriminant(atmosphere.GroundRadius);
    const double near = ray.Nearest() - Sqrt(discriminant), far = ray.Nearest() + Sqrt(discriminant);
    if (discriminant > 0 && near > 0) {
        atmosphere.AddSteps(path, 0, near, 32);
        atmosphere.AddSteps(path, near, far, 1);
        atmosphere.AddSteps(path, far, atmosphere.Exit(ray), 16);
    } else {
        atmosphere.AddSteps(path, 0, atmosphere.Exit(ray), 32);
    }
}

/// The sunlight scattered towards the ray's origin: Rayleigh light per channel in xyz, the mean Mie light in w.
double4 VEL_March(const VelSky::RadianceJob& job, const Atmosphere& atmosphere, const Ray& ray, const double3& sunDir) {
    Path path;
    PlaceSamples(atmosphere, ray, path);
    atmosphere.Trace(ray, path);

    Block3 sunlight{}, rayleighGains, mieGains;
    GetTransmittance(job, atmosphere, path, sunDir, sunlight);
    InScatter(path, sunlight, path.RayleighDensity, job.Rayleigh.Coefficients, rayleighGains);
    InScatter(path, sunlight, path.MieDensity, job.Mie.Coefficients, mieGains);

    double3 transmittance{1, 1, 1}, rayleigh{};
    double mie = 0;
    for (int32_t i = 0; i < path.Count; ++i) {
        rayleigh = rayleigh + At(rayleighGains, i) * transmittance;
        const double3 thirds = At(mieGains, i) * transmittance * (1.0 / 3);
        mie += (thirds.x + thirds.y) + thirds.z;
        transmittance = transmittance * At(path.StepTransmittance, i);
    }
    return {rayleigh.x, rayleigh.y, rayleigh.z, mie};
}

}  // namespace

void Execute(const VelSky::RadianceJob& job, Worker worker) {
    const Checks check(job);
    const int3 size = job.RadianceSize;
    check.Size("RadianceSize", size, 2);
    check.Length("Transmittance", job.Transmittance, check.Size("TransmittanceSize", job.TransmittanceSize, 2));

    const Atmosphere atmosphere(job);
    ParallelFor(worker, check, "Radiance", job.Radiance.Length, [&](int32_t begin, int32_t end) {
        ForEachRowPiece(begin, end, size.x, [&](int32_t row, int32_t firstColumn, int32_t count) {
            const double radius = atmosphere.RowRadius(row % size.y, size.y);
            const double dip = std::acos(job.GroundRadius / radius);
            const double3 sunDir = Direction(row / size.y, size.z, dip);
            for (int32_t x = firstColumn; x < firstColumn + count; ++x) {
                const double4 light = VEL_March(job, atmosphere, {{0, radius, 0}, Direction(x, size.x, dip)}, sunDir);
                job.Radiance[row * size.x + x] = ToFloat4(Xyz(light), static_cast<float>(light.w));
            }
        });
    });
}

}  // namespace Veltrane::VELTRANE_BUILD
