/*
 * Narrows floats and big numbers to fixed-width integers and does 64-bit arithmetic that clamps at
 * the limits. A conversion out of range logs an error but still returns a value, so the caller
 * gets no failure signal; the saturating functions clamp without logging.
 */
#include "economy/idle/IdleMath.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/base/Checked.h"
#include "platform/base/Log.h"

namespace qorvane::idle {

namespace {

template <typename I>
I CheckedFloat(float value, std::string_view what) {
    constexpr long double lo = static_cast<long double>(std::numeric_limits<I>::min());
    constexpr long double hi = static_cast<long double>(std::numeric_limits<I>::max());
    // NaN needs its own test because both comparisons are false for it. Logging does not stop the
    // conversion below.
    if (std::isnan(value) || static_cast<long double>(value) < lo || static_cast<long double>(value) > hi)
        platform::Log::Error("Value out of range for " + std::string(what) + ": " + std::to_string(value));
    return platform::FloatToInt<I>(value);
}

}  // namespace

int32_t CheckedFloatToInt32(float value, std::string_view what) { return CheckedFloat<int32_t>(value, what); }
int64_t CheckedFloatToInt64(float value, std::string_view what) { return CheckedFloat<int64_t>(value, what); }

int32_t CheckedToInt32(const vantor::core::BigNumber& value, std::string_view what) {
    const mpz_class& v = value.Value();
    if (v.fits_sint_p()) {
        long l = v.get_si();
        if (l >= std::numeric_limits<int32_t>::min() && l <= std::numeric_limits<int32_t>::max()) return int32_t(l);
    }
    platform::Log::Error("Value out of range for " + std::string(what) + ": " + v.get_str());
    return sgn(v) < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
}

int64_t SaturatingMul(int64_t a, int64_t b) {
    // The product of two 64-bit values fits in 128 bits, so it is exact before clamping: 2^62
    // times 4 returns 2^63 - 1.
    __int128 p = static_cast<__int128>(a) * b;
    if (p > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
    if (p < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(p);
}

int64_t SaturatingAdd(int64_t a, int64_t b) { return platform::SaturatingAdd(a, b); }

}  // namespace qorvane::idle
