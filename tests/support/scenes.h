// Job data that several tests and benchmarks use.
#pragma once

#include <array>

#include "engine/containers.h"
#include "veltrane/kernels.h"

namespace Veltrane {

inline constexpr double4x4 UnitBox{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

template <class Corner>
double3 PositionOf(const Corner& corner) {
    return {corner.x, corner.y, corner.z};
}

template <class Triangle>
TriangleHash KeyOf(const Triangle& t) {
    return MakeTriangleHash(PositionOf(t.CornerA), PositionOf(t.CornerB), PositionOf(t.CornerC));
}

/// A leaf of depth 0 in either tree.
template <class Triangle>
Triangle Root(double3 a, double3 b, double3 c) {
    Triangle root{};
    for (const auto& [corner, p] : {std::pair{&root.CornerA, a}, {&root.CornerB, b}, {&root.CornerC, c}}) {
        corner->x = p.x;
        corner->y = p.y;
        corner->z = p.z;
    }
    root.Hash = KeyOf(root);
    return root;
}

template <class Triangle>
std::vector<Triangle> Octahedron(double r) {
    const double3 ring[] = {{-r, 0, 0}, {0, 0, -r}, {r, 0, 0}, {0, 0, r}, {-r, 0, 0}};
    std::vector<Triangle> faces(8);
    for (int32_t i = 0; i < 4; ++i) {
        faces[i] = Root<Triangle>({0, r, 0}, ring[i], ring[i + 1]);
        faces[i + 4] = Root<Triangle>({0, -r, 0}, ring[i + 1], ring[i]);
    }
    return faces;
}

/// The six lists of a tree and the job over them: a sphere with an ample budget, until a caller says otherwise.
template <class Job>
struct Tree;

template <class Triangle, class Threshold>
struct Tree<UpdateTreeJob<Triangle, Threshold>> {
    using Record = Triangle;

    Tree(const std::vector<Triangle>& roots, const std::vector<double3>& observers, double radius = 1) {
        Add<Triangle>(Roots, roots);
        Add<double3>(Observers, observers);
        Job.Radius = radius;
    }

    HostList<Triangle> Roots, Triangles, Added, Removed, Changed;
    HostList<double3> Observers;
    UpdateTreeJob<Triangle, Threshold> Job{Roots,     Observers, Threshold(0.01), 1,       1,      30,
                                           INT32_MAX, Triangles, Added,           Removed, Changed};
};

/// The barycentric weights of a patch's vertices.
inline std::vector<double3> PatchWeights(int32_t segments) {
    std::vector<double3> weights;
    for (int32_t b = 0; b <= segments; ++b) {
        for (int32_t c = 0; b + c <= segments; ++c) {
            weights.push_back({double(segments - b - c) / segments, double(b) / segments, double(c) / segments});
        }
    }
    return weights;
}

/// Either sky job with the air of Earth, stretched so that it is as dense around a planet of any size.
template <class Job>
Job EarthLike(double groundRadius = 6371000, double atmosphereHeight = 100000) {
    const double metre = atmosphereHeight / 100000, perMegametre = (groundRadius + atmosphereHeight) / metre * 1e-6;
    const auto channels = [&](double r, double g, double b) {
        return double3{r * perMegametre, g * perMegametre, b * perMegametre};
    };
    Job job{};
    job.GroundRadius = groundRadius;
    job.AtmosphereHeight = atmosphereHeight;
    job.Rayleigh = {8000 * metre, channels(5.8, 13.5, 33.1), 0, 0};
    job.Mie = {1200 * metre, channels(4, 4, 4), 4.4 * perMegametre, 0};
    job.Ozone = {25000 * metre, channels(0.65, 1.88, 0.085), 0, 15000 * metre};
    return job;
}

}  // namespace Veltrane
