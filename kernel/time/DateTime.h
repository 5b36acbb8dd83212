#pragma once
// A calendar date and time with its offset from UTC. The empty value is 0001-01-01 00:00:00.
#include <cstdint>
#include <string>

namespace vantor::core {

struct DateTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::int64_t offsetSeconds = 0;  // local time minus UTC

    // The UTC calendar date and time of a count of Unix seconds.
    static DateTime FromUnixSeconds(std::int64_t seconds);
    // The calendar date and time of a count of Unix seconds in the device's time zone.
    static DateTime LocalFromUnixSeconds(std::int64_t seconds);
    // The Unix seconds of this instant (independent of the time zone).
    std::int64_t ToUnixSeconds() const;
    // "yyyy-MM-dd HH:mm:ss".
    std::string ToString() const;

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

}  // namespace vantor::core
