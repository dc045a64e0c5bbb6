/*
 * Offers one build's Exp and Atan2 as scalar functions, the latter through lane 0.
 */
#include "tests/support/math_probe.h"

#include "platform/atan2.h"
#include "platform/exp.h"

namespace Veltrane::VELTRANE_BUILD {

constinit const Plain::MathFunctions MathProbe{
    [](double x) { return Exp(x); },
    [](double y, double x) { return Atan2(Splat(y), Splat(x))[0]; },
};

}  // namespace Veltrane::VELTRANE_BUILD
