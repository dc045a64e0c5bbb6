/*
 * Computes how much light survives a ray through a spherical shell of three layers. AddSteps first
 * places sample points along the ray, then Trace derives densities, extinction and transmittance
 * for all of them, and IntegrateTransmittance multiplies the steps together. The stages share one
 * Path, whose arrays are worked through in lanes.
 */
#include "sky/atmosphere.h"

#include "platform/exp.h"

namespace Veltrane::VELTRANE_BUILD {
namespace {

/// Stretches an exponential profile so that it is 1 on the ground and 0 at the top of the shell, and below 0 above.
Doubles ExponentialDensity(Doubles profile, double atTop) { return (profile - atTop) / (1 - atTop); }

// Falls linearly from 1 at the layer's Height to 0 at Width on either side. With Height 25000 and
// Width 15000, altitude 17500 gives 0.5.
Doubles TentDensity(const ScatteringLayer& layer, Doubles altitude) {
    return Max(1.0 - Abs(altitude - layer.Height) / layer.Width, 0);
}

}  // namespace

// The initialisers read the parameters, which hide the members of the same name, so member order
// does not matter here.
Atmosphere::Atmosphere(double groundRadius, double height, const ScatteringLayer& rayleigh, const ScatteringLayer& mie,
                       const ScatteringLayer& ozone)
    : GroundRadius(groundRadius),
      OuterRadius(groundRadius + height),
      rayleigh(rayleigh),
      mie(mie),
      ozone(ozone),
      rayleighAtTop(Exp(-height / rayleigh.Height)),
      mieAtTop(Exp(-height / mie.Height)) {}

double Atmosphere::RowRadius(int32_t row, int32_t rows) const {
    return Lerp(GroundRadius, OuterRadius, Share(row, rows) + 0.00001);
}

// A negative discriminant, where the ray misses the outer sphere, counts as 0, so the root cannot
// give NaN.
double Atmosphere::Exit(const Ray& ray) const {
    const double discriminant = ray.Discriminant(OuterRadius);
    return ray.Nearest() + Sqrt(discriminant > 0 ? discriminant : 0);
}

// Appends midpoints: 0 to 100 in 4 steps gives 12.5, 37.5, 62.5 and 87.5. Distance keeps the unit
// of the radii, but Length is a fraction of OuterRadius, so extinction must be per outer radius.
// The path's total must fit its blocks.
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

// Absorption is one number for all channels, while Coefficients differ by channel. The grouping of
// the sums fixes the rounding.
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
    // The lane loops also read the slots up to the next multiple of LaneCount. Unset values there
    // could send Exp down its slower path for the whole block.
    for (int32_t i = count; i % LaneCount != 0; ++i) path.Distance[i] = path.Length[i] = 0;

    for (int32_t i = 0; i < count; i += LaneCount) {
        const Vector3<Doubles> position = ray.Direction * Load(path.Distance, i) + ray.Origin;
        Store(path.Position, i, position);
        Store(path.Radius, i, Sqrt(LengthSquared(position)));
    }

    // The exponential layers fall off with e^(-altitude / scale height).
    alignas(64) Block<double> rayleighProfile, mieProfile;
    for (int32_t i = 0; i < count; i += LaneCount) {
        const Doubles altitude = Altitude(Load(path.Radius, i));
        Store(rayleighProfile, i, -altitude / rayleigh.Height);
        Store(mieProfile, i, -altitude / mie.Height);
    }
    // Exp works in place, so each profile turns from exponent into power. An altitude equal to the
    // scale height gives e^-1, about 0.368.
    Exp(rayleighProfile, count);
    Exp(mieProfile, count);

    // A step lets e^(-extinction * length) of the light through.
    for (int32_t i = 0; i < count; i += LaneCount) {
        const Doubles rayleighDensity = ExponentialDensity(Load(rayleighProfile, i), rayleighAtTop);
        const Doubles mieDensity = ExponentialDensity(Load(mieProfile, i), mieAtTop);
        const Doubles ozoneDensity = TentDensity(ozone, Altitude(Load(path.Radius, i)));
        const Vector3<Doubles> extinction = Extinction(rayleighDensity, mieDensity, ozoneDensity);
        Store(path.RayleighDensity, i, rayleighDensity);
        Store(path.MieDensity, i, mieDensity);
        Store(path.Extinction, i, extinction);
        Store(path.StepTransmittance, i, extinction * -Load(path.Length, i));
    }
    Exp(path.StepTransmittance.x, count);
    Exp(path.StepTransmittance.y, count);
    Exp(path.StepTransmittance.z, count);
}

double3 Atmosphere::IntegrateTransmittance(const Ray& ray, int32_t steps) const {
    Path path;
    AddSteps(path, 0, Exit(ray), steps);
    Trace(ray, path);
    double3 transmittance{1, 1, 1};
    // Stops at the real steps, leaving out the padding.
    for (int32_t i = 0; i < steps; ++i) transmittance = transmittance * At(path.StepTransmittance, i);
    return transmittance;
}

}  // namespace Veltrane::VELTRANE_BUILD
