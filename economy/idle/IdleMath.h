#pragma once
// Checked conversions and saturating arithmetic of the idle economy. Every conversion that the
// game data can push out of range (a NaN discount, a huge multiplier, a big amount) saturates at
// the target's limits and logs an error instead of being undefined.
#include <cstdint>
#include <string_view>

#include "assets/values/BigNumber.h"

namespace qorvane::idle {

// Truncates toward zero; NaN gives 0 and out-of-range values clamp, each with an error log naming `what`.
int32_t CheckedFloatToInt32(float value, std::string_view what);
int64_t CheckedFloatToInt64(float value, std::string_view what);
// A big number as a 32-bit int, clamped (with an error log) when it does not fit.
int32_t CheckedToInt32(const vantor::core::BigNumber& value, std::string_view what);

// 64-bit products and sums that stop at the limits instead of wrapping.
int64_t SaturatingMul(int64_t a, int64_t b);
int64_t SaturatingAdd(int64_t a, int64_t b);

}  // namespace qorvane::idle
