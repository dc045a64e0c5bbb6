/*
 * Computes how much light survives a path through the atmosphere and how much is scattered into
 * it, and averages pixels along image rows. TransmittanceJob fills a table by altitude and
 * direction with Integrate; March, which RadianceJob runs, reads such a table through
 * GetTransmittance, so it has to be filled first. Both get the air at a point from Model::At. Each
 * output index is computed on its own, so a range can be cut anywhere.
 */
#include "tests/plain/arithmetic.h"

namespace Veltrane::Plain {
namespace {

double Exp(double x) { return x > 709.7827111495575 ? HUGE_VAL : x < -1000 ? 0 : Math.Exp(x); }

/// The air along one step.
struct Air {
    double3 Rayleigh, Mie, Extinction, Transmittance;
};

template <class Job>
struct Model {
    const Job& job;
    const double G = job.GroundRadius, A = job.AtmosphereHeight, O = G + A;
    const double eR = Exp(-A / job.Rayleigh.Height), eM = Exp(-A / job.Mie.Height);

    Air At(double3 p, double l) const {
        const double altitude = Positive(std::sqrt(Dot(p, p)) - G);
        // Subtracting the value at the top and rescaling makes the density 1 at the ground and 0
        // at AtmosphereHeight.
        const double dR = (Exp(-altitude / job.Rayleigh.Height) - eR) / (1 - eR);
        const double dM = (Exp(-altitude / job.Mie.Height) - eM) / (1 - eM);
        const double dZ = Positive(1 - std::abs(altitude - job.Ozone.Height) / job.Ozone.Width);
        const double3 sR = job.Rayleigh.Coefficients * dR, sM = job.Mie.Coefficients * dM;
        const double aR = dR * job.Rayleigh.Absorption, aM = dM * job.Mie.Absorption;
        const double3 ext = job.Ozone.Coefficients * dZ + (double3{aM, aM, aM} + ((double3{aR, aR, aR} + sR) + sM));
        return {sR, sM, ext, {Exp(l * -ext.x), Exp(l * -ext.y), Exp(l * -ext.z)}};
    }

    // Gives the distance from p to the outer sphere along d, which has to be a unit vector. With O
    // = 10, p = (0, 6, 0) and d straight up, b is 6 and the result sqrt(100 - 36 + 36) - 6 = 4.
    double Exit(double3 p, double3 d) const {
        const double b = Dot(p, d);
        return std::sqrt(Positive((O * O - Dot(p, p)) + b * b)) - b;
    }

    double3 Integrate(double3 p, double3 d, int32_t steps) const {
        const double step = Exit(p, d) * (1.0 / steps), l = step / O;
        double3 transmittance{1, 1, 1};
        double t = step * 0.5;
        for (int32_t i = 0; i < steps; ++i, t += step) transmittance = transmittance * At(d * t + p, l).Transmittance;
        return transmittance;
    }

