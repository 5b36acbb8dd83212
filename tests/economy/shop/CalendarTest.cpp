/*
 * Checks the text form of local times, day differences by calendar date, the seconds left to local
 * midnight and the range of random draws. The stamp and day checks work on plain values. The
 * midnight test drives LocalCalendar through a clock variable it moves by hand and changes the
 * time zone of the whole process, so it has to restore that zone before it ends.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include "economy/shop/LocalCalendar.h"

namespace {

using namespace qorvane::core;

TEST(LocalStamps, FixedFormRoundTripsAndRejectsOtherForms) {
    const LocalDateTime t{2026, 1, 31, 23, 0, 5};
    EXPECT_EQ(FormatLocalStamp(t), "01/31/2026 23:00:05");
    auto back = ParseLocalStamp("01/31/2026 23:00:05");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(FormatLocalStamp(*back), "01/31/2026 23:00:05");
    for (const char* bad : {"", "31/01/2026 23:00:05", "02/30/2026 10:00:00", "01/31/2026 24:00:00", "01/31/2026",
                            "01/31/2026 23:00:05 PM", "2026-01-31T23:00:05"})
        EXPECT_FALSE(ParseLocalStamp(bad).has_value()) << bad;

    // Dates count, not elapsed time: 70 minutes across midnight make 1 day, nearly 24 hours within
    // one date make 0. 2024 has a 29 February, hence 2.
    EXPECT_EQ(CalendarDaysBetween({2026, 1, 31, 23, 0, 0}, {2026, 2, 1, 0, 10, 0}), 1);
    EXPECT_EQ(CalendarDaysBetween({2026, 2, 1, 0, 0, 0}, {2026, 2, 1, 23, 59, 59}), 0);
    EXPECT_EQ(CalendarDaysBetween({2024, 2, 28, 12, 0, 0}, {2024, 3, 1, 12, 0, 0}), 2);
    EXPECT_EQ(CalendarDaysBetween({2026, 2, 2, 0, 0, 0}, {2026, 2, 1, 0, 0, 0}), -1);
}

// The C library's local time, in a zone with daylight saving: the night the clocks go forward has
// 23 hours, so the seconds to midnight count the real seconds.
TEST(LocalCalendarTest, MidnightCountsTheLocalZone) {
    const char* saved = getenv("TZ");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string old = saved ? saved : "";
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    int64_t unix = 0;
    LocalCalendar calendar([&] { return unix; });
    // 2026-02-01 23:59:30 CET = 22:59:30 UTC.
    unix = 1769986770;
    EXPECT_EQ(FormatLocalStamp(calendar.Now()), "02/01/2026 23:59:30");
    EXPECT_EQ(calendar.SecondsTillNextMidnight(), 30);
    // 2026-03-29 00:00:00 CET: the clocks go forward at 02:00, so the day has 23 hours.
    unix = 1774738800;
    EXPECT_EQ(FormatLocalStamp(calendar.Now()), "03/29/2026 00:00:00");
    EXPECT_EQ(calendar.SecondsTillNextMidnight(), 23 * 3600);
    if (saved)
        setenv("TZ", old.c_str(), 1);
    else
        unsetenv("TZ");
    // Makes the C library pick up the restored zone for later tests.
    tzset();
}

TEST(MtRandomTest, DrawsStayInTheClosedUnitRange) {
    // A fixed seed makes the draws repeatable.
    MtRandom random(7);
    float lowest = 1, highest = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = random.Value01();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
}

}  // namespace
