/*
 * Checks the time types: durations and timestamps counted in whole seconds, a clock that publishes
 * each new second, and a clock set by hand. The arithmetic tests are tables of inputs and exact
 * results, including overflow and negative values. The clock tests replace or drive the device
 * clock, then compare the list of published seconds with the expected one. A clock publishes
 * nothing until Init; after that a read or an Update picks up a changed second, whichever comes
 * first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "kernel/time/Clock.h"
#include "kernel/time/ManualClock.h"
#include "kernel/time/UnixDuration.h"
#include "kernel/time/UnixTimestamp.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Runtime.h"

namespace vantor::core {
namespace {

TEST(UnixDurationTest, ConstructionAndArithmetic) {
    // Arguments run from seconds up to days: 5 + 2 * 60 + 1 * 3600 = 3725.
    EXPECT_EQ(UnixDuration(5, 2, 1, 0).seconds, 3725);
    EXPECT_EQ(UnixDuration(0, 0, 0, 2).seconds, 172800);
    // One of each unit: 1 + 60 + 3600 + 86400 = 90061.
    EXPECT_EQ(UnixDuration::GetSeconds(1, 1, 1, 1), 90061);
    struct Case {
        UnixDuration result;
        std::int64_t expected;
    };
    // Division by zero gives 0 and does not trap, and quotients are cut toward zero, so -7 / 2 is
    // -3. The smallest value divided by -1 has no 64-bit result and stays the smallest value; the
    // largest times 2 wraps to -2.
    const Case cases[] = {
        {UnixDuration(10) / 0, 0},
        {UnixDuration(7) / 2, 3},
        {UnixDuration(-7) / 2, -3},
        {UnixDuration(7) / UnixDuration(-2), -3},
        {UnixDuration(7) + 3, 10},
        {UnixDuration(7) - 10LL, -3},
        {UnixDuration(7) * 3, 21},
        {UnixDuration(7) * UnixDuration(-3), -21},
        // Overflow wraps around as 64-bit two's complement.
        {UnixDuration(std::numeric_limits<std::int64_t>::max()) + 1, std::numeric_limits<std::int64_t>::min()},
        {UnixDuration(std::numeric_limits<std::int64_t>::min()) - 1, std::numeric_limits<std::int64_t>::max()},
        {UnixDuration(std::numeric_limits<std::int64_t>::min()) / -1, std::numeric_limits<std::int64_t>::min()},
        {UnixDuration(std::numeric_limits<std::int64_t>::max()) * 2, -2},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result.seconds, c.expected);
}

TEST(UnixDurationTest, Comparisons) {
    EXPECT_FALSE(UnixDuration(3) != UnixDuration(3));
    EXPECT_TRUE(UnixDuration(3) != UnixDuration(4));
    // Plain integers must compare from either side and in both int and long long, so these checks
    // mix the operand order and the types.
    EXPECT_TRUE(3 == UnixDuration(3));
    EXPECT_TRUE(4LL > UnixDuration(3));
    EXPECT_TRUE(UnixDuration(3) < 4);
    EXPECT_TRUE(UnixDuration(3) >= 3LL);
    EXPECT_TRUE(2 <= UnixDuration(3));
    EXPECT_FALSE(UnixDuration(-1) > 0);
    EXPECT_EQ(UnixDuration(3).GetHashCode(), UnixDuration(3).GetHashCode());
    EXPECT_EQ(UnixDuration(-1).GetHashCode(), 0);  // the two halves of -1 cancel out
}

TEST(UnixDurationTest, TextForm) {
    // Seconds come first and hours last: 3725 is 1 * 3600 + 2 * 60 + 5. A negative duration shows
    // its sign on the part that is not zero.
    const std::pair<std::int64_t, std::string> cases[] = {
        {3725, "05s,02m,01h"},
        {0, "00s,00m,00h"},
        {86400 + 59, "59s,00m,00h"},  // whole days are not shown
        {-5, "-05s,00m,00h"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(UnixDuration(seconds).ToString(), text);
}

TEST(UnixTimestampTest, ValueAndCalendarDate) {
    // Zero stands for "no value", so the first second of 1970 cannot be told apart from an unset
    // stamp.
    EXPECT_FALSE(UnixTimestamp(0).HasValue());
    EXPECT_TRUE(UnixTimestamp(1).HasValue());
    EXPECT_EQ(UnixTimestamp(86400).DateTime(), (DateTime{1970, 1, 2, 0, 0, 0, 0}));
    // Times before 1970 must round down to the previous day: -1 is the last second of 1969 and not
    // a negative time of day.
    EXPECT_EQ(UnixTimestamp(-1).DateTime(), (DateTime{1969, 12, 31, 23, 59, 59, 0}));
    EXPECT_EQ(UnixTimestamp(1700000000).DateTime().ToString(), "2023-11-14 22:13:20");
    // From a date with its offset: 01:00 at UTC+1 is midnight UTC.
    EXPECT_EQ(UnixTimestamp(DateTime{1970, 1, 2, 1, 0, 0, 3600}).timestampSeconds, 86400);
}

class ClockTest : public ::testing::Test {
protected:
    std::int64_t device = 1000;
    // Shared with the clock so that the test can subscribe to it directly. It must be declared
    // before the clock, because members are initialised in declaration order and the clock takes
    // it in its initialiser.
    std::shared_ptr<SecondValue> now = std::make_shared<SecondValue>(0);
    Clock clock{[this] { return device; }, now};
    std::vector<std::int64_t> told;

    void SetUp() override {
        now->OnValueChanged.Subscribe([this](std::int64_t v) { told.push_back(v); });
    }
};

TEST_F(ClockTest, PublishesNothingBeforeInit) {
    clock.Update();
    EXPECT_EQ(clock.Now().Value(), 0);
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(clock.Init()->CurrentState(), PromiseState::Resolved);
    // Repeated calls answer the same promise object.
    EXPECT_EQ(clock.Init().get(), clock.Init().get());
    EXPECT_EQ(clock.Now().Value(), 1000);
}

TEST_F(ClockTest, EachNewSecondIsToldOnceAtTheFirstReadOrFrameStep) {
    clock.Init();
    clock.Update();
    EXPECT_EQ(clock.Now().Value(), 1000);
    EXPECT_EQ(clock.Now().Value(), 1000);
    device = 1001;
    EXPECT_EQ(clock.Now().Value(), 1001);  // before the clock's own frame step
    clock.Update();
    device = 999;  // a clock moved backwards is followed
    clock.Update();
    // 1001 appears once although both Now and Update saw it, and the repeated reads of 1000 add
    // nothing.
    EXPECT_EQ(told, (std::vector<std::int64_t>{1000, 1001, 999}));
}

TEST_F(ClockTest, SecondsLeftIsNeverNegative) {
    clock.Init();
    // The device shows 1000, so 900 would give -100 and is raised to 0, while 1060 gives 60.
    const std::pair<std::int64_t, std::int64_t> cases[] = {{900, 0}, {1000, 0}, {1001, 1}, {1060, 60}};
    for (const auto& [stamp, left] : cases) EXPECT_EQ(clock.GetSecondsLeft(stamp), left) << stamp;
}

TEST(ClockReadTest, SecondsLeftReadsTheDeviceClockOnce) {
    // A device clock that ticks on every read: two readings would cross into the next second.
    std::int64_t device = 99;
    Clock clock([&] { return device++; });
    clock.Init();
    device = 100;
    EXPECT_EQ(clock.GetSecondsLeft(100), 0);
    device = 100;
    // A single reading sees 100 and answers 101 - 100 = 1. Taking a second reading for the
    // subtraction would see 101 and answer 0.
    EXPECT_EQ(clock.GetSecondsLeft(101), 1);
}

TEST(ClockReadTest, QueriesAnswerResolvedPromises) {
    Clock clock([] { return std::int64_t{86400}; });
    std::int64_t unix = 0;
    // Works without Init, and the promise is already resolved, so the callback fills the local
    // before the next line.
    clock.GetUnixNow()->Done([&](const std::int64_t& v) { unix = v; });
    EXPECT_EQ(unix, 86400);
    DateTime local;
    clock.GetNow()->Done([&](const DateTime& d) { local = d; });
    // Compared as seconds since 1970, so the check names no particular offset for the date.
    EXPECT_EQ(local.ToUnixSeconds(), 86400);
}

TEST(ClockReadTest, FollowsTheEnginesDeviceClockByDefault) {
    // The runtime has to exist first: a clock built without arguments reads the device clock that
    // the runtime provides.
    platform::Runtime runtime;
    runtime.unixClock().SetSeconds(5000);
    Clock clock;
    clock.Init();
    EXPECT_EQ(clock.Now().Value(), 5000);
    runtime.unixClock().AdvanceSeconds(2);
    runtime.Step(1 / 60.0f);
    clock.Update();
    // The device moved from 5000 to 5002, which leaves 5010 - 5002 = 8.
    EXPECT_EQ(clock.GetSecondsLeft(5010), 8);
}

TEST(ClockReadTest, AsAModuleOnASceneObjectItPublishesEachFrame) {
    platform::Runtime runtime;
    runtime.unixClock().SetSeconds(7000);
    auto* clock = platform::GameObject::Create("Clock")->AddComponent<Clock>();
    std::vector<std::int64_t> told;
    // The cast reaches OnValueChanged, which the test needs in order to record what is published.
    auto& second = static_cast<SecondValue&>(clock->Now());
    auto token = second.OnValueChanged.Subscribe([&](std::int64_t v) { told.push_back(v); });
    (void)token;
    runtime.Step(1 / 60.0f);
    EXPECT_TRUE(told.empty());  // nothing before the module's init
    EXPECT_EQ(clock->Init()->CurrentState(), PromiseState::Resolved);
    runtime.Step(1 / 60.0f);
    runtime.unixClock().AdvanceSeconds(1);
    runtime.Step(1 / 60.0f);
    runtime.Step(1 / 60.0f);
    // Four frames give two entries: the frame before Init is silent, and the last one sees no new
    // second.
    EXPECT_EQ(told, (std::vector<std::int64_t>{7000, 7001}));
}

TEST(ManualClockTest, SetByHandAndNotClamped) {
    platform::ScopedLogCapture log;
    ManualClock clock(100);
    // The stamp lies in the past, and this clock answers 40 - 100 = -60 where the device-driven
    // one would answer 0.
    EXPECT_EQ(clock.GetSecondsLeft(40), -60);
    std::vector<std::int64_t> told;
    auto token = static_cast<SecondValue&>(clock.Now()).OnValueChanged.Subscribe([&](std::int64_t v) { told.push_back(v); });
    (void)token;
    // The new second is published by this call itself, with no frame step or Init needed.
    clock.AddOffset(5);
    EXPECT_EQ(clock.Now().Value(), 105);
    EXPECT_EQ(told, std::vector<std::int64_t>{105});
    DateTime date;
    clock.GetNow()->Done([&](const DateTime& d) { date = d; });
    EXPECT_EQ(date, DateTime::FromUnixSeconds(105));
    EXPECT_EQ(clock.Init()->CurrentState(), PromiseState::Resolved);
    // Init resolves but leaves this warning, which is the one warning the whole test may produce.
    EXPECT_EQ(log->Messages(platform::LogLevel::Warning), std::vector<std::string>{"Module ManualClock not implemented!"});
}

}  // namespace
}  // namespace vantor::core
