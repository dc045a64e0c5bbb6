/*
 * Turns a stream of dice rolls into a job that is ready to run. The constructor of RandomJob hands
 * a Maker its dice, memory and plan, and the job's type or fields select the Make that fills it
 * in. Make draws scalars directly and gets arrays and lists through Fill and List, which place
 * them in the host, so the job is usable only while that host lives. Each roll advances the dice:
 * reordering two draws makes the same seed or bytes produce another job.
 */
#include "tests/support/random_jobs.h"

#include "tests/support/scenes.h"

namespace Veltrane {
namespace {

/// More than any sound job here needs.
constexpr int64_t MostElements = 5000;

/// Fills in one job. Values are drawn in statements or braces, where the order is fixed.
struct Maker : Dice {
    // Both references lead into the RandomJob under construction, so what Make stores there
    // outlives the Maker.
    Host& host;
    Schedule& plan;

    // Vectors are drawn one component at a time and then reassembled from their bytes, so T must
    // consist of nothing but components of the type of x: a double3 has 24 / 8 = 3. Integers
    // ignore the range and take any bits.
    template <class T>
    T Value(double low = -2, double high = 2) {
        if constexpr (std::is_integral_v<T>) {
            return T(Bits(sizeof(T)));
        } else if constexpr (std::is_floating_point_v<T>) {
            return T(Number(low, high));
        } else {
            std::array<decltype(T::x), sizeof(T) / sizeof(T::x)> components;
            for (auto& component : components) component = Value<decltype(T::x)>(low, high);
            return std::bit_cast<T>(components);
        }
    }

    template <class T>
    std::vector<T> Values(int64_t count, double low = -2, double high = 2) {
        std::vector<T> values(std::clamp<int64_t>(count, 0, MostElements));
        for (T& value : values) value = Value<T>(low, high);
        return values;
    }

    template <class T>
    void Fill(NativeArray<T>& array, const char* name, int64_t needed, double low = -2, double high = 2) {
        // Sound jobs stay below the limit; the largest tame request is 3 * 40 * 40 = 4800, for a
        // DistanceJob. Anything above it, or one hostile array in 16, gets a length unrelated to
        // the request or within 2 of it, counted from at most 300.
        if (needed > MostElements || Wrongly(16))
            needed = Wrongly(2) ? Between(0, 9) : std::min<int64_t>(needed, 300) + Between(-2, 2);
        array = host.Array(name, Values<T>(needed, low, high));
        // Values made an empty block for a negative count, so only the handle claims the length: a
        // request for -4 holds nothing and has Length -4.
        if (needed < 0) array.Length = int32_t(std::max<int64_t>(needed, INT32_MIN));
    }
// Needs a variable called job, and names the buffer after its field so that Difference can report
// it.
#define FILL(field, ...) Fill(job.field, #field, __VA_ARGS__)

    template <class T>
    NativeList<T> List(const char* name, const std::vector<T>& records) {
        if (Wrongly(128)) return {};
        // Half of the draws leave no spare room, so appending a record must make the list grow.
        const auto capacity = int32_t(records.size()) + Pick({0, 0, 3, 40});
        const auto allocator = Wrongly(32) ? Allocator(Pick({0, 1, 6, 65535})) : Allocator(Between(3, 5));
        return host.List(name, records, capacity, allocator);
    }

    int32_t VertexCount() { return Is(Style::Extreme) && OneIn(4) ? Pick({63, 64, 65, 67, 128, 129}) : Size(0, 70); }

    // Begin may equal End, which is an empty range. A job whose output is sized by plan.End has to
    // call this first, so that the array also covers an End that was raised.
    void Indices(int64_t count) {
        plan.End = int32_t(std::clamp<int64_t>(count, 0, 2000));
        plan.Batch = Pick({1, 3, 7, 64, 100});
        if (Oddly(4)) plan.Begin = Between(0, plan.End);
        if (Wrongly(16)) plan.Begin = Pick({-1, INT32_MIN});
        if (Wrongly(16)) plan.End += Between(1, 3);
    }

    // The trees

