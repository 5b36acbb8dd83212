#pragma once
// The device's local calendar and the random source of the shop, behind interfaces so that tests
// set the local date and the draws.
//
// Local stamps are written in one fixed form, "MM/dd/yyyy HH:mm:ss" (24-hour clock), whatever the
// device's language: a stamp written under one locale reads back the same under any other.
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>

namespace qorvane::core {

struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// "MM/dd/yyyy HH:mm:ss".
std::string FormatLocalStamp(const LocalDateTime& time);
// Nothing for a text that is not a valid date and time in that form.
std::optional<LocalDateTime> ParseLocalStamp(const std::string& text);
// Calendar days from `from`'s date to `to`'s date (the times of day play no part); negative when
// `to` lies before `from`.
int64_t CalendarDaysBetween(const LocalDateTime& from, const LocalDateTime& to);

class ILocalCalendar {
public:
    virtual ~ILocalCalendar() = default;
    virtual LocalDateTime Now() = 0;
    // Whole seconds from now to the next local midnight (daylight-saving aware).
    virtual int64_t SecondsTillNextMidnight() = 0;
};

// The C library's local time (localtime_r, mktime) of a Unix second.
class LocalCalendar : public ILocalCalendar {
public:
    // `now`: the current Unix second (default: the system clock).
    explicit LocalCalendar(std::function<int64_t()> now = nullptr);
    LocalDateTime Now() override;
    int64_t SecondsTillNextMidnight() override;

private:
    int64_t Unix() const;
    std::function<int64_t()> clock;
};

class IRandom {
public:
    virtual ~IRandom() = default;
    // Uniform in [0, 1], both ends included.
    virtual float Value01() = 0;
};

// std::mt19937 drawing an integer of [0, 2^24] divided by 2^24, so that 0 and 1 can both come.
class MtRandom : public IRandom {
public:
    explicit MtRandom(uint32_t seed = std::random_device{}());
    float Value01() override;

    // The shared generator of the economy (tests may replace it; null puts the default back).
    static IRandom& Shared();
    static void SetShared(IRandom* random);

private:
    std::mt19937 engine;
};

}  // namespace qorvane::core
