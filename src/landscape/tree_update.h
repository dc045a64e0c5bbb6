// One update of a triangle tree, the landscape's or the ocean's. The list of triangles is its own work queue: a pass
// walks it from the front while it appends children at the back, so coarse triangles come first.
#pragma once

#include "landscape/observers.h"
#include "landscape/previous_tree.h"
#include "platform/checks.h"

namespace Veltrane::VELTRANE_BUILD {

template <class Triangle, class Threshold>
class TreeUpdate {
public:
    using Job = UpdateTreeJob<Triangle, Threshold>;

    /// Triangles of a depth below `forcedDepth` are split wherever the observers are.
    static void Run(const Job& job, int32_t forcedDepth) {
        const Checks check(job);
        check.List("RootTriangles", job.RootTriangles);
        check.List("Observers", job.Observers);
        check.List("Triangles", job.Triangles);
        check.List("AddedTriangles", job.AddedTriangles);
        check.List("RemovedTriangles", job.RemovedTriangles);
        check.List("ChangedTriangles", job.ChangedTriangles);

        TreeUpdate update(job);
        update.CopyRoots();
        update.CheckTriangles(forcedDepth);
        update.FixTriangles();
        update.CalculateDiff();
    }

private:
    using Corner = decltype(Triangle::CornerA);
    static constexpr int32_t Absent = IndexTable::Absent;

    /// Two children that are not in the tree yet, and their places in the previous tree.
    struct Children {
        Triangle First, Second;
        int32_t FirstMatch, SecondMatch;
    };

    explicit TreeUpdate(const Job& job) : job(job), tree(job.Triangles), previous(tree) {}

    void CopyRoots() {
        CopyList(tree, job.RootTriangles);
        Reserve(matches, previous.Length());
        for (const Triangle& root : tree) Append(matches, previous.Find(root.Hash));
    }

    /// Halves the triangles near the observers at their base edge, as far as the budget goes.
    void CheckTriangles(int32_t forcedDepth) {
        for (int32_t first = 0; first < tree.Length();) {
            const int32_t count = std::min(BlockSize, tree.Length() - first);
            Block<bool> near;
            FindNearObservers(job, &tree[first], count, near);
            for (int32_t i = first; i < first + count; ++i) {
                const int32_t depth = tree[i].Depth;
                if (depth < job.MaxDepth && (depth < forcedDepth || near[i - first])) SplitWithinBudget(i);
            }
            first += count;
        }
    }

    /// Closes the cracks: halves every leaf that has a pivot in the middle of an edge.
    void FixTriangles() {
        const IndexTable pivots = CollectPivots();
        const auto hasPivot = [&](const Corner& from, const Corner& to) {
            const double3 middle = Midpoint(Xyz(from), Xyz(to));
            return pivots.Find(HashOf(middle), HasApex(middle)) != Absent;
        };
        for (int32_t i = 0; i < tree.Length(); ++i) {
            const Triangle& t = tree[i];
            if (t.Split) continue;

            if (hasPivot(t.CornerA, t.CornerB)) {
                TrySplit(i, Halve(t, t.CornerA, t.CornerB, t.CornerC, true));
            } else if (hasPivot(t.CornerB, t.CornerC)) {
                TrySplit(i, Halve(t, t.CornerB, t.CornerC, t.CornerA, false));
            } else if (hasPivot(t.CornerC, t.CornerA)) {
                TrySplit(i, Halve(t, t.CornerC, t.CornerA, t.CornerB, true));
            }
        }
    }

    /// Tells the host which triangles went, came, or changed between leaf and parent.
    void CalculateDiff() const {
        Clear(job.AddedTriangles);
        Clear(job.RemovedTriangles);
        Clear(job.ChangedTriangles);

        bool* kept = Scratch<bool>(previous.Length());
        std::fill_n(kept, previous.Length(), false);
        for (const int32_t match : matches) {
            if (match != Absent) kept[match] = true;
        }
        for (int32_t i = 0; i < previous.Length(); ++i) {
            if (!kept[previous.FirstWithKeyOf(i)]) Append(job.RemovedTriangles, previous[i]);
        }

        for (int32_t i = 0; i < tree.Length(); ++i) {
            if (matches[i] == Absent) {
                Append(job.AddedTriangles, tree[i]);
            } else if (tree[i].Split != previous[matches[i]].Split) {
                Append(job.ChangedTriangles, tree[i]);
            }
        }
    }

    void SplitWithinBudget(int32_t index) {
        const Triangle& t = tree[index];
        const Children children = Halve(t, t.CornerB, t.CornerC, t.CornerA, false);
        const bool free = children.FirstMatch != Absent && children.SecondMatch != Absent;
        if (!free && splitCount >= job.MaxSplits) return;
        if (TrySplit(index, children) && !free) ++splitCount;
    }

    /// The points at which edges have been split so far, each as a child that has it for its apex.
    IndexTable CollectPivots() const {
        const int32_t roots = job.RootTriangles.Length();
        IndexTable pivots((tree.Length() - roots) / 2);
        for (int32_t i = tree.Length() - 2; i >= roots; i -= 2) {
            const double3 pivot = Xyz(tree[i].CornerA);
            pivots.TryAdd(HashOf(pivot), i, HasApex(pivot));
        }
        return pivots;
    }

    auto HasApex(const double3& point) const {
        return [this, &point](int32_t index) { return Equal(Xyz(tree[index].CornerA), point); };
    }

    /// The children that meet in the middle of the edge `from`, `to`.
    Children Halve(const Triangle& parent, const Corner& from, const Corner& to, const Corner& opposite, bool atLeg) {
        const Corner middle = Midpoint(from, to);
        const auto child = [&](const Corner& b, const Corner& c) {
            auto triangle = MakeTriangle<Triangle>(middle, b, c);
            triangle.Depth = static_cast<int32_t>(static_cast<uint32_t>(parent.Depth) + 1);  // Wraps at the top.
            if constexpr (requires { triangle.LegSplit; }) triangle.LegSplit = atLeg;
            return triangle;
        };
        Children children{child(opposite, from), child(to, opposite), Absent, Absent};
        children.FirstMatch = previous.Find(children.First.Hash);
        children.SecondMatch = previous.Find(children.Second.Hash);
        return children;
    }

    /// Leaves the triangle as it is if its children are no smaller. May move the tree's records.
    bool TrySplit(int32_t index, const Children& children) {
        if (!Shrinks(tree[index], children.First, children.Second)) return false;
        tree[index].Split = 1;
        Append(tree, children.First);
        Append(tree, children.Second);
        Append(matches, children.FirstMatch);
        Append(matches, children.SecondMatch);
        return true;
    }

    const Job job;
    const NativeList<Triangle> tree;
    PreviousTree<Triangle> previous;
    int32_t splitCount = 0;  ///< The splits that were not free.
    /// For each record of the tree, what the previous tree answers for its key.
    UnsafeList<int32_t> matchesHeader{nullptr, 0, 0, {Allocator::Temp, 0}};
    const NativeList<int32_t> matches{&matchesHeader};
};

}  // namespace Veltrane::VELTRANE_BUILD