    /// Roots are cut from the octahedron's faces or from a small lattice, so that they share edges.
    template <class Triangle>
    std::vector<Triangle> Roots() {
        // Squares of coordinates near 1e-200 underflow to 0, and those near 1e200 overflow to
        // infinity.
        const double scale = Is(Style::Tame) ? 1 : Pick({1.0, -0.1, 4096.0, 1e-200, 1e200});
        std::vector<Triangle> roots = Octahedron<Triangle>(scale);
        roots.resize(Is(Style::Tame) ? 8 : Between(0, 8));
        for (int32_t extra = Between(0, 3); extra > 0; --extra) {
            const double x = Between(-1, 0) * scale, y = Between(-1, 0) * scale;
            roots.push_back(Root<Triangle>({x, y, 0}, {x + scale, y, 0}, {x, y + scale, 0}));
        }
        for (Triangle& root : roots) {
            // Two swaps turn A, B, C into B, C, A. That keeps the winding but moves the edge
            // opposite CornerA, which is the one PreviousTree splits.
            for (int32_t turns = Between(0, 2); turns > 0; --turns) {
                std::swap(root.CornerA, root.CornerB);
                std::swap(root.CornerB, root.CornerC);
            }
            for (auto* corner : {&root.CornerA, &root.CornerB, &root.CornerC}) {
                for (double* component : {&corner->x, &corner->y, &corner->z}) {
                    if (*component == 0 && Oddly(2)) *component = -0.0;
                    if (Wrongly(16)) *component = Number(-1, 1);
                }
                if constexpr (requires { corner->w; }) corner->w = Number(0, 1);
            }
            if (Wrongly(16)) root.CornerA = root.CornerB;
            // The key is taken only after the corners have their final values. The rare root that
            // skips this keeps a key that may no longer match.
            if (!Wrongly(32)) root.Hash = KeyOf(root);
            if (Oddly(8)) root.Depth = Pick({-4, 2, 3, INT32_MAX - 1, INT32_MAX});
            if (Oddly(16)) root.Split = Flag(Bits(1));
        }
        return roots;
    }

    /// Some descendants of the roots, in any order, with records missing, repeated or unfindable.
    template <class Triangle>
    std::vector<Triangle> PreviousTree(std::vector<Triangle> tree) {
        // Must not be called on an empty tree, where Between(0, -1) would divide by a span of 0.
        // Both loops below check for that.
        const auto any = [&]() -> Triangle& { return tree[Between(0, int32_t(tree.size()) - 1)]; };
        const bool deep = Is(Style::Hostile) && OneIn(2);
        // A deep tree splits its newest record each time, which makes a chain of up to 200
        // generations.
        for (int32_t splits = tree.empty() ? 0 : Between(0, deep ? 200 : 40); splits > 0; --splits) {
            Triangle& parent = deep ? tree.back() : any();
            parent.Split = 1;
            // The corners are copied out because push_back may move the records and leave parent
            // dangling.
            const double3 a = PositionOf(parent.CornerA), b = PositionOf(parent.CornerB),
                          c = PositionOf(parent.CornerC);
            // The edge from B to C is halved, and the middle becomes CornerA of both children.
            // From (0, 0), (1, 0), (0, 1) come (0.5, 0.5), (0, 0), (1, 0) and (0.5, 0.5), (0, 1),
            // (0, 0), with the winding kept.
            const double3 middle{(b.x + c.x) / 2, (b.y + c.y) / 2, (b.z + c.z) / 2};
            tree.push_back(Root<Triangle>(middle, a, b));
            tree.push_back(Root<Triangle>(middle, c, a));
        }
        for (int32_t changes = tree.empty() ? 0 : Between(0, 8); changes > 0; --changes) {
            Triangle& record = any();
            if (OneIn(2)) std::swap(record, any());
            // Loses one record and repeats another, unless both picks are the same.
            if (OneIn(4)) record = any();
            if (OneIn(4)) record.Split = Flag(Between(0, 2));
            // NaN equals nothing, itself included, so no search by key can find this record.
            if (Oddly(8)) record.Hash.CornerMid.y = NAN;
        }
        if (OneIn(8)) tree.clear();
        return tree;
    }

    template <class Triangle, class Threshold>
    void Make(UpdateTreeJob<Triangle, Threshold>& job) {
        const std::vector<Triangle> roots = Roots<Triangle>();
        job.RootTriangles = List("RootTriangles", roots);
        job.Observers = List("Observers", Values<double3>(Between(0, 3), -1, 1));
        job.SplitThreshold = Value<Threshold>(0, 1);
        job.ShapeMode = Between(-1, 2);
        job.Radius = Number(0.5, 1.5);
        job.MaxDepth = Oddly(8) ? AnyInteger() : Between(0, 12);
        job.MaxSplits = Between(-1, Is(Style::Hostile) ? 250 : 60);
        job.Triangles = List("Triangles", PreviousTree(roots));
        // Up to two leftover records wait in each output list, so a job cannot count on finding
        // them empty.
        const std::vector<Triangle> stale(Between(0, 2));
        job.AddedTriangles = List("AddedTriangles", stale);
        job.RemovedTriangles = List("RemovedTriangles", stale);
        job.ChangedTriangles = List("ChangedTriangles", stale);
    }

