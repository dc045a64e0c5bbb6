// Job data that breaks a size guarantee ends the job, with a message that says why and with nothing written.

#include "tests/support/fixture.h"

namespace Veltrane {
namespace {

using namespace VelLandscape;
using Cloud::VelCloudTileBuilder::DistanceJob;

// ExpectRefused does the checking, the macros turn a field and a change into a call of it, and the
// two Expect templates below them bundle the calls that several jobs have in common.
class Refusals : public KernelTest {
protected:
    /// Spoils a sound job, and expects a message that goes on with `field` after the job's name.
    template <class Job, class Spoil>
    static void ExpectRefused(const std::string& field, Spoil spoil) {
        RandomJob<Job> job({Style::Tame, 1});
        // Built from the same style and seed, so both memories start out equal and a difference at
        // the end means that the refused job wrote something.
        const RandomJob<Job> untouched({Style::Tame, 1});
        job.Plan.Batch = INT32_MAX;
        spoil(job.Data, job.Plan);
        const Outcome outcome = Try(job.Data, job.Plan);
        const std::string start = Kernel<Job>::Name + ("." + field);
        EXPECT_EQ(outcome.ExceptionType, "System.ArgumentException") << start;
        // Only the start is compared, such as VelLandscape::DisplaceJob.Heights, and a shorter
        // message fails without an exception.
        EXPECT_EQ(outcome.Message.substr(0, start.size()), start);
        EXPECT_EQ(Difference(job.Memory, untouched.Memory), "") << start;
    }

// The variadic part lets a change contain commas, as in job.HeightSize = {65536, 65536}. The
// lambda captures nothing, so a change reaches only job, plan and objects with static storage.
#define REFUSED(Job, field, ...) \
    ExpectRefused<Job>(field, []([[maybe_unused]] Job& job, [[maybe_unused]] Schedule& plan) { __VA_ARGS__; })
// One element less has to be enough for a refusal, so the sound job's array must have exactly the
// length needed.
#define TOO_SHORT(Job, Field) REFUSED(Job, #Field, --job.Field.Length)
#define NEGATIVE(Job, Field) REFUSED(Job, #Field ".Length is -1", job.Field.Length = -1)

    // Points and Directions only turn negative here, because one of them sets the loop count and
    // cannot be too short for itself. The callers shorten the other one where it is an input.
    template <class Job>
    static void ExpectSetUpToCheckItsOutputs() {
        NEGATIVE(Job, Points);
        NEGATIVE(Job, Directions);
        TOO_SHORT(Job, Coords);
        TOO_SHORT(Job, MaskCoords);
        TOO_SHORT(Job, MaskOffsets);
    }

