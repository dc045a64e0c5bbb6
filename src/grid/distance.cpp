// The signed-distance encoding of a cloud tile. Every pixel needs only its distance to the other kind, covered or
// not, so one exact transform in integers serves both kinds.

#include <cmath>

#include "platform/checks.h"
#include "platform/lists.h"

namespace Veltrane::VELTRANE_BUILD {
namespace {

using Cloud::VelCloudTileBuilder::DistanceJob;

/// All output bytes have saturated at this distance, so it stands for any greater one.
constexpr uint8_t Far = 180;
constexpr int32_t FarSquared = Far * Far;

/// The squared distance from column q to a pixel of the other kind: (q - Column)^2 + Rise.
struct Parabola {
    int32_t Column, Rise;

    int64_t At(int64_t q) const { return (q - Column) * (q - Column) + Rise; }
};

/// The lower envelope of parabolas that are added from left to right.
class Envelope {
public:
    explicit Envelope(Parabola* storage) : lowest(storage) {}

    void Add(Parabola next) {
        while (count >= 2 && Hides(lowest[count - 2], lowest[count - 1], next)) --count;
        lowest[count++] = next;
    }

    void Evaluate(int32_t begin, int32_t end, int32_t* squared) const {
        if (count == 0) return void(std::fill(squared + begin, squared + end, FarSquared));
        for (int32_t q = begin, k = 0; q < end; ++q) {
            while (k + 1 < count && lowest[k + 1].At(q) < lowest[k].At(q)) ++k;
            squared[q] = static_cast<int32_t>(std::min<int64_t>(lowest[k].At(q), FarSquared));
        }
    }

private:
    /// Whether c undercuts b no later than b undercuts a. Cross-multiplying keeps the comparison exact.
    static bool Hides(Parabola a, Parabola b, Parabola c) {
        return (c.At(0) - b.At(0)) * (b.Column - a.Column) <= (b.At(0) - a.At(0)) * (c.Column - b.Column);
    }

    Parabola* lowest;
    int32_t count = 0;
};

/// The squared distances of one row, from the distances along the columns. Each run of one kind stands alone: nothing
/// beyond it is nearer than the pixel that ends it.
void EDT1D(const uint8_t* source, uint8_t threshold, const uint8_t* vertical, int32_t width, Parabola* storage,
           int32_t* squared) {
    for (int32_t begin = 0, end = 0; begin < width; begin = end) {
        Envelope envelope(storage);
        if (begin > 0) envelope.Add({begin - 1, 0});
        for (const bool covered = source[begin] > threshold; end < width && (source[end] > threshold) == covered;
             ++end) {
            if (vertical[end] < Far) envelope.Add({end, vertical[end] * vertical[end]});
        }
        if (end < width) envelope.Add({end, 0});
        envelope.Evaluate(begin, end, squared);
    }
}

/// Calls `finish(y, squared)` with the squared distances of each row.
template <class Function>
void EDT2D(const DistanceJob& job, Function finish) {
    const int32_t width = job.Width, height = job.Height;
    const uint8_t threshold = job.Threshold;
    const int64_t lineBytes = width * int64_t{sizeof(Parabola) + sizeof(int32_t)};
    void* scratch = Allocate(lineBytes + job.Source.Length, alignof(Parabola), Allocator::Temp);
    auto* parabolas = static_cast<Parabola*>(scratch);
    auto* squared = reinterpret_cast<int32_t*>(parabolas + width);
    auto* vertical = reinterpret_cast<uint8_t*>(squared + width);

    // Along the columns, one sweep down and one up carry the distances from row to row.
    const auto carry = [&](int64_t fromRow, int64_t toRow) {
        const uint8_t *fromSource = &job.Source[fromRow * width], *toSource = &job.Source[toRow * width];
        const uint8_t* from = vertical + fromRow * width;
        uint8_t* __restrict to = vertical + toRow * width;
        for (int32_t x = 0, end = width; x < end; ++x) {
            const bool sameKind = (fromSource[x] > threshold) == (toSource[x] > threshold);
            const uint8_t onward = from[x] + 1;
            to[x] = std::min<uint8_t>(to[x], sameKind ? onward : 1);
        }
    };
    std::fill_n(vertical, job.Source.Length, Far);
    for (int32_t y = 1; y < height; ++y) carry(y - 1, y);
    for (int32_t y = height - 1; y > 0; --y) carry(y, y - 1);

    for (int64_t y = 0; y < height; ++y) {
        EDT1D(&job.Source[y * width], threshold, vertical + y * width, width, parabolas, squared);
        finish(y, squared);
    }
    Free(scratch, Allocator::Temp);
}

uint8_t ToByte(float share) { return static_cast<uint8_t>(std::clamp(share * 255, 0.0f, 255.0f)); }

}  // namespace

void Execute(const DistanceJob& job) {
    if (job.Width == 0 && job.Height == 0 && job.Source.Length == 0) return;
    constexpr int32_t LongestSide = 46341, MostPixels = (1 << 29) - 1;
    const Checks check(job);
    check.Value("Width", job.Width, 1, LongestSide);
    check.Value("Height", job.Height, 1, LongestSide);
    const int64_t pixels = int64_t{job.Width} * job.Height;
    check.Value("Width * Height", pixels, 1, MostPixels);
    check.Value("Source.Length", job.Source.Length, pixels, pixels);
    check.Length("Destination", job.Destination, 3 * pixels);

    // A tile has few different depths, so each falloff is computed once. None is 0.
    uint8_t falloffs[FarSquared + 1] = {};
    EDT2D(job, [&, width = job.Width, threshold = job.Threshold](int64_t y, const int32_t* squared) {
        const uint8_t* source = &job.Source[y * width];
        uint8_t* out = &job.Destination[3 * y * width];
        for (int32_t x = 0; x < width; ++x, out += 3) {
            const bool covered = source[x] > threshold;
            const float distance = std::sqrt(static_cast<float>(squared[x]));
            uint8_t& falloff = falloffs[squared[x]];
            if (covered && falloff == 0) falloff = ToByte(1 - std::exp(distance * -0.1f));
            out[0] = ToByte((covered ? -distance : distance) * 0.0078125f + 0.5f);
            out[1] = source[x];
            out[2] = covered ? falloff : 0;
        }
    });
}

}  // namespace Veltrane::VELTRANE_BUILD
