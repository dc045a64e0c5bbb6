/*
 * Finds the first place where two sets of results differ and describes it, or returns an empty
 * text. The comparison of hosts reads their buffers pair by pair and leaves each pair to the
 * comparison of numbers.
 */
#include "tests/support/host.h"

#include <cmath>
#include <sstream>

namespace Veltrane {

std::string Difference(const Numbers& found, const Numbers& expected) {
    const auto [a, b] = std::ranges::mismatch(found, expected, [](double x, double y) {
        // Unlike ==, this tells 0 from -0.
        return std::bit_cast<uint64_t>(x) == std::bit_cast<uint64_t>(y) || (std::isnan(x) && std::isnan(y));
    });
    if (a == found.end() && b == expected.end()) return "";

    std::ostringstream text;
    text.precision(17);
    if (found.size() != expected.size()) {
        text << "there are " << found.size() << " numbers, not " << expected.size();
    } else {
        text << "number " << a - found.begin() << " is " << *a << ", not " << *b;
    }
    return text.str();
}

std::string Difference(const Host& found, const Host& expected) {
    for (size_t i = 0; i < expected.buffers.size(); ++i) {
        // Buffers pair up by order of creation, and at() throws if found has fewer.
        const std::string difference = Difference(found.buffers.at(i).Read(), expected.buffers[i].Read());
        if (!difference.empty()) return expected.buffers[i].Name + ": " + difference;
    }
    return "";
}

}  // namespace Veltrane
