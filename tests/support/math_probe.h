// The library's own exp and atan2. No export shows their last bits, so the tests compile them again, once per build.
#pragma once

#include "tests/plain/plain.h"

namespace Veltrane {

namespace Sse2 {
extern const Plain::MathFunctions MathProbe;
}
namespace Avx2 {
extern const Plain::MathFunctions MathProbe;
}

}  // namespace Veltrane
