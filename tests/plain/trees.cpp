/*
 * Rebuilds a triangle tree by bisection around the observers and reports how it differs from the
 * one before. Update copies the old list, restarts it from the roots, lets CheckTriangles split
 * near the observers and FixTriangles split the neighbours of halved edges, then compares both
 * generations in CalculateDiff. Triangles are matched by their corner positions alone, and the
 * pivots set carries the split points from the first pass to the second.
 */
#include <array>
#include <unordered_map>
#include <unordered_set>

#include "engine/containers.h"
#include "tests/plain/arithmetic.h"

namespace Veltrane::Plain {
namespace {

/// Hash and equality of both kinds of key.
struct Keys {
    static size_t Mix(size_t hash, double3 p) {
        for (const double component : {p.x, p.y, p.z}) {
            // Adding 0.0 turns -0.0 into 0.0: the two compare equal, so they have to hash alike.
            hash = std::rotl((hash ^ std::bit_cast<uint64_t>(component + 0.0)) * 0x9E3779B97F4A7C15, 29);
        }
        return hash;
    }
    size_t operator()(double3 p) const { return Mix(0, p); }
    size_t operator()(const TriangleHash& k) const { return Mix(Mix(Mix(0, k.CornerLow), k.CornerMid), k.CornerHigh); }
    bool operator()(double3 a, double3 b) const { return a.x == b.x && a.y == b.y && a.z == b.z; }
    bool operator()(const TriangleHash& a, const TriangleHash& b) const {
        return (*this)(a.CornerLow, b.CornerLow) && (*this)(a.CornerMid, b.CornerMid) &&
               (*this)(a.CornerHigh, b.CornerHigh);
    }
};

template <class Key>
using Set = std::unordered_set<Key, Keys, Keys>;

// Sorts the corners by x, then y, then z, so that the same three give one key in whatever order
// they come. (1, 0, 0), (0, 1, 0), (0, 0, 1) becomes (0, 0, 1), (0, 1, 0), (1, 0, 0).
TriangleHash KeyOf(double3 c0, double3 c1, double3 c2) {
    const auto inOrder = [](double3 u, double3 v) {
        if (u.x != v.x) return u.x < v.x;
        if (u.y != v.y) return u.y < v.y;
        return u.z <= v.z;
    };
    if (!inOrder(c0, c1)) std::swap(c0, c1);
    if (!inOrder(c0, c2)) std::swap(c0, c2);
    if (!inOrder(c1, c2)) std::swap(c1, c2);
    return {c0, c1, c2};
}

// A NaN loses to the other argument in both Max and Min, so Middle of NaN and 4 is 4.
double Max(double x, double y) { return std::isnan(y) || x > y ? x : y; }
double Min(double x, double y) { return std::isnan(y) || x < y ? x : y; }
double Middle(double x, double y) { return (Max(x, y) + Min(x, y)) * 0.5; }
double3 Middle(double3 a, double3 b) { return {Middle(a.x, b.x), Middle(a.y, b.y), Middle(a.z, b.z)}; }
double4 Middle(double4 a, double4 b) {
    return {Middle(a.x, b.x), Middle(a.y, b.y), Middle(a.z, b.z), Middle(a.w, b.w)};
}

VelLandscape::Triangle Leaf(double3 a, double3 b, double3 c, int64_t depth, Flag legSplit) {
    return {a, b, c, int32_t(depth), 0, legSplit, {}, KeyOf(a, b, c)};
}

VelOcean::Triangle Leaf(double4 a, double4 b, double4 c, int64_t depth, Flag) {
    return {a, b, c, 0, {}, int32_t(depth), KeyOf(Xyz(a), Xyz(b), Xyz(c))};
}

template <class Job, class Triangle>
bool IsCandidate(const Job& job, const Triangle& t) {
    // Ocean triangles of depth 0 to 2 qualify at whatever distance, which takes up to 8 + 16 + 32
    // = 56 splits from eight roots.
    if (std::is_same_v<Triangle, VelOcean::Triangle> && t.Depth < 3) return true;
    double3 corners[] = {Xyz(t.CornerA), Xyz(t.CornerB), Xyz(t.CornerC)};
    if (job.ShapeMode == 1) {
        for (double3& corner : corners) corner = Normalize(corner) * job.Radius;
    }
    const double3 centroid = ((corners[0] + corners[1]) + corners[2]) / 3;
    const auto squared = [](double3 d) { return Dot(d, d); };
    const double r2 =
        Max(squared(corners[0] - centroid), Max(squared(corners[1] - centroid), squared(corners[2] - centroid)));
    return std::any_of(job.Observers.begin(), job.Observers.end(), [&](double3 observer) {
        const double d2 = squared(centroid - observer);
        // The negation lets an observer within the radius count, even one at the centroid, where
        // d2 is 0, or one at NaN. Beyond it squares are compared: radius 2 at distance 10 puts 4 /
        // 100 = 0.04 against SplitThreshold.
        return !(d2 > r2) || r2 / d2 > double(job.SplitThreshold);
    });
}

template <class Job>
void CheckTriangles(const Job& job, const Set<TriangleHash>& oldHashes, Set<double3>& pivots) {
    int32_t splitCount = 0;
    // Length is read again on each pass, so the children appended below are examined in their
    // turn.
    for (int32_t i = 0; i < job.Triangles.Length(); ++i) {
        auto& t = job.Triangles[i];
        if (t.Depth >= job.MaxDepth || !IsCandidate(job, t)) continue;
        const auto m = Middle(t.CornerB, t.CornerC);
        const auto first = Leaf(m, t.CornerA, t.CornerB, t.Depth + 1LL, 0);
        const auto second = Leaf(m, t.CornerC, t.CornerA, t.Depth + 1LL, 0);
        // Only a split whose children were not both in the old tree uses up MaxSplits. The loop
        // goes on past the limit, because later triangles that were split before may still be
        // split again at no cost.
        if (!oldHashes.contains(first.Hash) || !oldHashes.contains(second.Hash)) {
            if (splitCount >= job.MaxSplits) continue;
            ++splitCount;
        }
        // Split and the pivot are written before the first Add, so nothing rests on t staying
        // valid while the list grows.
        t.Split = 1;
        pivots.insert(Xyz(m));
        Add(job.Triangles, first);
        Add(job.Triangles, second);
    }
}

template <class Triangle>
void FixTriangles(NativeList<Triangle> triangles, const Set<double3>& pivots) {
    for (int32_t i = 0; i < triangles.Length(); ++i) {
        if (triangles[i].Split) continue;
        const std::array corners{triangles[i].CornerA, triangles[i].CornerB, triangles[i].CornerC};
        for (int32_t edge = 0; edge < 3; ++edge) {
            // Edge 1 lies opposite CornerA and splits just as in CheckTriangles. The other two are
            // the legs, and splitting one sets the flag given to Leaf.
            const auto &x = corners[edge], &y = corners[(edge + 1) % 3], &z = corners[(edge + 2) % 3];
            const auto p = Middle(x, y);
            if (!pivots.contains(Xyz(p))) continue;
            triangles[i].Split = 1;
            Add(triangles, Leaf(p, z, x, triangles[i].Depth + 1LL, edge != 1));
            Add(triangles, Leaf(p, y, z, triangles[i].Depth + 1LL, edge != 1));
            // One edge at a time is enough: each of the other two passes whole to one child, which
            // the loop reaches later.
            break;
        }
    }
}

template <class Job, class Triangle>
void CalculateDiff(const Job& job, const std::vector<Triangle>& oldTriangles) {
    std::unordered_map<TriangleHash, Triangle, Keys, Keys> oldMap(oldTriangles.size()), newMap(job.Triangles.Length());
    // On equal hashes the first triangle stays. The loops below walk the lists and not the maps,
    // which keeps the results in list order.
    for (const Triangle& t : oldTriangles) oldMap.try_emplace(t.Hash, t);
    for (const Triangle& t : job.Triangles) newMap.try_emplace(t.Hash, t);
    for (const Triangle& t : oldTriangles) {
        if (!newMap.contains(t.Hash)) Add(job.RemovedTriangles, t);
    }
    for (const Triangle& t : job.Triangles) {
        const auto old = oldMap.find(t.Hash);
        if (old == oldMap.end()) {
            Add(job.AddedTriangles, t);
        } else if (old->second.Split != t.Split) {
            Add(job.ChangedTriangles, t);
        }
    }
}

template <class Job>
void Update(const Job& job) {
    const std::vector oldTriangles(job.Triangles.begin(), job.Triangles.end());
    Set<double3> pivots(65536);
    Set<TriangleHash> oldHashes(oldTriangles.size());
    for (const auto& t : oldTriangles) oldHashes.insert(t.Hash);

    job.Triangles.Header->Length = 0;
    Add(job.Triangles, std::span(job.RootTriangles.begin(), job.RootTriangles.end()));
    CheckTriangles(job, oldHashes, pivots);
    FixTriangles(job.Triangles, pivots);
    for (const auto list : {job.AddedTriangles, job.RemovedTriangles, job.ChangedTriangles}) list.Header->Length = 0;
    CalculateDiff(job, oldTriangles);
}

}  // namespace

void Execute(const VelLandscape::UpdateTrianglesJob& job) { Update(job); }
void Execute(const VelOcean::UpdateTrianglesJob& job) { Update(job); }

void Execute(const VelOcean::RootTrianglesJob& job) {
    const double r = job.Radius, n = -r;
    // An octahedron with its corners at distance Radius. A pole comes first in each face, so the
    // edge opposite, on the equator, is the one CheckTriangles halves first.
    const double4 faces[8][3] = {
        {{0, r, 0, 1}, {n, 0, 0, 1}, {0, 0, n, 1}}, {{0, r, 0, 1}, {0, 0, n, 1}, {r, 0, 0, 1}},
        {{0, r, 0, 1}, {r, 0, 0, 1}, {0, 0, r, 1}}, {{0, r, 0, 1}, {0, 0, r, 1}, {n, 0, 0, 1}},
        {{0, n, 0, 1}, {0, 0, n, 1}, {n, 0, 0, 1}}, {{0, n, 0, 1}, {r, 0, 0, 1}, {0, 0, n, 1}},
        {{0, n, 0, 1}, {0, 0, r, 1}, {r, 0, 0, 1}}, {{0, n, 0, 1}, {n, 0, 0, 1}, {0, 0, r, 1}},
    };
    job.RootTriangles.Header->Length = 0;
    for (const auto& [a, b, c] : faces) Add(job.RootTriangles, Leaf(a, b, c, 0, 0));
}

}  // namespace Veltrane::Plain