    void Make(VelOcean::RootTrianglesJob& job) {
        job.Radius = Oddly(2) ? Pick<float>({0, -0.0f, 0.1f, INFINITY, NAN}) : Value<float>();
        job.RootTriangles = List("RootTriangles", std::vector<VelOcean::Triangle>(Between(0, 9)));
    }

    // The per-vertex chain

    /// The four set-up jobs.
    template <class Job>
    requires requires(Job job) { job.Directions, job.Coords; }
    void Make(Job& job) {
        const int32_t count = VertexCount();
        if constexpr (requires { job.Radius; }) {
            job.Radius = Number(1, 1e7);
        } else {
            job.Size = Oddly(8) ? 0 : Between(-9, 5000);
        }
        if constexpr (requires { job.Weights; }) {
            for (double3* corner : {&job.CornerA, &job.CornerB, &job.CornerC}) *corner = Value<double3>(-900, 900);
            FILL(Weights, count, 0, 1);
        }
        FILL(Points, count);
        FILL(Directions, count);
        FILL(Coords, count);
        FILL(MaskCoords, count);
        FILL(MaskOffsets, count);
    }

    void Map(NativeArray<uint8_t>& data8, NativeArray<uint16_t>& data16, int2& size, bool isMask) {
        size = {Size(1, 9), Size(1, 9)};
        const int64_t texels = int64_t{size.x} * size.y;
        // Decides which of the two arrays holds the map. A narrow one has only Data8, though a
        // mask may add a Data16 of one element. A wide one fills Data16 and may drop Data8, except
        // when it has a single texel, as its Data16 then looks like that of a narrow mask. An
        // absent map has neither.
        const bool wide = OneIn(2), absent = (!isMask || Is(Style::Hostile)) && Oddly(16);
        Fill(data8, "Data8", absent || (wide && texels > 1 && OneIn(2)) ? 0 : texels);
        Fill(data16, "Data16", absent ? 0 : wide ? texels : Between(0, isMask));
    }

    template <bool WrapRows>
    void Make(VelLandscape::BaseHeightsJob<WrapRows>& job) {
        const int32_t count = VertexCount();
        Map(job.HeightData8, job.HeightData16, job.HeightSize, false);
        job.HeightOffset = Number(-99, 99);
        job.HeightScale = Number(0, 999);
        FILL(Coords, count);
        FILL(Heights, count);
    }

    /// The detail layers and the flatten areas.
    template <class Job>
    requires requires(Job job) { job.MaskSize; }
    void Make(Job& job) {
        const int32_t count = VertexCount();
        Map(job.MaskData8, job.MaskData16, job.MaskSize, true);
        job.MaskInvert = Pick<Flag>({0, 0, 1, 2});
        if constexpr (requires { job.Tiling; }) {
            Map(job.DetailData8, job.DetailData16, job.DetailSize, false);
            job.DetailOffset = Number(-9, 9);
            job.DetailScale = Number(0, 99);
            job.Tiling = Value<double2>(-9, 9);
        } else {
            job.TargetHeight = Number(-9, 9);
            job.Strength = Number(-1, 2);
        }
        if constexpr (requires { job.BoxMatrix; }) {
            // Depending on the scale, all, some or none of the points are inside.
            const double scale = Pick({0.05, 0.3, 9.0});
            // At scale 0.05 and with ordinary draws, the three axes move a point by at most 3 *
            // 0.05 * 1.2 = 0.18 from (0.5, 0.4, 0.6), so each coordinate stays between 0 and 1.
            const auto axis = [&] { return Value<double4>(-scale, scale); };
            job.BoxMatrix = Oddly(4) ? UnitBox : double4x4{axis(), axis(), axis(), {0.5, 0.4, 0.6, 1}};
            FILL(Points, count, -0.2, 1.2);
        } else {
            job.MaskOffsetScale = Value<float>(0, 1);
            FILL(MaskCoords, count);
            FILL(MaskOffsets, count);
            // The length is tested first because the array may be empty or claim a negative
            // length.
            if (job.MaskCoords.Length > 0 && Oddly(4)) job.MaskCoords[0].z = Pick<double>({0, -0.0, NAN});
        }
        if constexpr (requires { job.Coords; }) FILL(Coords, count);
        FILL(Heights, count);
    }

    void Make(VelLandscape::DisplaceJob& job) {
        const int32_t count = VertexCount();
        FILL(Points, count, -1e7, 1e7);
        FILL(Directions, count);
        FILL(Heights, count);
        FILL(Vertices, count);
    }

