/*
 * Builds durations from fractional seconds or milliseconds, rounding to whole milliseconds before
 * scaling to ticks.
 */
#include "assets/helpers/Duration.h"

#include <cmath>

#include "platform/base/Errors.h"

namespace vantor::core {

Duration Duration::FromMilliseconds(double milliseconds) {
    if (std::isnan(milliseconds))
        throw platform::ArgumentException("TimeSpan does not accept floating point Not-a-Number values.");
    // The cast below truncates, so half is added away from zero first: 2.5 gives 3 and -2.5 gives
    // -3.
    double rounded = milliseconds + (milliseconds >= 0 ? 0.5 : -0.5);
    // The largest whole count of milliseconds whose ticks fit in 64 bits.
    constexpr double limit = double(INT64_MAX / TicksPerMillisecond);
    // The cast is undefined out of range, so this test precedes it.
    if (rounded > limit || rounded < -limit)
        throw platform::OverflowException("TimeSpan overflowed because the duration is too long.");
    return Duration(int64_t(rounded) * TicksPerMillisecond);
}

Duration Duration::FromSeconds(double seconds) { return FromMilliseconds(seconds * 1000.0); }

}  // namespace vantor::core
