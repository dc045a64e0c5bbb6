/*
 * Prepares the input of each workload and times one kernel on it, either through the library's
 * SSE2 or AVX2 entry or through the plain twin. Workloads lists closures that build their scene
 * when they are run and hand a job to Measure, which owns the timed loop and sets the counters
 * "items" and "scratch". Jobs hold views into vectors that live in the calling function or in a
 * Patch, so those must outlive Measure and keep their size. Scalings pairs workloads by name.
 */
#include "benchmarks/workloads.h"

#include <cmath>
#include <random>
#include <stdexcept>

#include "tests/plain/plain.h"
#include "tests/support/scenes.h"

namespace Veltrane {
namespace {

using benchmark::State;
using namespace VelLandscape;

constexpr double EarthRadius = 6371000;

/// Times a job over `items`, calling `prepare` before each run. Parallel jobs get ranges of 64.
template <class Job, class Prepare = void (*)()>
void Measure(
    State& state, Job job, int32_t items, int32_t workers = 0, Prepare prepare = [] {}) {
    const Schedule schedule{.End = items, .Workers = workers};
    const Build build = state.range() == Avx2Build ? Build::Avx2 : Build::Sse2;
    // Looked up ahead of the loop, so the symbol search is not timed. For the plain twin this
    // finds the SSE2 entry, which is then not called.
    auto* entry = StartedEngine().Find<JobEntry>(Engine::EntryName<Job>(build));
    Outcome outcome;
    for ([[maybe_unused]] auto iteration : state) {
        // Runs inside the timed loop, so its cost counts as part of the iteration and it should
        // stay small beside the job.
        prepare();
        if (state.range() == PlainTwin) {
            Plain::Run(job, 0, items);
        } else {
            outcome = Engine::RunEntry(entry, &job, schedule);
        }
    }
    // The plain twin leaves the outcome as it was made, so it counts as not aborted and reports 0
    // scratch.
    if (outcome.Aborted()) throw std::runtime_error(outcome.Message);
    state.counters["items"] = items;
    state.counters["scratch"] = double(outcome.Temp.Bytes) / items;
}

template <class T>
std::vector<T> Noise(size_t count) {
    std::vector<T> values(count);
    // The generator has its default seed, so each call yields the same sequence and runs are
    // comparable. The shift leaves at most 2^23 - 1, which a float holds exactly; narrower integer
    // types keep the low bits.
    std::ranges::generate(values, [random = std::minstd_rand()]() mutable { return T(random() >> 8); });
    return values;
}

/// An observer flies 100 above the ground, 50 per update, out and back over the same 3200. The items are records.
template <class Job>
void Flight(State& state, double radius, double threshold) {
    using Triangle = typename Tree<Job>::Record;
    Tree<Job> tree(Octahedron<Triangle>(radius), {{}}, radius);
    tree.Job.SplitThreshold = threshold;
    int32_t update = 0;
    const auto fly = [&] {
        // The factor runs from 64 down to 0 and back up, so the angle moves by at most 3200 /
        // EarthRadius. Height and step both scale with the radius: at 4096 the observer is about
        // 0.064 above the ground and moves about 0.032 per update, which keeps the proportions of
        // the scene.
        const double angle = 0.7 + std::abs(update++ % 128 - 64) * 50 / EarthRadius,
                     r = radius * (1 + 100 / EarthRadius);
        // As 0.8 and 0.6 squared add up to 1, the observer stays at distance r from the centre at
        // any angle.
        tree.Observers[0] = {r * std::cos(angle) * 0.8, r * std::sin(angle), r * std::cos(angle) * 0.6};
    };
    // A large tree gets only one or two timed updates, so the thread that times them must have it in its cache.
    for (int32_t i = 0; i < 2; ++i) {
        fly();
        StartedEngine().Run(tree.Job, {.Workers = 0});
    }
    // The length is read after the two updates above, so the item count is that of a tree already
    // built. It stays fixed while the timed updates change the tree.
    Measure(state, tree.Job, tree.Triangles.Length(), 0, fly);
}

/// One patch of 64 segments a side, set up on the sphere, with its maps.
struct Patch {
    // Members are initialised in the order of their declaration, so these vectors must stay above
    // the views that take their addresses. None may be resized later. The HostList member cannot
    // be copied, which keeps Patch from being copied too, with views that still point into the old
    // one.
    std::vector<double3> weights = PatchWeights(64), points = weights, directions = weights;
    const int32_t Count = int32_t(weights.size());
    std::vector<double4> coords{weights.size()}, maskCoords = coords, maskOffsets = coords;
    std::vector<double> heights = std::vector<double>(Count, 100);
    std::vector<float4> vertices{weights.size()};
    HostList<double3> pointList;
    // The lengths must match the map sizes that the job makers below pass: 4096 by 2048, 1024 by
    // 1024 and 512 by 512.
    std::vector<uint16_t> heightMap = Noise<uint16_t>(4096 * 2048);
    std::vector<uint8_t> detailMap = Noise<uint8_t>(1024 * 1024), mask = Noise<uint8_t>(512 * 512);

