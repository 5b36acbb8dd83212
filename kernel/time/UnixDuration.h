#pragma once
// A signed count of seconds. Arithmetic wraps around on overflow (never undefined); division
// truncates toward zero and a divisor of 0 gives 0. The spoken, localized form (ToDurationString)
// needs the localization module, which lies above the kernel: it is the free function
// ToDurationString(UnixDuration) of assets/localization/UnixDurationText.h.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace vantor::core {

class UnixDuration {
public:
    std::int64_t seconds = 0;

    constexpr UnixDuration() = default;
    // Also the implicit conversion from an int or a long count of seconds.
    constexpr UnixDuration(std::int64_t count) : seconds(count) {}
    constexpr UnixDuration(std::int64_t secs, std::int64_t minutes, std::int64_t hours, std::int64_t days)
        : seconds(GetSeconds(secs, minutes, hours, days)) {}

    static constexpr std::int64_t GetSeconds(std::int64_t seconds, std::int64_t minutes, std::int64_t hours,
                                             std::int64_t days) {
        return Wrap(U(seconds) + U(minutes) * 60u + U(hours) * 3600u + U(days) * 86400u);
    }

    friend constexpr bool operator==(UnixDuration a, UnixDuration b) { return a.seconds == b.seconds; }
    friend constexpr std::strong_ordering operator<=>(UnixDuration a, UnixDuration b) {
        return a.seconds <=> b.seconds;
    }
    friend constexpr UnixDuration operator+(UnixDuration a, UnixDuration b) {
        return Wrap(U(a.seconds) + U(b.seconds));
    }
    friend constexpr UnixDuration operator-(UnixDuration a, UnixDuration b) {
        return Wrap(U(a.seconds) - U(b.seconds));
    }
    friend constexpr UnixDuration operator*(UnixDuration a, UnixDuration b) {
        return Wrap(U(a.seconds) * U(b.seconds));
    }
    friend constexpr UnixDuration operator/(UnixDuration a, UnixDuration b) {
        if (b.seconds == 0) return UnixDuration(0);
        if (b.seconds == -1) return Wrap(0u - U(a.seconds));  // the one quotient that overflows
        return UnixDuration(a.seconds / b.seconds);
    }

    // C#-style 32-bit hash of the seconds.
    std::int32_t GetHashCode() const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(U(seconds)) ^
                                         static_cast<std::uint32_t>(U(seconds) >> 32));
    }
    // Seconds, minutes and hours within the day, two digits each: 3725 s gives "05s,02m,01h".
    std::string ToString() const;

private:
    static constexpr std::uint64_t U(std::int64_t v) { return static_cast<std::uint64_t>(v); }
    static constexpr std::int64_t Wrap(std::uint64_t v) { return static_cast<std::int64_t>(v); }
};

}  // namespace vantor::core

template <>
struct std::hash<vantor::core::UnixDuration> {
    std::size_t operator()(const vantor::core::UnixDuration& d) const noexcept {
        return std::hash<std::int64_t>{}(d.seconds);
    }
};
