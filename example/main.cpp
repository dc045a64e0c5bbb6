// A host in miniature. It calls all 23 kernels through their dispatching entries, and saves pictures of their outputs.

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/engine.h"
#include "example/assets.h"

using namespace Veltrane;
using namespace Veltrane::VelLandscape;

namespace {

// Loads the library during static initialisation. Kernels are run only after main has called Start
// on it.
const Engine engine;

/// A parallel-for job takes its number of indices, and runs on all cores. Any other runs on this thread.
template <class Job>
void Run(const Job& job, int32_t indices = 0) {
    // hardware_concurrency may answer 0 when it cannot tell. The job then runs on this thread,
    // over the same indices.
    const auto workers = int32_t(indices > 0 ? std::thread::hardware_concurrency() : 0);
    const Outcome outcome = engine.Run(job, {indices, workers});
    // An abort inside a kernel becomes an exception here, which ends the example through the
    // handler of main.
    if (outcome.Aborted()) throw std::runtime_error(outcome.Message);
}

auto lastReport = std::chrono::steady_clock::now();

/// Prints the time since the last report.
void Report(const char* stage, int64_t size, const char* unit) {
    const std::chrono::duration<double, std::milli> time = std::chrono::steady_clock::now() - lastReport;
    std::printf("%-22s %9lld %-9s %8.1f ms\n", stage, static_cast<long long>(size), unit, time.count());
    // Reads the clock again, so that the printing is not charged to the next stage.
    lastReport = std::chrono::steady_clock::now();
}

constexpr double Radius = 6371000;
constexpr int32_t FlatSize = 4000, MapSide = 512, MaskSide = 64;
constexpr int2 MapSize{MapSide, MapSide}, MaskSize{MaskSide, MaskSide};
// Filled by main before the first chain runs; FindHeights and CloudTile take views of them.
std::vector<uint16_t> heightMap;
std::vector<uint8_t> detailMap, spot, everywhere;

/// The lists of a tree, which the host keeps from one update to the next.
template <class Record>
struct Tree {
    HostList<Record> Roots, Triangles, Added, Removed, Changed;

    template <class Job>
    void Update(double3 observer, int32_t shapeMode) {
        // Engine::Run returns when the job has ended, so a list that lives for this call is
        // enough.
        HostList<double3> observers;
        Add(observers, observer);
        // Each HostList is passed as its NativeList base, which shares the header. Lengths and
        // blocks that the kernel changes are therefore seen through the members here, and the next
        // update starts from them.
        Run(Job{.RootTriangles = Roots,
                .Observers = observers,
                .SplitThreshold = 0.02f,
                .ShapeMode = shapeMode,
                .Radius = Radius,
                .MaxDepth = 30,
                .MaxSplits = 2000,
                .Triangles = Triangles,
                .AddedTriangles = Added,
                .RemovedTriangles = Removed,
                .ChangedTriangles = Changed});
    }

    /// The triangles that need a mesh now. Those in `Removed`, and the split ones in `Changed`, would lose theirs.
    std::vector<Record> NewLeaves() const {
        std::vector<Record> leaves;
        // A record in Changed may have become a leaf or have been split, so both lists are
        // filtered by the same test.
        for (const auto* list : {&Added, &Changed}) {
            std::copy_if(list->begin(), list->end(), std::back_inserter(leaves), [](auto& t) { return !t.Split; });
        }
        return leaves;
    }
};

// The hash must be made from the same corners, in the same order, as the record stores.
Triangle Root(double3 a, double3 b, double3 c) { return {a, b, c, 0, 0, 0, {}, MakeTriangleHash(a, b, c)}; }

/// The per-vertex arrays of one chain.
struct Vertices {
    // Has to stay the first member, because the sizes of all the arrays below are taken from it
    // during initialisation.
    size_t Count;
    std::vector<double3> Points{Count}, Directions{Count};
    std::vector<double4> Coords{Count}, MaskCoords{Count}, MaskOffsets{Count};
    // Parentheses are needed here: for a vector of double, braces would mean a list with Count as
    // its one element.
    std::vector<double> Heights = std::vector<double>(Count);
    std::vector<float4> Mesh{Count};