    const NativeArray<double3> Points = View(points), Directions = View(directions);
    const NativeArray<double4> Coords = View(coords), MaskCoords = View(maskCoords), MaskOffsets = View(maskOffsets);
    const NativeArray<double> Heights = View(heights);

    /// Holds all vertices, and is about as large as the patch.
    const double4x4 Box{{1e-6, 0, 0, 0}, {0, 1e-6, 0, 0}, {0, 0, 1e-6, 0}, {-3.9, -2.75, -2.75, 1}};
    const double3 A{4.6e6, 3.1e6, 3.1e6}, B{4.2e6, 3.6e6, 3.1e6}, C{4.2e6, 3.1e6, 3.6e6};

    Patch() {
        // Fills points, directions and coordinates, which until now hold weights or zeros and
        // which the other jobs take as input. The list is copied from the points afterwards, as it
        // would otherwise hold the weights.
        Plain::Execute(SphereVertices());
        Add<double3>(pointList, points);
    }

    // The job makers fill aggregates by position, so the values must follow the order of the job's
    // fields. The jobs share the arrays of the patch, and nothing resets these between iterations.
    SphereVerticesJob SphereVertices() {
        return {EarthRadius, A, B, C, View(weights), Points, Directions, Coords, MaskCoords, MaskOffsets};
    }
    FlatVerticesJob FlatVertices() {
        return {10000000, A, B, C, View(weights), Points, Directions, Coords, MaskCoords, MaskOffsets};
    }
    SphereCoordsJob SphereCoords() { return {EarthRadius, Directions, Coords, MaskCoords, MaskOffsets, Points}; }
    FlatCoordsJob FlatCoords() { return {1e7, Directions, Coords, MaskCoords, MaskOffsets, Points}; }

    template <bool WrapRows>
    BaseHeightsJob<WrapRows> BaseHeights() {
        return {{4096, 2048}, -500, 9000, {}, View(heightMap), Coords, Heights};
    }

