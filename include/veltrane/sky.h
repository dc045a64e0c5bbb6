// The lookup tables of an atmosphere: a shell around a planet at the origin, with three layers in it.
//
// All three jobs are parallel-for: index i writes element i of the output, which must hold every scheduled index.
// Grids are row-major and have fewer than 2^31 elements. All lengths share one unit.
#pragma once

#include "veltrane/containers.h"
#include "veltrane/values.h"

namespace Veltrane {

/// The Rayleigh and Mie layers thin out exponentially, from density 1 on the ground to 0 at the top of the shell. The
/// ozone layer is a tent. Coefficients are optical depths per outer radius, GroundRadius + AtmosphereHeight.
struct ScatteringLayer {
    double Height;         ///< The scale height, above 0. Ozone: the altitude of the peak.
    double3 Coefficients;  ///< Scattering per colour channel. Ozone: absorption.
    double Absorption;     ///< The same for all channels. Ozone: not read.
    double Width;          ///< Ozone only: the distance from the peak to either foot.
};

namespace VelSky {

/// The share of light that survives the straight path out of the atmosphere, also where that leads through the planet.
/// Columns run over the cosine of the zenith angle from -1 to nearly 1, rows from the ground to the top of the shell.
struct TransmittanceJob {
    int2 TransmittanceSize;  ///< At least 2 x 2. Schedule one index per texel.
    double GroundRadius;
    double AtmosphereHeight;  ///< The thickness of the shell, above 0.
    uint8_t HostData[16];     ///< Not read.
    ScatteringLayer Rayleigh, Mie, Ozone;
    NativeArray<double3> Transmittance;  ///< Out: one value per colour channel.
};

/// The sunlight that is scattered once towards a viewer, without phase function or sun intensity. x runs over the
/// view's elevation and z over the sun's, from straight down through the horizon at the middle to straight up, and y
/// from the ground to the top of the shell. Run it after `TransmittanceJob`, with the same radii and layers.
struct RadianceJob {
    int3 RadianceSize;  ///< At least 2 x 2 x 2. Schedule one index per cell.
    double GroundRadius;
    double AtmosphereHeight;
    uint8_t HostData[80];  ///< Not read.
    ScatteringLayer Rayleigh, Mie, Ozone;
    NativeArray<float4> Radiance;        ///< Out: Rayleigh light per channel in xyz, the mean Mie light in w.
    int2 TransmittanceSize;              ///< At least 2 x 2.
    NativeArray<double3> Transmittance;  ///< Read: the whole finished table.
};

}  // namespace VelSky

/// Turns a grid such as the transmittance table into pixels, with a box blur along its rows.
struct BlurRowsJob {
    /// Taps on each side, below 2^30; the work grows with it. Taps beyond a row repeat its end. Below 1: no blur.
    int32_t BlurRadius;
    int32_t Width, Height;            ///< At least 1. Schedule one index per pixel; further ones repeat the grid.
    NativeArray<double3> Source;      ///< Read: at least Width * Height elements.
    NativeArray<float4> Destination;  ///< Out, with w = 1.
};

static_assert(sizeof(ScatteringLayer) == 48 && sizeof(BlurRowsJob) == 48);
static_assert(sizeof(VelSky::TransmittanceJob) == 200 && sizeof(VelSky::RadianceJob) == 296);

}  // namespace Veltrane
