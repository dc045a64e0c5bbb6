#include "sky/atmosphere.h"

#include "platform/exp.h"

namespace Veltrane::VELTRANE_BUILD {
namespace {

Doubles Profile(const ScatteringLayer& layer, Doubles altitude) { return Exp(-altitude / layer.Height); }

/// 1 on the ground, 0 at the top of the shell, and slightly negative above it.
Doubles ExponentialDensity(const ScatteringLayer& layer, double atTop, Doubles altitude) {
    return (Profile(layer, altitude) - atTop) / (1 - atTop);
}

Doubles TentDensity(const ScatteringLayer& layer, Doubles altitude) {
    return Max(1.0 - Abs(altitude - layer.Height) / layer.Width, 0);
}

Vector3<Doubles> StepTransmittance(const Vector3<Doubles>& extinction, Doubles length) {
    const Vector3<Doubles> exponent = extinction * -length;
    return {Exp(exponent.x), Exp(exponent.y), Exp(exponent.z)};
}

}  // namespace

Atmosphere::Atmosphere(double groundRadius, double height, const ScatteringLayer& rayleigh, const ScatteringLayer& mie,
                       const ScatteringLayer& ozone)
    : GroundRadius(groundRadius),
      OuterRadius(groundRadius + height),
      rayleigh(rayleigh),
      mie(mie),
      ozone(ozone),
      rayleighAtTop(Profile(rayleigh, Splat(height))[0]),
      mieAtTop(Profile(mie, Splat(height))[0]) {}

double Atmosphere::RowRadius(int32_t row, int32_t rows) const {
    return Lerp(GroundRadius, OuterRadius, Share(row, rows) + 0.00001);
}

double Atmosphere::Exit(const Ray& ray) const {
    const double discriminant = ray.Discriminant(OuterRadius);
    return ray.Nearest() + Sqrt(discriminant > 0 ? discriminant : 0);
}

void Atmosphere::AddSteps(Path& path, double from, double to, int32_t steps) const {
    const double step = (to - from) / steps, length = step / OuterRadius;
    double distance = 0.5 * step + from;
    for (int32_t i = path.Count; i < path.Count + steps; ++i, distance += step) {
        path.Distance[i] = distance;
        path.Length[i] = length;
    }
    path.Count += steps;
}

/// 0 inside the planet, which therefore has the densities of its surface.
Doubles Atmosphere::Altitude(Doubles radius) const { return Max(radius - GroundRadius, 0); }

Vector3<Doubles> Atmosphere::Extinction(Doubles rayleighDensity, Doubles mieDensity, Doubles ozoneDensity) const {
    const auto channel = [&](double double3::*k) {
        const Doubles byRayleigh = rayleighDensity * rayleigh.Absorption + rayleighDensity * rayleigh.Coefficients.*k;
        const Doubles withMie = (byRayleigh + mieDensity * mie.Coefficients.*k) + mieDensity * mie.Absorption;
        return withMie + ozoneDensity * ozone.Coefficients.*k;
    };
    return {channel(&double3::x), channel(&double3::y), channel(&double3::z)};
}

void Atmosphere::Trace(const Ray& ray, Path& path) const {
    const int32_t count = path.Count;
    for (int32_t i = count; i % LaneCount != 0; ++i) path.Distance[i] = path.Length[i] = 0;

    for (int32_t i = 0; i < count; i += LaneCount) {
        const Vector3<Doubles> position = ray.Direction * Load(path.Distance, i) + ray.Origin;
        Store(path.Position, i, position);
        Store(path.Radius, i, Sqrt(LengthSquared(position)));
    }
    for (int32_t i = 0; i < count; i += LaneCount) {
        const Doubles altitude = Altitude(Load(path.Radius, i));
        Store(path.RayleighDensity, i, ExponentialDensity(rayleigh, rayleighAtTop, altitude));
        Store(path.MieDensity, i, ExponentialDensity(mie, mieAtTop, altitude));
    }
    for (int32_t i = 0; i < count; i += LaneCount) {
        const Doubles ozoneDensity = TentDensity(ozone, Altitude(Load(path.Radius, i)));
        Store(path.Extinction, i, Extinction(Load(path.RayleighDensity, i), Load(path.MieDensity, i), ozoneDensity));
    }
    for (int32_t i = 0; i < count; i += LaneCount) {
        Store(path.StepTransmittance, i, StepTransmittance(Load(path.Extinction, i), Load(path.Length, i)));
    }
}

double3 Atmosphere::IntegrateTransmittance(const Ray& ray, int32_t steps) const {
    Path path;
    AddSteps(path, 0, Exit(ray), steps);
    Trace(ray, path);
    double3 transmittance{1, 1, 1};
    for (int32_t i = 0; i < steps; ++i) transmittance = transmittance * At(path.StepTransmittance, i);
    return transmittance;
}

}  // namespace Veltrane::VELTRANE_BUILD
