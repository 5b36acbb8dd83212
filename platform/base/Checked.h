#pragma once
// Arithmetic without undefined behaviour: one checked helper each for the cases the system leaves
// to the platform (wrap-around, division by zero, float-to-int of NaN or out-of-range values).
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace platform {

// Two's-complement wrap-around, as the system's 64- and 32-bit integers behave.
template <typename T>
    requires std::is_integral_v<T>
constexpr T WrapAdd(T a, T b) {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(a) + static_cast<U>(b));
}
template <typename T>
    requires std::is_integral_v<T>
constexpr T WrapSub(T a, T b) {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(a) - static_cast<U>(b));
}
template <typename T>
    requires std::is_integral_v<T>
constexpr T WrapMul(T a, T b) {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(a) * static_cast<U>(b));
}

// Addition that stops at the type's limits instead of wrapping (counters that only ever grow).
template <typename T>
    requires std::is_integral_v<T>
constexpr T SaturatingAdd(T a, T b) {
    T sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

// Truncating division and remainder; 0 for a zero divisor and for MIN / -1 (which would trap).
template <typename T>
    requires std::is_integral_v<T>
constexpr T SafeDiv(T a, T b) {
    if (b == 0) return 0;
    if constexpr (std::is_signed_v<T>)
        if (a == std::numeric_limits<T>::min() && b == -1) return a;
    return a / b;
}
template <typename T>
    requires std::is_integral_v<T>
constexpr T SafeMod(T a, T b) {
    if (b == 0) return 0;
    if constexpr (std::is_signed_v<T>)
        if (b == -1) return 0;
    return a % b;
}

// Float to integer, truncating toward zero; NaN gives 0, values outside the range clamp to it.
template <typename I, typename F>
    requires std::is_integral_v<I> && std::is_floating_point_v<F>
constexpr I FloatToInt(F value) {
    if (std::isnan(value)) return 0;
    constexpr long double lo = static_cast<long double>(std::numeric_limits<I>::min());
    constexpr long double hi = static_cast<long double>(std::numeric_limits<I>::max());
    long double v = static_cast<long double>(value);
    if (v <= lo) return std::numeric_limits<I>::min();
    if (v >= hi) return std::numeric_limits<I>::max();
    return static_cast<I>(v);
}

// Rounded to the nearest integer, ties to even, as the engine's RoundToInt; NaN gives 0.
template <typename I = int32_t>
inline I RoundToInt(float value) {
    return FloatToInt<I>(std::nearbyint(value));
}
template <typename I = int32_t>
inline I FloorToInt(float value) {
    return FloatToInt<I>(std::floor(value));
}
template <typename I = int32_t>
inline I CeilToInt(float value) {
    return FloatToInt<I>(std::ceil(value));
}

}  // namespace platform
