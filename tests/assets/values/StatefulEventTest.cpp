/*
 * Exercises the observable value StatefulEvent and two types used beside it, ValueDelta and
 * FracturedBigNumber. Listeners append text to a vector or raise counters, so one comparison
 * proves who was called, with which values and in what order. A set stores the new value, runs the
 * plain listeners, then the delta listeners. DomainReload and the big number cache are shared by
 * the process, so the tests that depend on them reset them first.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "assets/values/BigNumberExtensions.h"
#include "assets/values/FracturedBigNumber.h"
#include "assets/values/StatefulEvent.h"
#include "assets/values/ValueDelta.h"
#include "platform/base/Format.h"

using namespace vantor::core;

namespace {

enum class Phase { Idle, Playing };
// Both names are literals, so the returned view stays valid; a value outside the two enumerators
// gives an empty text.
std::string_view EnumName(Phase p) { return p == Phase::Idle ? "Idle" : p == Phase::Playing ? "Playing" : ""; }

// Its listeners capture `this`, so a recorder must stay at one address for as long as the attached
// event may raise.
struct Recorder {
    std::vector<std::string> calls;
    void Attach(StatefulEvent<int>& e, const std::string& name) {
        // The name is captured by value because the caller's string may be a temporary that dies
        // when Attach returns.
        e.AddOnValueChanged([this, name](int v) { calls.push_back(name + ":" + std::to_string(v)); });
        e.AddOnValueChangedDelta([this, name](int o, int n) {
            calls.push_back(name + ":" + std::to_string(o) + "->" + std::to_string(n));
        });
    }
};

TEST(StatefulEventTest, NotifiesEverySetInRegistrationOrder) {
    StatefulEvent<int> value(-1);
    Recorder r;
    EXPECT_EQ(value.Value(), -1);
    r.Attach(value, "a");
    r.Attach(value, "b");
    EXPECT_TRUE(r.calls.empty());

    value.SetValue(5);
    value.SetValue(5);
    // The plain listeners of both recorders come before either delta listener, although a's pair
    // was attached before b's. The second set of 5 is announced too, as 5->5: an equal value is
    // not filtered out.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"a:5", "b:5", "a:-1->5", "b:-1->5", "a:5", "b:5", "a:5->5", "b:5->5"}));

    r.calls.clear();
    // The silent 3 still becomes the old value of the next change, which is why the delta below
    // reads 3->4 and not 5->4.
    value.SetValueWithoutNotify(3);
    EXPECT_TRUE(r.calls.empty());
    value.SetValue(4);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"a:4", "b:4", "a:3->4", "b:3->4"}));
}

TEST(StatefulEventTest, ThrowingListenerStopsTheRaiseAndKeepsTheValue) {
    StatefulEvent<int> value(0);
    std::vector<std::string> calls;
    value.AddOnValueChanged([&](int) { calls.push_back("first"); });
    value.AddOnValueChanged([&](int) { throw std::runtime_error("boom"); });
    value.AddOnValueChanged([&](int) { calls.push_back("after"); });
    value.AddOnValueChangedDelta([&](int, int) { calls.push_back("delta"); });
    // The exception reaches the caller of SetValue. The 7 was stored before the raise, so it
    // stays, while the third listener and the delta listener are not reached.
    EXPECT_THROW(value.SetValue(7), std::runtime_error);
    EXPECT_EQ(value.Value(), 7);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
}

TEST(StatefulEventTest, ReentrantSetRunsAtOnce) {
    StatefulEvent<int> value(0);
    std::vector<std::string> calls;
    value.AddOnValueChanged([&](int v) {
        calls.push_back("changed " + std::to_string(v));
        // The nested set runs completely inside the outer one: "changed 2" and "1->2" are recorded
        // before the outer set reaches its delta listeners with its own pair, 0->1. The test for 1
        // ends the recursion.
        if (v == 1) value.SetValue(2);
    });
    value.AddOnValueChangedDelta([&](int o, int n) { calls.push_back(std::to_string(o) + "->" + std::to_string(n)); });
    value.SetValue(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"changed 1", "changed 2", "1->2", "0->1"}));
    EXPECT_EQ(value.Value(), 2);
}

TEST(StatefulEventTest, RemovalByTokenKeyAndConnection) {
    StatefulEvent<int> value(0);
    int a = 0, b = 0, c = 0;
    auto token = value.AddOnValueChanged([&](int) { ++a; });
    // A key lets a listener be removed without keeping a token. Sameness is decided by the key and
    // not by the callable, so the second add is dropped and b ends at 1, not 101.
    platform::ListenerKey key{&b, 1};
    value.AddOnValueChanged(key, [&](int) { ++b; });
    value.AddOnValueChanged(key, [&](int) { b += 100; });  // same key: not added twice
    {
        // The connection removes its listener when the block ends, so c counts the set to 1 and
        // misses the set to 2.
        auto connection = value.ConnectOnValueChanged([&](int) { ++c; });
        value.SetValue(1);
    }
    EXPECT_TRUE(value.RemoveOnValueChanged(token));
    EXPECT_TRUE(value.RemoveOnValueChanged(key));
    value.SetValue(2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 1);
}

TEST(StatefulEventTest, DomainReloadDropsListenersOfLiveValuesOnly) {
    // The counts below are absolute, so registrations left by earlier tests in this process have
    // to go first.
    DomainReload::Reset();
    int calls = 0;
    StatefulEvent<int> value(0);
    value.AddOnValueChanged([&](int) { ++calls; });
    value.AddOnValueChangedDelta([&](int, int) { ++calls; });
    {
        StatefulEvent<bool> shortLived(false);
        // A value registers once, with or without listeners: `value` has two and `shortLived` has
        // none, yet the count is 2.
        EXPECT_EQ(DomainReload::Count(), 2u);
    }
    // The destroyed value unregistered itself: raising does not touch it.
    EXPECT_EQ(DomainReload::Count(), 1u);
    // Drops the listeners and leaves the value usable: the next set stores 1 and calls nobody.
    DomainReload::Raise();
    value.SetValue(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(value.Value(), 1);

    // Listeners added after a reload work; after Reset() a reload no longer reaches this value.
    value.AddOnValueChanged([&](int) { ++calls; });
    // Reset forgets the registered values but leaves their listeners in place, so the raise that
    // follows finds nobody to clear and the set to 2 is still heard.
    DomainReload::Reset();
    DomainReload::Raise();
    value.SetValue(2);
    EXPECT_EQ(calls, 1);
}

TEST(StatefulEventTest, TextsByType) {
    BigNumberExtensions::ResetCache();
    // 1500 is shown as 1.50 thousands, with a comma as the decimal mark; the plain float below
    // keeps a point.
    EXPECT_EQ(StatefulEvent<BigNumber>(BigNumber(1500)).ToString(), "1,50K");
    EXPECT_EQ(StatefulEvent<bool>(true).ToString(), "True");
    EXPECT_EQ(StatefulEvent<int>(-1).ToString(), "-1");
    EXPECT_EQ(StatefulEvent<int64_t>(1700000000000).ToString(), "1700000000000");
    EXPECT_EQ(StatefulEvent<float>(0.1f).ToString(), "0.1");
    EXPECT_EQ(StatefulEvent<Phase>(Phase::Playing).ToString(), "Playing");
    EXPECT_EQ((StatefulEvent<std::pair<int, int>>({3, 4}).ToString()), "(3, 4)");
    // A null pointer prints as an empty text instead of being dereferenced.
    EXPECT_EQ(StatefulEvent<std::shared_ptr<std::string>>(nullptr).ToString(), "");
    EXPECT_TRUE(StatefulEvent<int>(4).Equals(StatefulEvent<int>(4)));
    EXPECT_FALSE(StatefulEvent<int>(4).Equals(StatefulEvent<int>(5)));
    EXPECT_EQ(StatefulEvent<int>(4).GetHashCode(), StatefulEvent<int>(4).GetHashCode());
}

TEST(ValueDeltaTest, SignAndType) {
    struct Case {
        long base, upgrade;
        float baseFloat, upgradeFloat;
        bool maxLevel;
        bool isBig;
        const char* sign;
        ValueDelta::DeltaType type;
    };
    // NaN is neither greater than nor equal to the base, so its row ends as Negative with no sign.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // With both big values at zero the float pair decides; otherwise the floats are ignored, so 10
    // to 15 is Positive although its floats fall from 9 to 1. At the maximum level the type is
    // Positive and the sign empty, even for 10 to 5.
    const Case cases[] = {
        {0, 0, 1.0f, 1.5f, false, false, "+", ValueDelta::DeltaType::Positive},
        {0, 0, 1.0f, 1.0f, false, false, "", ValueDelta::DeltaType::Constant},
        {0, 0, 2.0f, 1.0f, false, false, "", ValueDelta::DeltaType::Negative},
        {0, 0, 0.0f, nan, false, false, "", ValueDelta::DeltaType::Negative},
        {10, 5, 0.0f, 0.0f, true, true, "", ValueDelta::DeltaType::Positive},
        {10, 15, 9.0f, 1.0f, false, true, "+", ValueDelta::DeltaType::Positive},
        {10, 10, 1.0f, 9.0f, false, true, "", ValueDelta::DeltaType::Constant},
        {10, 5, 1.0f, 9.0f, false, true, "", ValueDelta::DeltaType::Negative},
    };
    for (const Case& c : cases) {
        ValueDelta d;
        d.baseValue = BigNumber(c.base);
        d.upgradeValue = BigNumber(c.upgrade);
        d.baseFloatValue = c.baseFloat;
        d.upgradeByFloatValue = c.upgradeFloat;
        d.reachedMaxLevel = c.maxLevel;
        SCOPED_TRACE(std::to_string(c.base) + " " + std::to_string(c.upgrade) + " " + std::to_string(c.upgradeFloat));
        EXPECT_EQ(d.IsBigNumber(), c.isBig);
        EXPECT_EQ(d.Sign(), c.sign);
        EXPECT_EQ(d.Type(), c.type);
        // The delta comes from the big pair in every row: 0 where the floats decide, -5 for the
        // maximum level row.
        EXPECT_EQ(d.Delta().Value(), c.upgrade - c.base);
    }
}

TEST(FracturedBigNumberTest, TextAndNotifications) {
    BigNumberExtensions::ResetCache();
    std::vector<std::string> asked;
    // Stands in for the translation lookup: it records the key and the formatted argument, then
    // appends a unit, so the test sees both what was asked and what was returned.
    LocalizedText local = [&](std::string_view key, const FormatArguments& args) {
        std::string text;
        EXPECT_EQ(args.size(), 1u);
        EXPECT_TRUE(args[0].TryToText("", text));
        asked.push_back(std::string(key) + "=" + text);
        return text + "/s";
    };
    FracturedBigNumber speed(FracturedBigNumber::PRODUCTION_SPEED);
    std::vector<std::string> calls;
    speed.Value().AddOnValueChanged([&](BigNumber v) { calls.push_back("big " + v.ToString()); });
    speed.FloatValue().AddOnValueChanged([&](float f) { calls.push_back("float " + platform::ToText(f)); });
    auto token = speed.OnValueChanged().Subscribe([&] { calls.push_back("changed"); });
    (void)token;

    speed.Set(BigNumber(999), 1.5f);
    // The common signal comes once, after both parts have been announced.
    EXPECT_EQ(calls, (std::vector<std::string>{"big 999", "float 1.5", "changed"}));
    // With 999 the text is taken from the float part, with two decimals; with 1500 it is taken
    // from the big number.
    EXPECT_EQ(speed.ToString(local), "1.50/s");
    speed.Set(BigNumber(1500), 1.5f);
    EXPECT_EQ(speed.ToString(local), "1,50K/s");
    EXPECT_EQ(asked, (std::vector<std::string>{"production_speed=1.50", "production_speed=1,50K"}));
}

}  // namespace
