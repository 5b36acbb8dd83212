/*
 * Turns Unix seconds into local dates and fixed text stamps, counts calendar days, and supplies
 * the shop's random draws. Now and SecondsTillNextMidnight both read the time through Unix, so an
 * injected clock moves the date and the countdown together.
 */
#include "economy/shop/LocalCalendar.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace qorvane::core {

std::string FormatLocalStamp(const LocalDateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year, t.hour, t.minute,
                  t.second);
    return text;
}

std::optional<LocalDateTime> ParseLocalStamp(const std::string& text) {
    LocalDateTime t;
    int consumed = 0;
    // %n stores how many characters were read, so trailing text is refused: "05/01/2024 10:00:00x"
    // fills six fields but consumes 19 of 20 characters.
    if (std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%n", &t.month, &t.day, &t.year, &t.hour, &t.minute, &t.second,
                    &consumed) != 6 ||
        size_t(consumed) != text.size())
        return std::nullopt;
    using namespace std::chrono;
    const year_month_day date{year(t.year), month(unsigned(t.month)), day(unsigned(t.day))};
    // The widths alone would let 02/30 through; date.ok() rejects it. Second 60 is allowed because
    // a tm may hold a leap second.
    if (!date.ok() || t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 60)
        return std::nullopt;
    return t;
}

int64_t CalendarDaysBetween(const LocalDateTime& from, const LocalDateTime& to) {
    using namespace std::chrono;
    // Only dates enter the sum, so 23:59 on 1 May to 00:01 on 2 May is one day.
    const sys_days a{year(from.year) / month(unsigned(from.month)) / day(unsigned(from.day))};
    const sys_days b{year(to.year) / month(unsigned(to.month)) / day(unsigned(to.day))};
    return (b - a).count();
}

LocalCalendar::LocalCalendar(std::function<int64_t()> now) : clock(std::move(now)) {}

int64_t LocalCalendar::Unix() const {
    if (clock) return clock();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

LocalDateTime LocalCalendar::Now() {
    const std::time_t unix = std::time_t(Unix());
    std::tm local{};
    localtime_r(&unix, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

int64_t LocalCalendar::SecondsTillNextMidnight() {
    const std::time_t unix = std::time_t(Unix());
    std::tm local{};
    localtime_r(&unix, &local);
    std::tm midnight{};
    midnight.tm_year = local.tm_year;
    midnight.tm_mon = local.tm_mon;
    // Day 32 is fine here: mktime normalises it to the first of the next month.
    midnight.tm_mday = local.tm_mday + 1;
    // -1 makes mktime work out whether daylight saving applies at that midnight, which keeps
    // 23-hour and 25-hour days right.
    midnight.tm_isdst = -1;
    const std::time_t next = mktime(&midnight);
    if (next == std::time_t(-1)) return 0;
    return int64_t(next) - int64_t(unix);
}

MtRandom::MtRandom(uint32_t seed) : engine(seed) {}

float MtRandom::Value01() {
    // A float holds every integer up to 2^24 exactly, so no draw is rounded before the division.
    constexpr uint32_t kSteps = 1u << 24;
    std::uniform_int_distribution<uint32_t> draw(0, kSteps);
    return float(draw(engine)) / float(kSteps);
}

namespace {
// Holds a plain pointer that is never deleted here: whoever sets an override keeps it alive until
// it is replaced.
IRandom*& SharedOverride() {
    static IRandom* random = nullptr;
    return random;
}
}  // namespace

IRandom& MtRandom::Shared() {
    if (SharedOverride()) return *SharedOverride();
    static MtRandom shared;
    return shared;
}

void MtRandom::SetShared(IRandom* random) { SharedOverride() = random; }

}  // namespace qorvane::core