    /// The middle of the chain: base heights, then detail everywhere and in one box, then two flattened areas.
    template <class BaseHeights>
    void FindHeights() {
        // Maps x and z to the first two box coordinates and the height to the third. For the
        // centre x of 900, a point at 100 gets 0, one at 900 gets 0.5 and one at 1700 gets 1. The
        // factor of 1e-8 makes the box 100 million high, so even points on the planet, millions
        // from the origin, stay within it in height.
        const auto boxAt = [](double x, double z) {  // 1600 across, and very tall.
            return double4x4{{1 / 1600.0, 0, 0, 0},
                             {0, 0, 1e-8, 0},
                             {0, 1 / 1600.0, 0, 0},
                             {0.5 - x / 1600, 0.5 - z / 1600, 0.5, 1}};
        };
        // Comes first, since the jobs after it change the heights that it leaves. Their order
        // matters as well: detail applied after the flattening would roughen the flattened ground
        // again.
        Run(BaseHeights{.HeightSize = MapSize,
                        .HeightOffset = -300,
                        .HeightScale = 800,
                        .HeightData16 = View(heightMap),
                        .Coords = View(Coords),
                        .Heights = View(Heights)});
        // The mask is a single texel of 255, which is why its size is 1 by 1 and the detail
        // reaches everywhere.
        Run(VelLandscapeDetail::GlobalJob{.Coords = View(Coords),
                                          .MaskCoords = View(MaskCoords),
                                          .MaskOffsets = View(MaskOffsets),
                                          .Heights = View(Heights),
                                          .DetailData8 = View(detailMap),
                                          .DetailSize = MapSize,
                                          .DetailOffset = -15,
                                          .DetailScale = 30,
                                          .MaskData8 = View(everywhere),
                                          .MaskSize = {1, 1},
                                          .Tiling = {3, 3}});
        // This box spans x from 100 to 1700 and z from -1600 to 0. The one for the flattening
        // spans x from -1600 to 0 and z from -100 to 1500, so the two areas do not overlap, and
        // both fit into the plane of 4000.
        Run(VelLandscapeDetail::LocalJob{.Points = View(Points),
                                         .Heights = View(Heights),
                                         .DetailData8 = View(detailMap),
                                         .DetailSize = MapSize,
                                         .DetailScale = 90,
                                         .MaskData8 = View(spot),
                                         .MaskSize = MaskSize,
                                         .BoxMatrix = boxAt(900, -800),
                                         .Tiling = {3, 3}});
        Run(LocalFlattenJob{.Points = View(Points),
                            .Heights = View(Heights),
                            .MaskData8 = View(spot),
                            .MaskSize = MaskSize,
                            .BoxMatrix = boxAt(-800, 700),
                            .TargetHeight = 120,
                            .Strength = 1});
        Run(GlobalFlattenJob{.MaskCoords = View(MaskCoords),
                             .MaskOffsets = View(MaskOffsets),
                             .Heights = View(Heights),
                             .TargetHeight = 0,
                             .Strength = 0.5,
                             .MaskData8 = View(spot),
                             .MaskSize = MaskSize,
                             .MaskInvert = 1});
    }
};

/// Runs the whole chain on each new leaf. `size` is the radius of a sphere or the side of a plane.
template <class SetUp, class BaseHeights>
int64_t MakePatches(const Tree<Triangle>& tree, auto size) {
    constexpr int32_t Segments = 16;
    std::vector<double3> weights;
    // Yields barycentric weights that add up to 1, in rows of 17, 16 and so on down to 1, which
    // makes 153 vertices. The first is (1, 0, 0), the corner A.
    for (int32_t b = 0; b <= Segments; ++b) {
        for (int32_t c = 0; b + c <= Segments; ++c) {
            weights.push_back({double(Segments - b - c) / Segments, double(b) / Segments, double(c) / Segments});
        }
    }
    // One set of arrays serves all the leaves, since each has the same number of vertices and the
    // chain writes them anew.
    Vertices v{weights.size()};
    int64_t vertices = 0;
    for (const Triangle& t : tree.NewLeaves()) {
        // Writes the points, directions and coordinates that the height jobs read, so it must run
        // first. The displacement comes last, as it needs the finished heights. The size keeps the
        // type it was passed with, because braces reject a narrowing conversion.
        Run(SetUp{size, t.CornerA, t.CornerB, t.CornerC, View(weights), View(v.Points), View(v.Directions),
                  View(v.Coords), View(v.MaskCoords), View(v.MaskOffsets)});
        v.FindHeights<BaseHeights>();
        Run(DisplaceJob{View(v.Points), View(v.Directions), View(v.Heights), {}, View(v.Mesh)});
        vertices += std::ssize(v.Mesh);
    }
    return vertices;
}

void Planet() {
    Tree<VelOcean::Triangle> ocean;
    Tree<Triangle> land;
    Run(VelOcean::RootTrianglesJob{Radius, ocean.Roots});
    const auto xyz = [](double4 p) { return double3{p.x, p.y, p.z}; };
    // Both trees start from the same faces. The ocean's corners have a fourth component, which the
    // land's records do not take.
    for (const auto& face : ocean.Roots) Add(land.Roots, Root(xyz(face.CornerA), xyz(face.CornerB), xyz(face.CornerC)));

    const auto above = [](double altitude) {
        // The squares of 0.48, 0.8 and 0.36 add up to 1, so this is a point at exactly that
        // altitude in a fixed direction.
        return double3{0.48 * (Radius + altitude), 0.8 * (Radius + altitude), 0.36 * (Radius + altitude)};
    };
    int64_t vertices = 0;
    // The altitude halves with each of the 17 frames, from 200 << 16 = 13107200 down to 200. Both
    // trees keep their lists between frames, so an update refines or merges what the last one
    // left.
    for (int32_t frame = 16; frame >= 0; --frame) {
        ocean.Update<VelOcean::UpdateTrianglesJob>(above(200 << frame), 1);
        land.Update<UpdateTrianglesJob>(above(200 << frame), 1);
        // Counts the vertices of new leaves alone, so a triangle that stays as it was adds nothing
        // in later frames.
        vertices += MakePatches<SphereVerticesJob, SampleHeightsWrapXJob>(land, Radius);
    }
    Report("flight to the planet", vertices, "vertices");

    // The height under the observer, and where the observer would be if the ground were at sea level.
    Vertices probe{1, {above(200)}};
    // Here the point is given, so the job derives the direction and coordinates from it, where
    // SphereVerticesJob starts from a triangle's corners. FindHeights needs them in either case.
    Run(SphereCoordsJob{Radius, View(probe.Directions), View(probe.Coords), View(probe.MaskCoords),
                        View(probe.MaskOffsets), View(probe.Points)});
    probe.FindHeights<SampleHeightsWrapXJob>();
    HostList<double3> observer;
    Add(observer, above(200));
    // Moves the point in the list itself, which is why the distance printed below is the height
    // above the ground: over ground of 150, an observer at 200 would come out at 50.
    Run(UndisplaceJob{View(probe.Directions), View(probe.Heights), observer});
    std::printf("  %d land and %d ocean triangles; the observer is %.0f above ground of height %.0f\n",
                land.Triangles.Length(), ocean.Triangles.Length(),
                std::hypot(observer[0].x, observer[0].y, observer[0].z) - Radius, probe.Heights[0]);

    // Seen from above the observer, 1000 km across.
    Picture picture{512, 512};
    // Projects from the planet's centre onto the plane that touches the sphere under the observer.
    // The divisor is the distance along the observer's direction, and the two rows are unit axes
    // at right angles to it. The spot under the observer lands on (256, 256), and near it 1000 km
    // take 512 pixels. The divisor reaches zero a quarter of the way around the globe, so the
    // projection suits the near side.
    const auto project = [](double3 p) {
        const double scale = 512 * Radius / 1e6 / (0.48 * p.x + 0.8 * p.y + 0.36 * p.z);
        return double2{256 + (0.6 * p.x - 0.8 * p.z) * scale, 256 + (0.64 * p.x - 0.6 * p.y + 0.48 * p.z) * scale};
    };
    for (const Triangle& t : land.Triangles) {
        // The area of a split triangle is covered by its descendants, so drawing the leaves is
        // enough. Coarse leaves, whose edges span great distances, are left out.
        if (t.Split || t.Depth < 8) continue;
        // Goes from blue to red with depth: 12 gives no red and 0.67 blue, 24 gives full red and
        // 0.17 blue. Values outside 0 to 1 are clamped by Set.
        const float3 colour{float(t.Depth - 12) / 12, 0.3f, float(28 - t.Depth) / 24};
        picture.Line(project(t.CornerA), project(t.CornerB), colour);
        picture.Line(project(t.CornerB), project(t.CornerC), colour);
        picture.Line(project(t.CornerC), project(t.CornerA), colour);
    }
    picture.Save("tree.png");
    Report("  tree.png", int64_t{picture.Width} * picture.Height, "pixels");
}

void FlatWorld() {
    constexpr double Half = FlatSize / 2.0;
    Tree<Triangle> land;
    // The two halves of the square meet at the diagonal between (Half, -Half) and (-Half, Half),
    // and their corners go round in the same direction.
    Add(land.Roots, Root({-Half, 0, -Half}, {Half, 0, -Half}, {-Half, 0, Half}));
    Add(land.Roots, Root({Half, 0, Half}, {-Half, 0, Half}, {Half, 0, -Half}));
    land.Update<UpdateTrianglesJob>({300, 100, -200}, 0);
    Report("flat landscape", MakePatches<FlatVerticesJob, SampleHeightsJob>(land, FlatSize), "vertices");

    constexpr int32_t Side = 512, Points = Side * Side, Quads = (Side - 1) * (Side - 1);
    constexpr float Spacing = float(FlatSize) / Side;
    Vertices v{Points};
    for (int32_t z = 0, i = 0; z < Side; ++z) {
        // The spacing is 4000 / 512 = 7.8125, so the grid starts at -2000 and ends at 1992.1875,
        // one step short of the far edge.
        for (int32_t x = 0; x < Side; ++x) v.Points[i++] = {x * double{Spacing} - Half, 0, z * double{Spacing} - Half};
    }
    // Fills the coordinates from the points, which FindHeights needs before it can sample the
    // maps.
    Run(FlatCoordsJob{FlatSize, View(v.Directions), View(v.Coords), View(v.MaskCoords), View(v.MaskOffsets),
                      View(v.Points)});
    v.FindHeights<SampleHeightsJob>();
    Report("heights at points", Points, "points");

    // The mesh job takes floats, while the height chain works in doubles.
    std::vector<float> heights(v.Heights.begin(), v.Heights.end());
    // A grid of 512 points has 511 quads a side. All 261121 of them are marked with 1, and each
    // has room for six indices.
    std::vector<uint8_t> quads(Quads, 1);
    std::vector<float3> positions(Points), normals(Points);
    std::vector<float2> uvs(Points);
    std::vector<int32_t> indices(size_t{6} * Quads);
    Run(HeightmapMeshJob{.Heights = View(heights),
                         .QuadMask = View(quads),
                         .Resolution = {Side, Side},
                         .Scale = {Spacing, 1, Spacing},
                         .Vertices = View(positions),
                         .Uvs = View(uvs),
                         .Normals = View(normals),
                         .Indices = View(indices)},
        Points);
    Report("height-grid mesh", Points, "points");

    Picture picture{Side, Side};
    for (int32_t i = 0; i < Points; ++i) {
        // Light depends on the slope: level ground gets 0.2 + 0.6 = 0.8, and slopes that face
        // towards negative x and z get more. At a height of 450 the value of up is 0.5, which
        // makes level ground (0.88, 0.8, 0.76).
        const float light = 0.2f + 0.6f * normals[i].y - 0.45f * (normals[i].x + normals[i].z), up = heights[i] / 900;
        picture.Set(i % Side, i / Side, {light * (0.6f + up), light * (0.75f + up / 2), light * (0.45f + up)});
    }
    picture.Save("heights.png");
    Report("  heights.png", Points, "pixels");
}

void Sky() {
    // Coefficients are written per million metres and multiplied by the outer radius in millions
    // of metres, 6.471. So 5.8 becomes about 37.5 per outer radius.
    constexpr double Shell = 100000, PerMegametre = (Radius + Shell) * 1e-6;
    const ScatteringLayer rayleigh{8000, {5.8 * PerMegametre, 13.5 * PerMegametre, 33.1 * PerMegametre}, 0, 0};
    const ScatteringLayer mie{1200, {4 * PerMegametre, 4 * PerMegametre, 4 * PerMegametre}, 4.4 * PerMegametre, 0};
    const ScatteringLayer ozone{25000, {0.65 * PerMegametre, 1.88 * PerMegametre, 0.085 * PerMegametre}, 0, 15000};

    constexpr int32_t Width = 512, Height = 128, Texels = Width * Height;
    std::vector<double3> table(Texels);
    // The table must be complete before the radiance job and the blur read it, which holds because
    // Run returns after all workers have ended.
    Run(VelSky::TransmittanceJob{{Width, Height}, Radius, Shell, {}, rayleigh, mie, ozone, View(table)}, Texels);
    Report("transmittance", Texels, "texels");

    constexpr int32_t Views = 128, Rows = 48, Suns = 32, Cells = Views * Rows * Suns;
    std::vector<float4> radiance(Cells);
    Run(VelSky::RadianceJob{.RadianceSize = {Views, Rows, Suns},
                            .GroundRadius = Radius,
                            .AtmosphereHeight = Shell,
                            .Rayleigh = rayleigh,
                            .Mie = mie,
                            .Ozone = ozone,
                            .Radiance = View(radiance),
                            .TransmittanceSize = {Width, Height},
                            .Transmittance = View(table)},
        Cells);
    Report("radiance", Cells, "cells");

    std::vector<float4> pixels(Texels);
    // Fills the pixels from the table on all cores. The fade then changes those same pixels on
    // this thread, so the two cannot be swapped.
    Run(BlurRowsJob{2, Width, Height, View(table), View(pixels)}, Texels);
    Run(RowFadeJob{Width, Width * 3 / 4, View(pixels)});
    Report("blur and fade", Texels, "pixels");

    // The transmittance, and under it the radiance for each sun from the nadir to the zenith. The ground is at the
    // bottom.
    Picture picture{Width, Height + Rows * Suns / 4};
    // Row 0 of the table goes to y = 127 and the last row to y = 0, since a picture counts its
    // rows from the top.
    for (int32_t i = 0; i < Texels; ++i)
        picture.Set(i % Width, Height - 1 - i / Width, {pixels[i].x, pixels[i].y, pixels[i].z});
    for (int32_t i = 0; i < Cells; ++i) {
        // The view varies fastest, then the row, then the sun. Suns are tiled four across, each
        // 128 by 48, so 32 of them fill 512 by 384 pixels. View 3 of row 2 for sun 5 lands at x =
        // 128 + 3 = 131 and y = 128 + 96 - 1 - 2 = 221.
        const int32_t sun = i / (Views * Rows);
        // The root lifts dark values, such as 0.25 to 0.5, and the absolute value keeps a negative
        // one from becoming NaN.
        picture.Set(sun % 4 * Views + i % Views, Height + (sun / 4 + 1) * Rows - 1 - i / Views % Rows,
                    {std::sqrt(std::abs(radiance[i].x)), std::sqrt(std::abs(radiance[i].y)),
                     std::sqrt(std::abs(radiance[i].z))});
    }
    picture.Save("sky.png");
    Report("  sky.png", int64_t{picture.Width} * picture.Height, "pixels");
}

void CloudTile() {
    Picture picture{MapSide, MapSide};
    // The job writes three bytes per pixel, the layout of a Picture, so it can fill the picture's
    // own buffer without a copy.
    Run(Cloud::VelCloudTileBuilder::DistanceJob{View(detailMap), MapSide, MapSide, 140, View(picture.Rgb)});
    Report("cloud tile", std::ssize(detailMap), "pixels");
    picture.Save("cloud.png");
    Report("  cloud.png", std::ssize(detailMap), "pixels");
}

}  // namespace

int main() try {
    // Hands the library its services, so it has to come before any kernel runs.
    engine.Start();
    Run(EmptyJob{});
    // This entry is a plain function that returns a value and takes no job data, so it is called
    // directly and not through Run.
    const int32_t answer = engine.Find<FunctionEntry>(Kernel<ReturnTrueFunction>::Id)();
    std::printf("The library answers %d and has chosen its %s build.\n", answer,
                engine.Chosen() == Build::Avx2 ? "AVX2" : "SSE2");

    heightMap = Hills<uint16_t>(MapSide);
    detailMap = Hills<uint8_t>(MapSide);
    spot = Spot(MaskSide);
    everywhere = {255};
    // The first report counts from the initialisation of lastReport, so its time includes starting
    // the library and choosing the build.
    Report("generated maps", std::ssize(heightMap), "texels");

    Planet();
    FlatWorld();
    Sky();
    CloudTile();
} catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
}
