#pragma once
// A signed span of time counted in ticks of 100 ns. Whole parts (days; hours, minutes, seconds
// and milliseconds within the next larger unit) truncate toward zero and are negative for a
// negative span; the total parts are fractional.
#include <compare>
#include <cstdint>

namespace vantor::core {

class Duration {
public:
    static constexpr int64_t TicksPerMillisecond = 10000;
    static constexpr int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr int64_t TicksPerDay = TicksPerHour * 24;

    constexpr Duration() = default;
    constexpr explicit Duration(int64_t ticks) : ticks_(ticks) {}

    static constexpr Duration FromTicks(int64_t ticks) { return Duration(ticks); }
    // Rounded to the nearest millisecond, halves away from zero. A NaN throws ArgumentException,
    // a span beyond the 64-bit tick range throws OverflowException.
    static Duration FromSeconds(double seconds);
    static Duration FromMilliseconds(double milliseconds);

    constexpr int64_t Ticks() const { return ticks_; }
    constexpr int32_t Days() const { return int32_t(ticks_ / TicksPerDay); }
    constexpr int32_t Hours() const { return int32_t((ticks_ / TicksPerHour) % 24); }
    constexpr int32_t Minutes() const { return int32_t((ticks_ / TicksPerMinute) % 60); }
    constexpr int32_t Seconds() const { return int32_t((ticks_ / TicksPerSecond) % 60); }
    constexpr int32_t Milliseconds() const { return int32_t((ticks_ / TicksPerMillisecond) % 1000); }

    constexpr double TotalDays() const { return double(ticks_) / double(TicksPerDay); }
    constexpr double TotalHours() const { return double(ticks_) / double(TicksPerHour); }
    constexpr double TotalMinutes() const { return double(ticks_) / double(TicksPerMinute); }
    constexpr double TotalSeconds() const { return double(ticks_) / double(TicksPerSecond); }
    constexpr double TotalMilliseconds() const { return double(ticks_) / double(TicksPerMillisecond); }

    constexpr auto operator<=>(const Duration&) const = default;

private:
    int64_t ticks_ = 0;
};

}  // namespace vantor::core