    void Make(VelLandscape::UndisplaceJob& job) {
        // A hostile count can be any integer, and the remainder brings it within 199 of 0: 65536
        // becomes 136.
        const int32_t count = VertexCount() % 200;
        job.Points = List("Points", Values<double3>(count));
        FILL(Directions, count);
        FILL(Heights, count);
    }

    // The sky

    template <class Job>
    void Air(Job& job) {
        job.GroundRadius = Number(1, 60);
        job.AtmosphereHeight = Number(0.5, 2);
        // Rolled once for all three layers, since green loses its extinction only if none of them
        // contributes to it.
        const bool clearChannel = Oddly(4);
        for (ScatteringLayer* layer : {&job.Rayleigh, &job.Mie, &job.Ozone}) {
            *layer = {Number(0.01, 1), Value<double3>(0, 99), Number(0, 9), Number(0, 1)};
            if (clearChannel) layer->Coefficients.y = layer->Absorption = 0;
        }
        job.TransmittanceSize = {Size(2, 5), Size(2, 4)};
    }

    void Make(VelSky::TransmittanceJob& job) {
        Air(job);
        Indices(Between(2, 24));
        FILL(Transmittance, plan.End);
    }

    void Make(VelSky::RadianceJob& job) {
        Air(job);
        job.RadianceSize = {Size(2, 4), Size(2, 3), Size(2, 3)};
        FILL(Transmittance, int64_t{job.TransmittanceSize.x} * job.TransmittanceSize.y, 0, 1);
        // The range is drawn apart from the grid, whose largest tame size is 4 * 3 * 3 = 36, so it
        // can stop short of the last cell or run past it.
        Indices(Between(2, 36));
        FILL(Radiance, plan.End);
    }

    void Make(BlurRowsJob& job) {
        // For a radius of 1 << 30, the 2 * radius + 1 taps no longer fit in 32 bits.
        job.BlurRadius = Wrongly(8) ? Pick({INT32_MIN, 1 << 30, INT32_MAX}) : Between(-1, OneIn(4) ? 40 : 5);
        job.Width = Size(1, 30);
        job.Height = Size(1, 4);
        FILL(Source, int64_t{job.Width} * job.Height);
        Indices(job.Source.Length + Pick({0LL, 0LL, 45LL}));
        FILL(Destination, plan.End);
    }

    // The grids

    void Make(Cloud::VelCloudTileBuilder::DistanceJob& job) {
        job.Width = Size(1, 40);
        job.Height = Size(1, 40);
        if (Oddly(4)) std::tie(job.Width, job.Height) = Pick<std::pair<int, int>>({{0, 0}, {400, 2}, {2, 400}});
        job.Threshold = Pick<uint8_t>({0, 2, 100, 253, 254, 255});
        FILL(Source, int64_t{job.Width} * job.Height);
        // Follows the length that Source really got, not Width * Height.
        FILL(Destination, 3LL * job.Source.Length);
    }

    void Make(RowFadeJob& job) {
        job.Width = Size(1, 20);
        job.FadeStart = Size(0, 12);
        FILL(Pixels, int64_t{job.Width} * Size(0, 4));
    }

    void Make(HeightmapMeshJob& job) {
        job.Resolution = {Size(1, OneIn(4) ? 140 : 20), Size(1, 5)};
        job.Scale = Value<float3>(0.1, 3);
        const int64_t points = int64_t{job.Resolution.x} * job.Resolution.y;
        // A grid of 20 by 5 points has 19 * 4 = 76 quads and 456 indices. The clamp keeps 6 *
        // quads from overflowing 64 bits when hostile sizes are huge.
        const int64_t quads = std::clamp((job.Resolution.x - 1LL) * (job.Resolution.y - 1LL), -1LL, 1LL << 32);
        FILL(Heights, points);
        FILL(QuadMask, quads);
        FILL(Vertices, points);
        FILL(Uvs, points);
        FILL(Normals, points);
        FILL(Indices, 6 * quads);
        Indices(points);
    }
};

}  // namespace

template <class Job>
RandomJob<Job>::RandomJob(Dice dice) {
    // Jobs without fields have nothing to fill in, and no Make accepts them.
    if constexpr (!std::is_empty_v<Job>) Maker{dice, Memory, Plan}.Make(Data);
}

// The constructor's body is visible only here, so each kernel's version has to be instantiated for
// other sources to link.
#define INSTANTIATE(id, Job, ...) template struct RandomJob<Job>;
VELTRANE_KERNELS(INSTANTIATE)

}  // namespace Veltrane
