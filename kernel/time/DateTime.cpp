/*
 * Converts between Unix seconds and calendar fields by splitting off whole days and leaving the
 * date part to std::chrono. Local time is the UTC conversion of a shifted count, with the shift
 * kept in offsetSeconds so that ToUnixSeconds can take it off again.
 */
#include "kernel/time/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace vantor::core {

namespace {

// Rounds down where plain division truncates toward zero. For -1 second the day is -1 and 86399
// seconds remain, giving 1969-12-31 23:59:59.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

DateTime DateTime::FromUnixSeconds(std::int64_t seconds) {
    using namespace std::chrono;
    const std::int64_t dayCount = FloorDiv(seconds, 86400);
    const std::int64_t inDay = seconds - dayCount * 86400;
    const year_month_day ymd{sys_days{days{dayCount}}};
    DateTime result;
    result.year = static_cast<int>(ymd.year());
    result.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    result.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    result.hour = static_cast<int>(inDay / 3600);
    result.minute = static_cast<int>(inDay / 60 % 60);
    result.second = static_cast<int>(inDay % 60);
    return result;
}

DateTime DateTime::LocalFromUnixSeconds(std::int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    // If the zone lookup fails, the result is UTC with offset 0.
    if (!localtime_r(&t, &local)) return FromUnixSeconds(seconds);
    // At second 0 with an offset of 3600 this gives 01:00:00, and ToUnixSeconds computes 3600 -
    // 3600 = 0.
    DateTime result = FromUnixSeconds(seconds + local.tm_gmtoff);
    result.offsetSeconds = local.tm_gmtoff;
    return result;
}

std::int64_t DateTime::ToUnixSeconds() const {
    using namespace std::chrono;
    const sys_days d{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                     std::chrono::day{static_cast<unsigned>(day)}};
    return static_cast<std::int64_t>(d.time_since_epoch().count()) * 86400 + hour * 3600LL + minute * 60LL + second -
           offsetSeconds;
}

std::string DateTime::ToString() const {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return text;
}

}  // namespace vantor::core