    template <class Job>
    static void ExpectTheMaskToBeChecked() {
        REFUSED(Job, "MaskSize.x", job.MaskSize.x = 0);
        // With both arrays empty the 8-bit one is named, as it is the fallback. A 16-bit length of
        // 3 is above 1 and so in use, but holds too few texels.
        REFUSED(Job, "MaskData8", job.MaskData8 = {}, job.MaskData16 = {});
        REFUSED(Job, "MaskData16", job.MaskData16.Length = 3);
        NEGATIVE(Job, MaskData16);
    }
};
KERNEL_SUITE(Refusals);

TEST_P(Refusals, SayWhatWasFoundAndWhatIsNeeded) {
    // Directions sets the count of 3. Points is one short, and is named ahead of the empty arrays
    // that follow.
    const DisplaceJob job{Zeros<double3>(2), Zeros<double3>(3), {}, {}, {}};
    EXPECT_EQ(Try(job).Message, "VelLandscape::DisplaceJob.Points.Length is 2, but must be at least 3");
}

TEST_P(Refusals, TreesNeedSoundLists) {
    REFUSED(UpdateTrianglesJob, "Observers is null", job.Observers = {});
    REFUSED(VelOcean::UpdateTrianglesJob, "ChangedTriangles is null", job.ChangedTriangles = {});
    // Its length of 3 exceeds the capacity of 2. It is static because the lambda cannot capture
    // it.
    static UnsafeList<VelOcean::Triangle> overfull{nullptr, 3, 2, {}};
    REFUSED(VelOcean::RootTrianglesJob, "RootTriangles.Length is 3", job.RootTriangles = {&overfull});
}

TEST_P(Refusals, PerVertexArraysMustCoverTheLoop) {
    ExpectSetUpToCheckItsOutputs<SphereVerticesJob>();
    ExpectSetUpToCheckItsOutputs<FlatVerticesJob>();
    ExpectSetUpToCheckItsOutputs<SphereCoordsJob>();
    ExpectSetUpToCheckItsOutputs<FlatCoordsJob>();
    TOO_SHORT(SphereVerticesJob, Weights);
    TOO_SHORT(FlatVerticesJob, Weights);
    TOO_SHORT(SphereCoordsJob, Directions);
    TOO_SHORT(FlatCoordsJob, Points);
    TOO_SHORT(SampleHeightsJob, Coords);
    NEGATIVE(SampleHeightsWrapXJob, Heights);
    TOO_SHORT(VelLandscapeDetail::LocalJob, Heights);
    NEGATIVE(LocalFlattenJob, Points);
    TOO_SHORT(VelLandscapeDetail::GlobalJob, Coords);
    TOO_SHORT(VelLandscapeDetail::GlobalJob, MaskCoords);
    TOO_SHORT(GlobalFlattenJob, MaskOffsets);
    NEGATIVE(GlobalFlattenJob, Heights);
    TOO_SHORT(DisplaceJob, Heights);
    TOO_SHORT(DisplaceJob, Vertices);
    TOO_SHORT(UndisplaceJob, Directions);
    TOO_SHORT(UndisplaceJob, Heights);
}

TEST_P(Refusals, MapsInUseMustHoldTheirTexels) {
    REFUSED(SampleHeightsJob, "HeightSize.y", job.HeightSize.y = -3);
    // 65536 * 65536 is 2^32, which would wrap to 0 in 32 bits.
    REFUSED(SampleHeightsJob, "HeightSize.x * y", job.HeightSize = {65536, 65536});
    // A single 16-bit texel already puts that array in use. The next check empties it, so that the
    // 8-bit one is looked at.
    REFUSED(SampleHeightsWrapXJob, "HeightData16", job.HeightData16.Length = 1);
    REFUSED(SampleHeightsWrapXJob, "HeightData8", job.HeightData16 = {}, job.HeightData8.Length = 3);
    REFUSED(VelLandscapeDetail::LocalJob, "DetailSize.x", job.DetailSize.x = 0);
    NEGATIVE(VelLandscapeDetail::GlobalJob, DetailData16);
    ExpectTheMaskToBeChecked<VelLandscapeDetail::LocalJob>();
    ExpectTheMaskToBeChecked<GlobalFlattenJob>();
}

TEST_P(Refusals, SkyTablesNeedTheirSizesAndRanges) {
    using namespace VelSky;
    // The tables are spaced by size - 1, so a side of 1 would divide by 0.
    REFUSED(TransmittanceJob, "TransmittanceSize.x", job.TransmittanceSize.x = 1);
    // 2^16 * 2^15 is 2^31, one more than INT32_MAX; the three radiance sides below multiply to the
    // same number.
    REFUSED(TransmittanceJob, "TransmittanceSize.x * y", job.TransmittanceSize = {65536, 32768});
    REFUSED(TransmittanceJob, "Transmittance: the index range is [-1,", plan.Begin = -1);
    TOO_SHORT(TransmittanceJob, Transmittance);
    REFUSED(RadianceJob, "RadianceSize.z", job.RadianceSize.z = 1);
    REFUSED(RadianceJob, "RadianceSize.x * y * z", job.RadianceSize = {2048, 1024, 1024});
    REFUSED(RadianceJob, "TransmittanceSize.y", job.TransmittanceSize.y = 1);
    TOO_SHORT(RadianceJob, Transmittance);
    TOO_SHORT(RadianceJob, Radiance);
    // The divisor 2 * 2^30 + 1 no longer fits a signed 32-bit integer.
    REFUSED(BlurRowsJob, "BlurRadius", job.BlurRadius = 1 << 30);
    REFUSED(BlurRowsJob, "Width", job.Width = 0);
    REFUSED(BlurRowsJob, "Height", job.Height = 0);
    REFUSED(BlurRowsJob, "Width * Height", job.Width = job.Height = 65536);
    TOO_SHORT(BlurRowsJob, Source);
    TOO_SHORT(BlurRowsJob, Destination);
}

TEST_P(Refusals, GridsNeedTheirSizesAndRanges) {
    // Source is emptied to agree with 0 pixels, so the width itself has to be the reason.
    REFUSED(DistanceJob, "Width", job.Width = 0, job.Source = {});
    REFUSED(DistanceJob, "Height is 46342", job.Height = 46342);
    REFUSED(DistanceJob, "Width * Height", job.Width = 1 << 15, job.Height = 1 << 14);
    // A narrower grid leaves Source too long, and that is refused as well: the length has to match
    // exactly.
    REFUSED(DistanceJob, "Source", --job.Width);
    TOO_SHORT(DistanceJob, Source);
    TOO_SHORT(DistanceJob, Destination);
    REFUSED(RowFadeJob, "Width", job.Width = 0);
    REFUSED(RowFadeJob, "FadeStart", job.FadeStart = -1);
    TOO_SHORT(RowFadeJob, Pixels);
    REFUSED(RowFadeJob, "Pixels", job.Pixels.Length = -job.Width);
    REFUSED(HeightmapMeshJob, "Resolution.y", job.Resolution.y = 0);
    REFUSED(HeightmapMeshJob, "Resolution: the index range", ++plan.End);
    TOO_SHORT(HeightmapMeshJob, Heights);
    TOO_SHORT(HeightmapMeshJob, QuadMask);
    TOO_SHORT(HeightmapMeshJob, Vertices);
    TOO_SHORT(HeightmapMeshJob, Uvs);
    TOO_SHORT(HeightmapMeshJob, Normals);
    TOO_SHORT(HeightmapMeshJob, Indices);
}

TEST_P(Refusals, EmptyInputIsNoErrorWhateverElseIsMissing) {
    ForEachKernelWithData([]<class Job>(std::type_identity<Job>) {
        // An empty Job{} leaves lists null, which is an error of its own, so the tree jobs and
        // UndisplaceJob, whose Points is a list, stay out.
        constexpr bool NeedsLists = requires(Job job) { job.RootTriangles; }
        || std::is_same_v<Job, UndisplaceJob>;
        if (Kernel<Job>::Shape == KernelShape::Plain && !NeedsLists) Run(Job{});
    });
    // There is a point but no detail map, so nothing is sampled and the missing mask and heights
    // do not matter.
    VelLandscapeDetail::LocalJob withoutMap{};
    withoutMap.Points = Zeros<double3>(1);
    Run(withoutMap);
    // The reverse case has a map but no vertex, so MaskCoords[0] must not be read.
    VelLandscapeDetail::GlobalJob withoutVertices{};
    withoutVertices.DetailData8 = Zeros<uint8_t>(1);
    Run(withoutVertices);
}

}  // namespace
}  // namespace Veltrane
