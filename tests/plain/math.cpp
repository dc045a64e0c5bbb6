/*
 * Defines the replaceable exp and atan2 pair, which starts as libm's.
 */
#include <cmath>

#include "tests/plain/plain.h"

namespace Veltrane::Plain {

const MathFunctions Libm{std::exp, std::atan2};
MathFunctions Math = Libm;

}  // namespace Veltrane::Plain