    // The added 0.00001 lifts the first row just off the ground, so that G / r stays below 1 for
    // acos. It also puts the last row just above O, where Exit needs Positive to keep its root
    // real.
    double Radius(int32_t y, int32_t rows) const { return (y / (rows - 1.0) + 0.00001) * (O - G) + G; }
};

using SkyModel = Model<VelSky::RadianceJob>;

double3 GetTransmittance(const SkyModel& sky, double3 p, double3 d) {
    const double length = std::sqrt(Dot(p, p));
    // The table starts at the ground, so a point below it, such as March takes inside the planet,
    // is integrated directly. This also keeps a length of 0 away from the division.
    if (!(sky.G <= length)) return sky.Integrate(p, d, 16);

    const int2 size = sky.job.TransmittanceSize;
    const double u = Dot(d, p * (1 / length)) * 0.5 + 0.5, v = Saturate((length - sky.G) / (sky.O - sky.G));
    const Cell x = CellAt(size.x * u, size.x), y = CellAt(size.y * v, size.y);
    const auto texel = [&](int32_t right, int32_t up) {
        return sky.job.Transmittance[Clamp(y.Base + up, size.y) * size.x + Clamp(x.Base + right, size.x)];
    };
    const double3 lower = (texel(1, 0) - texel(0, 0)) * x.Fraction + texel(0, 0);
    const double3 upper = (texel(1, 1) - texel(0, 1)) * x.Fraction + texel(0, 1);
    return (upper - lower) * y.Fraction + lower;
}

// Integrates a * exp(-ext * s) over the step, which is (a - a * T) / ext. With ext = 0 that would
// be 0 / 0, so the limit a * l stands in.
double3 Gain(double3 a, const Air& air, double l) {
    const auto channel = [&](double a, double stepT, double ext) { return ext == 0 ? a * l : (a - stepT * a) / ext; };
    return {channel(a.x, air.Transmittance.x, air.Extinction.x), channel(a.y, air.Transmittance.y, air.Extinction.y),
            channel(a.z, air.Transmittance.z, air.Extinction.z)};
}

float4 March(const SkyModel& sky, double3 p, double3 d, double3 sun) {
    double3 transmittance{1, 1, 1}, rayleigh{};
    double mie = 0;
    const auto segment = [&](double start, double step, int32_t samples) {
        const double l = step / sky.O;
        double t = 0.5 * step + start;
        for (int32_t i = 0; i < samples; ++i, t += step) {
            const double3 q = d * t + p;
            const Air air = sky.At(q, l);
            const double3 sunT = GetTransmittance(sky, q, sun);
            rayleigh = rayleigh + Gain(air.Rayleigh * sunT, air, l) * transmittance;
            const double3 g = (Gain(air.Mie * sunT, air, l) * transmittance) * 0.3333333333333333;
            mie = mie + ((g.x + g.y) + g.z);
            // Updated last, because the gains above are dimmed by the air in front of this step,
            // and Gain itself covers the air within it.
            transmittance = transmittance * air.Transmittance;
        }
    };
    const double b = Dot(p, d), discG = (sky.G * sky.G - Dot(p, p)) + b * b, tA = sky.Exit(p, d);
    if (discG > 0 && -b - std::sqrt(discG) > 0) {
        // A ray that meets the ground is cut in three. With G = 6, O = 10, p = (0, 8, 0) and d
        // straight down, tNear is 2, tFar 14 and tA 18: 32 steps to the ground, one through the
        // planet and 16 beyond it.
        const double tNear = -b - std::sqrt(discG), tFar = std::sqrt(discG) - b;
        segment(0, 0.03125 * tNear, 32);
        segment(tNear, tFar - tNear, 1);
        segment(tFar, (tA - tFar) * 0.0625, 16);
    } else {
        segment(0, tA * 0.03125, 32);
    }
    return ToFloat4(rayleigh, mie);
}

// Maps u to an angle, with a square that crowds the samples around the horizon at -h: 0 is
// straight down, 0.5 the horizon, 1 straight up, and 0.75 only a quarter of the way from the
// horizon to the top.
double Elevation(double u, double h) {
    constexpr double c = 1.5707963267948966;
    if (u < 0.5) {
        const double q = 1 - (u + u);
        return (c - h) * (1 - q * q) + -c;
    }
    const double q = (u + -0.5) + (u + -0.5);
    return (h + c) * (q * q) - h;
}

}  // namespace

void Execute(const VelSky::TransmittanceJob& job, int32_t begin, int32_t end) {
    const Model<VelSky::TransmittanceJob> sky{job};
    const auto [width, height] = job.TransmittanceSize;
    for (int32_t i = begin; i < end; ++i) {
        const double mu = ((i % width / (width - 1.0)) * 0.99999) * 2 - 1, s = std::sin(std::acos(mu));
        job.Transmittance[i] =
            sky.Integrate({0, sky.Radius(i / width % height, height), 0}, Normalize({0, mu, -s}), 64);
    }
}

void Execute(const VelSky::RadianceJob& job, int32_t begin, int32_t end) {
    const SkyModel sky{job};
    const int3 size = job.RadianceSize;
    for (int32_t i = begin; i < end; ++i) {
        const int32_t x = i % size.x, y = i / size.x % size.y, z = i / (size.x * size.y);
        const double r = sky.Radius(y, size.y), h = std::acos(sky.G / r);
        const double view = Elevation(x / (size.x - 1.0) * 0.99999, h),
                     sun = Elevation(z / (size.z - 1.0) * 0.99999, h);
        job.Radiance[i] = March(sky, {0, r, 0}, {0, std::sin(view), std::cos(view)}, {0, std::sin(sun), std::cos(sun)});
    }
}

void Execute(const BlurRowsJob& job, int32_t begin, int32_t end) {
    for (int32_t j = begin; j < end; ++j) {
        const int32_t x = j % job.Width, b = j / job.Width % job.Height * job.Width;
        double3 sum = job.Source[b + x];
        for (int32_t k = 1; k <= job.BlurRadius; ++k) {
            // Columns past either end repeat the edge pixel, so the divisor stays 2 * BlurRadius +
            // 1 at the borders too.
            sum = (sum + job.Source[b + Clamp(x - k, job.Width)]) + job.Source[b + Clamp(x + k, job.Width)];
        }
        job.Destination[j] = ToFloat4(job.BlurRadius < 1 ? sum : sum / (2 * job.BlurRadius + 1), 1);
    }
}

}  // namespace Veltrane::Plain