    VelLandscapeDetail::LocalJob LocalDetail() {
        return {Points,     Heights, View(detailMap), {}, {1024, 1024}, -1,      2,
                View(mask), {},      {512, 512},      0,  Box,          {64, 64}};
    }
    VelLandscapeDetail::GlobalJob GlobalDetail() {
        return {Coords, MaskCoords, MaskOffsets, Heights,    View(detailMap), {}, {1024, 1024}, -1,
                2,      View(mask), {},          {512, 512}, 0.01f,           0,  {64, 64}};
    }
    LocalFlattenJob LocalFlatten() { return {Points, Heights, View(mask), {}, {512, 512}, 0, Box, 250, 0.5}; }
    GlobalFlattenJob GlobalFlatten() {
        return {MaskCoords, MaskOffsets, Heights, 250, 0.5, View(mask), {}, {512, 512}, 0.01f, 0};
    }
    DisplaceJob Displace() { return {Points, Directions, Heights, {}, View(vertices)}; }
    UndisplaceJob Undisplace() { return {Directions, Heights, pointList}; }
};

template <class Job>
auto OnPatch(Job (Patch::*makeJob)()) {
    return [=](State& state) {
        // Built when the benchmark runs, outside the timed loop. So each run starts from fresh
        // arrays, and the list of workloads itself holds no maps.
        Patch patch;
        Measure(state, (patch.*makeJob)(), patch.Count);
    };
}

constexpr int32_t TableWidth = 256, TableHeight = 64, TableTexels = TableWidth * TableHeight;

VelSky::TransmittanceJob FillTable(std::vector<double3>& table) {
    // Must come before View, which stores the address and length of the vector as they are at that
    // moment. The returned job points into the table, so the caller has to keep it alive and
    // unresized.
    table.resize(TableTexels);
    auto job = EarthLike<VelSky::TransmittanceJob>();
    job.TransmittanceSize = {TableWidth, TableHeight};
    job.Transmittance = View(table);
    StartedEngine().Run(job, {TableTexels});
    return job;
}

void Transmittance(State& state) {
    std::vector<double3> table;
    Measure(state, FillTable(table), TableTexels);
}

void Radiance(State& state, int32_t workers) {
    std::vector<double3> table;
    std::vector<float4> cells(64 * 32 * 32);
    auto job = EarthLike<VelSky::RadianceJob>();
    job.RadianceSize = {64, 32, 32};
    job.Radiance = View(cells);
    // FillTable has to run before the table is viewed below, since the vector is empty until then.
    job.TransmittanceSize = FillTable(table).TransmittanceSize;
    job.Transmittance = View(table);
    // There are 64 * 32 * 32 = 65536 cells, which make 1024 ranges of 64 for the workers to share.
    Measure(state, job, job.Radiance.Length, workers);
}

void Blur(State& state) {
    std::vector<double3> table;
    std::vector<float4> pixels(TableTexels);
    Measure(state, BlurRowsJob{4, TableWidth, TableHeight, FillTable(table).Transmittance, View(pixels)}, TableTexels);
}

void Fade(State& state) {
    std::vector<float4> pixels(TableTexels);
    // The periods 7, 11 and 13 have no common factor, so the three channels together repeat after
    // 1001 pixels.
    for (int32_t i = 0; i < TableTexels; ++i) pixels[i] = {float(i % 7), float(i % 11), float(i % 13), 1};
    Measure(state, RowFadeJob{TableWidth, 127, View(pixels)}, TableTexels);
}

/// Blobs some hundred pixels across with ragged edges, over about half of the tile.
void Distance(State& state, int32_t side) {
    std::vector<uint8_t> source(size_t(side) * side), encoded(3 * source.size());
    std::vector<float> waves[3];
    // The third wave is read at x + 2 * y, at most 3 * (side - 1), so it needs nearly three times
    // the side: index 3069 of 3072 for a side of 1024.
    for (int32_t i = 0; i < 3 * side; ++i) {
        const float x = float(i);
        waves[0].push_back(40 * std::sin(x / 61) + 12 * std::sin(x / 9.7f));
        waves[1].push_back(35 * std::sin(x / 43) + 8 * std::sin(x / 5.3f));
        waves[2].push_back(20 * std::sin(x / 37) + 6 * std::sin(x / 7.1f));
    }
    for (int32_t y = 0, i = 0; y < side; ++y) {
        // The amplitudes add up to 52 + 43 + 26 = 121, so the sum stays within 7 and 249 and fits
        // a byte.
        for (int32_t x = 0; x < side; ++x) source[i++] = uint8_t(128 + waves[0][x] + waves[1][y] + waves[2][x + 2 * y]);
    }
    Measure(state, Cloud::VelCloudTileBuilder::DistanceJob{View(source), side, side, 127, View(encoded)}, side * side);
}

void Mesh(State& state) {
    constexpr int32_t Side = 257, Points = Side * Side, Quads = (Side - 1) * (Side - 1);
    // The noise reaches 8388607, which the vertical scale of 1e-6 brings down to about 8.4.
    std::vector<float> heights = Noise<float>(Points);
    std::vector<uint8_t> mask(Quads, 1);
    std::vector<float3> vertices(Points), normals(Points);
    std::vector<float2> uvs(Points);
    // Two triangles per quad: 256 * 256 quads need 393216 indices.
    std::vector<int32_t> indices(size_t{6} * Quads);
    Measure(state,
            HeightmapMeshJob{View(heights),
                             View(mask),
                             {Side, Side},
                             {2, 1e-6f, 2},
                             View(vertices),
                             View(uvs),
                             View(normals),
                             View(indices)},
            Points);
}

}  // namespace

// Names key the results and are what Scalings refers to, so they must be unique and change in both
// places. A null goal leaves out the plain twin, and the workload then serves for scalings alone.
std::vector<Workload> Workloads() {
    return {
        {"landscape tree", [](State& s) { Flight<UpdateTrianglesJob>(s, EarthRadius, 0.01); }, "6, 6"},
        {"ocean tree", [](State& s) { Flight<VelOcean::UpdateTrianglesJob>(s, EarthRadius, 0.01); }, "6, 6"},
        {"tree of radius 4096", [](State& s) { Flight<UpdateTrianglesJob>(s, 4096, 0.01); }, nullptr},
        {"tree ten times as large", [](State& s) { Flight<UpdateTrianglesJob>(s, EarthRadius, 0.0008); }, nullptr},
        {"sphere vertices", OnPatch(&Patch::SphereVertices), "1.5, 2.5"},
        {"sphere coordinates", OnPatch(&Patch::SphereCoords), "1.5, 2.5"},
        {"flat vertices", OnPatch(&Patch::FlatVertices), "1, 1"},
        {"flat coordinates", OnPatch(&Patch::FlatCoords), "1, 1"},
        {"base heights", OnPatch(&Patch::BaseHeights<true>), "4, 7"},
        {"base heights, rows clamped", OnPatch(&Patch::BaseHeights<false>), "4, 7"},
        {"local detail", OnPatch(&Patch::LocalDetail), "6, 10"},
        {"global detail", OnPatch(&Patch::GlobalDetail), "7, 12"},
        {"local flatten", OnPatch(&Patch::LocalFlatten), "6, 10"},
        {"global flatten", OnPatch(&Patch::GlobalFlatten), "6, 10"},
        {"displace", OnPatch(&Patch::Displace), "1, 1"},
        {"undisplace", OnPatch(&Patch::Undisplace), "1, 1"},
        {"transmittance", Transmittance, "2.5, 5"},
        {"radiance", [](State& s) { Radiance(s, 0); }, "4, 6"},
        {"radiance on 2 workers", [](State& s) { Radiance(s, 2); }, nullptr},
        {"radiance on 4 workers", [](State& s) { Radiance(s, 4); }, nullptr},
        {"radiance on 8 workers", [](State& s) { Radiance(s, 8); }, nullptr},
        {"blur", Blur, "1.5, 2"},
        {"distance", [](State& s) { Distance(s, 1024); }, "2.5, 2.5"},
        {"distance at 512", [](State& s) { Distance(s, 512); }, nullptr},
        {"distance at 4096", [](State& s) { Distance(s, 4096); }, nullptr},
        {"fade", Fade, "2, 2"},
        {"mesh", Mesh, "2, 3"},
    };
}

// Times are per item, so sides of 4096 and 512 compare directly although one has 64 times the
// pixels. For the workers, the run on the calling thread is on top, so the ratio is the speedup.
std::vector<Scaling> Scalings() {
    return {
        {"tree of radius 4096", "landscape tree", "at most 1.3"},
        {"tree ten times as large", "landscape tree", "at most 2"},
        {"distance at 4096", "distance at 512", "at most 2"},
        {"radiance", "radiance on 2 workers", "the cores, up to 2"},
        {"radiance", "radiance on 4 workers", "the cores, up to 4"},
        {"radiance", "radiance on 8 workers", "the cores, up to 8"},
    };
}

}  // namespace Veltrane
