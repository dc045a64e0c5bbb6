// The triangle trees, the ocean's roots and the growth of lists.

#include <map>

#include "tests/plain/plain.h"
#include "tests/support/fixture.h"
#include "tests/support/scenes.h"

namespace Veltrane {
namespace {

using Land = Tree<VelLandscape::UpdateTrianglesJob>;
using Ocean = Tree<VelOcean::UpdateTrianglesJob>;

// Walks the three directed edges of every unsplit record. Two leaves with the same winding run
// along a shared edge in opposite directions, so their counts cancel.
template <class Record>
bool LeavesFormAClosedSurface(NativeList<Record> tree) {
    std::map<Numbers, int32_t> edges;  // Each edge counts up in one direction and down in the other.
    for (const Record& t : tree) {
        if (t.Split) continue;
        const double3 corners[] = {PositionOf(t.CornerA), PositionOf(t.CornerB), PositionOf(t.CornerC)};
        for (int32_t i = 0; i < 3; ++i) {
            const Numbers forth = NumbersOf(std::array{corners[i], corners[(i + 1) % 3]});
            const Numbers back = NumbersOf(std::array{corners[(i + 1) % 3], corners[i]});
            // The smaller of the two spellings is the key, so both directions meet in one entry.
            // Where one leaf has a whole edge and its neighbours have two halves, three different
            // keys keep a count other than zero, which reveals the crack.
            edges[std::min(forth, back)] += forth < back ? 1 : -1;
        }
    }
    // An empty tree passes, so callers that need records must check for them separately.
    return std::ranges::all_of(edges, [](const auto& edge) { return edge.second == 0; });
}

class Trees : public KernelTest {
protected:
    /// An observer comes down and leaves again, on a budget that is too small to keep up.
    template <class Scene>
    static void Fly() {
        const auto roots = Octahedron<typename Scene::Record>(1000);
        // The `{{}}` gives each scene one observer slot, which the loop overwrites. Both scenes
        // live through all updates, because the diff lists are relative to the tree of the update
        // before.
        Scene tree(roots, {{}}, 1000), twin(roots, {{}}, 1000);
        std::map<Numbers, Flag> mirror;  // What a host knows that reads only the three lists.
        const auto key = [](const auto& t) {
            return NumbersOf(std::array{t.Hash.CornerLow, t.Hash.CornerMid, t.Hash.CornerHigh});
        };
        for (int32_t update = 0; update < 30; ++update) {
            // The distance falls from 1001 + 18^3 = 6833 at update 0 to 1001 at update 18, one
            // unit above the sphere, and is back at 1001 + 11^3 = 2332 at update 29.
            const double r = 1001 + std::pow(std::abs(update - 18), 3), angle = update * 0.02;
            for (Scene* scene : {&tree, &twin}) {
                // As 0.6^2 + 0.8^2 = 1, the direction has length 1 and the observer is at distance
                // r whatever the angle.
                scene->Observers[0] = {r * 0.6 * std::cos(angle), r * 0.8 * std::cos(angle), r * std::sin(angle)};
                scene->Job.SplitThreshold = 0.2f;
                scene->Job.MaxSplits = 40;
            }
            Run(tree.Job);
            Plain::Execute(twin.Job);
            EXPECT_BITS(tree.Triangles, twin.Triangles) << "update " << update;
            ASSERT_TRUE(LeavesFormAClosedSurface(tree.Triangles)) << "update " << update;

            // Removals come first, so that a key found in both lists could be erased and then
            // entered again. Each erased key must have been known, and each added key must be new.
            for (const auto& t : tree.Removed) ASSERT_EQ(mirror.erase(key(t)), 1u);
            for (const auto& t : tree.Added) ASSERT_TRUE(mirror.emplace(key(t), t.Split).second);
            // `exchange` stores the new flag and returns the old one, so a record listed without a
            // real change fails. `at` throws for a key that the mirror lacks.
            for (const auto& t : tree.Changed) ASSERT_NE(std::exchange(mirror.at(key(t)), t.Split), t.Split);
            // The loop below looks up only records of the tree, so the equal sizes are what
            // exposes a stale key left in the mirror.
            ASSERT_EQ(std::ssize(mirror), tree.Triangles.Length());
            for (const auto& t : tree.Triangles) ASSERT_EQ(mirror.at(key(t)), t.Split);
        }
    }
};
KERNEL_SUITE(Trees);

TEST_P(Trees, KeysSortTheCornersAndKeepTiesInOrder) {
    // Corners are ordered by x, then y, then z. In the second row all x are 1, so y puts 5 last
    // and z puts 3 before 9. The third row holds equal corners that differ only in the sign of a
    // zero, which shows whether ties were swapped. NAN has no natural order, so the last row pins
    // one exact result.
    const std::pair<std::array<double3, 3>, std::array<double3, 3>> cases[] = {
        {{{{0, 2, 0}, {-2, 0, 0}, {0, 0, -2}}}, {{{-2, 0, 0}, {0, 0, -2}, {0, 2, 0}}}},
        {{{{1, 5, 0}, {1, 2, 9}, {1, 2, 3}}}, {{{1, 2, 3}, {1, 2, 9}, {1, 5, 0}}}},
        {{{{0, 0, 0}, {-0.0, 0, 0}, {0, 0, -0.0}}}, {{{0, 0, 0}, {-0.0, 0, 0}, {0, 0, -0.0}}}},
        {{{{0, NAN, 0}, {NAN, 0, 0}, {0, 0, NAN}}}, {{{0, 0, NAN}, {NAN, 0, 0}, {0, NAN, 0}}}},
    };
    for (const auto& [corners, sorted] : cases) {
        const TriangleHash key = MakeTriangleHash(corners[0], corners[1], corners[2]);
        EXPECT_BITS((std::array{key.CornerLow, key.CornerMid, key.CornerHigh}), sorted);
    }
}

TEST_P(Trees, ACrackIsClosedAtALegWhenTheBudgetIsSpent) {
    const auto record = [](double3 a, double3 b, double3 c, int32_t depth, Flag split, Flag legSplit) {
        return Land::Record{a, b, c, depth, split, legSplit, {}, MakeTriangleHash(a, b, c)};
    };
    const double3 up{0, 1, 0}, down{0, -1, 0}, left{-1, 0, 0}, right{1, 0, 0}, centre{};
    // The roots share the edge from left to right. It lies opposite the first root's CornerA, but
    // in the second it is the leg from CornerA to CornerB. Splitting the first root puts a vertex
    // at the centre of that leg.
    Land land({record(up, left, right, 0, 0, 0), record(right, left, down, 0, 0, 0)}, {up});
    land.Job.SplitThreshold = land.Job.ShapeMode = 0;
    // The single paid split goes to the first root. The second must still be split, beyond the
    // budget, or the new vertex would leave a crack.
    land.Job.MaxDepth = land.Job.MaxSplits = 1;
    Run(land.Job);
    // The last two records are halves made at a leg, and only they carry the final flag. Their
    // shared corner is the middle of that leg, not of the edge opposite CornerA.
    EXPECT_BITS(land.Triangles, std::array{record(up, left, right, 0, 1, 0), record(right, left, down, 0, 1, 0),
                                           record(centre, up, left, 1, 0, 0), record(centre, right, up, 1, 0, 0),
                                           record(centre, down, right, 1, 0, 1), record(centre, left, down, 1, 0, 1)});
    EXPECT_BITS(land.Added, land.Triangles);
}

TEST_P(Trees, TheSplitTestIsStrictAndTheOceansThresholdIsAFloat) {
    // The farthest corner is 5 from the centroid at the origin, so an observer at height h gives the ratio 25 / h^2.
    const auto splits = [&]<class Scene>(std::type_identity<Scene>, double height, double threshold) {
        auto root = Root<typename Scene::Record>({-1, 3, 0}, {-2, 1, 0}, {3, -4, 0});
        // The ocean splits depths 0 to 2 without an observer, so a root of depth 3 is the first
        // whose split depends on the ratio. A MaxDepth of 4 then allows one level: the root and
        // two halves, 3 records.
        root.Depth = 3;
        Scene tree({root}, {{0, 0, height}});
        tree.Job.ShapeMode = 0;
        tree.Job.MaxDepth = 4;
        tree.Job.SplitThreshold = threshold;
        Run(tree.Job);
        return tree.Triangles.Length() == 3;
    };
    const std::type_identity<Land> land;
    // Height 10 gives 25 / 100 = 0.25, equal to the threshold, which is not enough. The next lower
    // threshold splits.
    EXPECT_FALSE(splits(land, 10, 0.25));
    EXPECT_TRUE(splits(land, 10, std::nextafter(0.25, 0)));
    // A plain `ratio > threshold` would be false for NAN, so this pins that an unordered
    // comparison splits.
    EXPECT_TRUE(splits(land, 5, NAN));
    // The ratio is about 0.69999999, below 0.7 as a double. As a float 0.7 becomes about
    // 0.699999988, which is less than the ratio, so the ocean splits where the land does not.
    EXPECT_FALSE(splits(land, std::sqrt(25 / 0.69999999), 0.7));
    EXPECT_TRUE(splits(std::type_identity<Ocean>{}, std::sqrt(25 / 0.69999999), 0.7));
}

TEST_P(Trees, TheSplitRatioHasTheBitsOfTheTwin) {
    Dice dice(Style::Tame, 1);
    const auto point = [&](double x) {
        return double3{x + dice.Uniform(0, 1), dice.Uniform(0, 1), dice.Uniform(0, 1)};
    };
    for (int32_t i = 0; i < 12; ++i) {
        Land land({Root<Land::Record>(point(1), point(1), point(1))}, {point(-3)}, 2.3);
        land.Job.ShapeMode = i % 2;
        land.Job.MaxDepth = 1;
        const auto splits = [&](uint64_t thresholdBits, auto run) {
            land.Job.SplitThreshold = std::bit_cast<double>(thresholdBits);
            run(land.Job);
            return land.Triangles.Length() == 3;
        };
        uint64_t highest = 0;  // The highest threshold at which the library splits, found bit by bit.
        // Positive doubles sort like their bit patterns, so a search from the top bit down works.
        // Bit 62 alone is 2.0; once that is refused, no candidate can reach infinity or NAN. The
        // sign bit stays clear.
        for (uint64_t bit = uint64_t{1} << 62; bit != 0; bit >>= 1) {
            if (splits(highest | bit, [](const auto& job) { Run(job, {.Workers = 0}); })) highest |= bit;
        }
        const auto twin = [](const auto& job) { Plain::Execute(job); };
        // The test is strict, so splitting at `highest` but not at the next double means that the
        // twin's ratio is exactly that next double, as it is for the library.
        EXPECT_TRUE(splits(highest, twin) && !splits(highest + 1, twin)) << i;
    }
}

TEST_P(Trees, TheOceansFirstLevelsNeedNoObserver) {
    struct Case {
        int32_t RootDepth, MaxDepth, MaxSplits, Records;
    };
    // Three free levels take 8 + 16 + 32 = 56 splits, and each split adds two records: 8 + 2 * 56
    // = 120. Splits that close cracks go beyond the budget, so 55 also reaches 120 and a budget of
    // 2 gives 8 + 2 * 4 = 16.
    for (const Case c : {Case{0, 9, 56, 120},
                         {0, 9, 55, 120},
                         {0, 2, 56, 56},
                         {0, 1, 56, 24},
                         {0, 0, 56, 8},
                         {0, 9, 0, 8},
                         {0, 9, 2, 16},
                         {-4, -2, 24, 56}}) {
        Ocean ocean({}, {});
        Run(VelOcean::RootTrianglesJob{2, ocean.Roots});
        for (auto& root : ocean.Roots) root.Depth = c.RootDepth;
        ocean.Job.MaxDepth = c.MaxDepth;
        ocean.Job.MaxSplits = c.MaxSplits;
        Run(ocean.Job);
        EXPECT_EQ(ocean.Triangles.Length(), c.Records) << c.MaxDepth << ", " << c.MaxSplits;
    }
}

TEST_P(Trees, AHostCanFollowAFlightThroughTheDiffLists) {
    Fly<Land>();
    Fly<Ocean>();
}

TEST_P(Trees, DegenerateRootsStayLeaves) {
    // The corners coincide or are not finite, so even the levels that need no observer must leave
    // the eight roots whole.
    for (const float radius : {0.0f, NAN, INFINITY}) {
        Ocean ocean({}, {{}});
        Run(VelOcean::RootTrianglesJob{radius, ocean.Roots});
        Run(ocean.Job);
        EXPECT_EQ(ocean.Triangles.Length(), 8) << radius;
    }
    // The proper triangle's pivot, the origin, lies in the middle of an edge of each of the others.
    const double3 left{-1, 0, 0}, right{1, 0, 0};
    for (const double3 third : {left, double3{}, {3, 0, 0}, {0, NAN, 0}, {0, INFINITY, 0}}) {
        Land land({Root<Land::Record>({0, 1, 0}, left, right), Root<Land::Record>(third, right, left)}, {{}});
        land.Job.MaxDepth = 1;
        Run(land.Job);
        // Two roots and the two halves of the proper one. The other root must refuse the split
        // although the new vertex lies on its edge.
        EXPECT_EQ(land.Triangles.Length(), 4) << third.x << ", " << third.y;
        EXPECT_EQ(land.Triangles[1].Split, 0);
    }
}

TEST_P(Trees, RefinementEndsAtTheLastBitsOfTheCoordinates) {
    // At the pole, x and z keep their precision long after y has lost it.
    for (const double3 observer : {double3{333.3, 333.4, 333.4}, {0, 1000.1, 0}}) {
        // The first observer's coordinates add up to 1000.1, so it lies on a flat face; the second
        // is at a corner. Triangles around it keep asking for splits until the coordinates run out
        // of bits.
        Land land(Octahedron<Land::Record>(1000.1), {observer});
        land.Job.ShapeMode = 0;
        land.Job.SplitThreshold = 0.05;
        land.Job.MaxDepth = 200;
        land.Job.MaxSplits = 100000;
        Run(land.Job);
        const int32_t records = land.Triangles.Length();
        const int32_t deepest = std::ranges::max(land.Triangles, {}, &Land::Record::Depth).Depth;
        EXPECT_LT(records, land.Job.MaxSplits);
        // Lengths halve every second level, so the 52 fraction bits of a double last for about 104
        // levels. Staying under 130 shows that MaxDepth was not what stopped it.
        EXPECT_TRUE(deepest > 100 && deepest < 130) << deepest;

        land.Job.MaxSplits = 0;  // Only free splits.
        const int64_t scratch = Run(land.Job).Bytes;
        // Splits kept from the previous update cost no budget, so the tree stays as large as it
        // was.
        EXPECT_EQ(land.Triangles.Length(), records);
        EXPECT_LE(scratch, 2 * records * int64_t{sizeof(Land::Record)});
    }
}

TEST_P(Trees, ListsGrowByPowersOfTwoAndNeverShrink) {
    struct Case {
        int32_t Capacity, Allocations, FinalCapacity;
    };
    // Eight roots are appended. From 0 the capacity goes 1, 2, 4, 8 in four allocations, from 3 it
    // goes 4, 8 in two, and 11 is left alone.
    for (const Case c : {Case{0, 4, 8}, {3, 2, 8}, {8, 0, 8}, {11, 0, 11}}) {
        HostList<VelOcean::Triangle> roots(Allocator::TempJob);
        SetCapacity(roots, c.Capacity);
        Memory::FailAfter(c.Allocations);
        Run(VelOcean::RootTrianglesJob{1, roots});
        // The run may use exactly the allowed number of allocations. If it used fewer, this extra
        // one would succeed.
        EXPECT_EQ(Memory::MallocTracked(1, 1, 2, 0), nullptr) << "Too few allocations from capacity " << c.Capacity;
        EXPECT_EQ(roots.Header->Capacity, c.FinalCapacity);
    }
}

TEST_P(Trees, AListThatCannotGrowKeepsItsBlockAndItsRecords) {
    for (const int32_t allocator : {0, 1, 4, 6}) {
        HostList<VelOcean::Triangle> roots{Allocator(allocator)};
        SetCapacity(roots, 3);
        const void* block = roots.begin();
        // Only allocator 4 is accepted, so its failure must be forced. The other values have to be
        // rejected for themselves, with no allocation failure set up.
        Memory::FailAfter(allocator == 4 ? 0 : -1);
        const Outcome outcome = Try(VelOcean::RootTrianglesJob{1, roots});
        EXPECT_EQ(outcome.ExceptionType, allocator == 4 ? "System.OutOfMemoryException" : "System.ArgumentException");
        EXPECT_NE(outcome.Message.find("allocator"), std::string::npos) << outcome.Message;
        EXPECT_EQ(roots.begin(), block);
        EXPECT_EQ(roots.Header->Capacity, 3);
        // The fourth root is the first that needs a larger block, so the three before it must
        // survive the exception.
        ASSERT_EQ(roots.Length(), 3);
        EXPECT_BITS(roots[2].CornerC, double4{0, 0, 1, 1});
    }
}

}  // namespace
}  // namespace Veltrane
