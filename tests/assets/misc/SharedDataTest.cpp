// Curve asset, custom animation on the timer, and the advertising identifier.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/misc/Curve.h"
#include "assets/misc/CustomAnimation.h"
#include "assets/misc/MiscTypes.h"
#include "assets/misc/MobileUtils.h"
#include "assets/misc/ObjectExtensions.h"
#include "assets/save/Json.h"
#include "kernel/promises/Promise.h"
#include "kernel/timer/CoroutineTimer.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/device/Device.h"
#include "platform/input/InputSystem.h"
#include "platform/runtime/Runtime.h"

using platform::LogLevel;
using vantor::core::PromiseState;
using vantor::core::shareddata::Curve;
using vantor::core::shareddata::CustomAnimation;

namespace {

// A quarter of a second is exact in binary, so four frames add up to exactly 1 and no rounding
// blurs the frame counts below.
constexpr float kFrame = 0.25f;

// The value a resolved promise gives its callbacks ("<pending>" otherwise).
template <typename T>
std::string ValueOf(const vantor::core::IPromisePtr<T>& promise) {
    std::string value = "<pending>";
    promise->Done([&](const T& v) { value = v; });
    return value;
}

// Gives a test a booted runtime with a running coroutine timer. The runtime is booted before the
// timer is created, and Init follows before a test uses it.
class WithTimer : public ::testing::Test {
protected:
    void SetUp() override {
        vantor::core::RegisterMiscTypes();
        runtime.Boot();
        timer = vantor::core::CoroutineTimer::Create();
        timer->Init();
    }
    // The source is static, and the ones set by the tests capture local variables by reference, so
    // it must be removed before another test could call it.
    void TearDown() override { platform::device::Device::SetAdvertisingIdSource(nullptr); }

    platform::ScopedLogCapture log;
    platform::Runtime runtime;
    vantor::core::CoroutineTimer* timer = nullptr;
};

TEST(Curves, NewCurvesAreTheIdentityAndReadTheirKeys) {
    vantor::core::RegisterMiscTypes();
    Curve curve;
    CustomAnimation animation;
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
        EXPECT_FLOAT_EQ(curve.Evaluate(t), t);
        EXPECT_FLOAT_EQ(animation.curve.Evaluate(t), t);
    }
    EXPECT_EQ(animation.duration, 1.0f);

    // A curve asset as content stores it: keys with tangents; floats written from their own text.
    auto read = vantor::core::Json::Deserialize<Curve>(
        R"({"curve":{"keys":[{"time":0,"value":1,"inTangent":0,"outTangent":0},{"time":2,"value":3}]}})");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->curve.keys.size(), 2u);
    EXPECT_FLOAT_EQ(read->Evaluate(0.0f), 1.0f);
    // Past the last key at time 2 the curve holds that key's value instead of continuing its
    // slope.
    EXPECT_FLOAT_EQ(read->Evaluate(5.0f), 3.0f);
    CustomAnimation tenth;
    // The line climbs from 0.1 to 1 over one unit of time, a slope of 0.9. That slope appears as
    // the tangents facing each other in the expected text, while the two outer tangents are 0.
    tenth.curve = platform::AnimationCurve::Linear(0, 0.1f, 1, 1);
    const std::string json = vantor::core::Json::Serialize(tenth);
    EXPECT_EQ(json,
              R"({"curve":{"keys":[{"time":0.0,"value":0.1,"inTangent":0.0,"outTangent":0.9},)"
              R"({"time":1.0,"value":1.0,"inTangent":0.9,"outTangent":0.0}]},"duration":1.0})");
    auto back = vantor::core::Json::Deserialize<CustomAnimation>(json);
    ASSERT_TRUE(back);
    // Reading the text back must give an equal curve, so the short form of the floats loses
    // nothing.
    EXPECT_EQ(back->curve, tenth.curve);

    // Bad keys: a warning, the curve keeps its value.
    auto bad = vantor::core::Json::Deserialize<Curve>(R"({"curve":{"keys":7}})");
    // The bad part does not fail the whole object: it is still created, and its curve is the
    // identity of a new one.
    ASSERT_TRUE(bad);
    EXPECT_FLOAT_EQ(bad->Evaluate(0.5f), 0.5f);
}

TEST_F(WithTimer, CustomAnimationCallsTheHandlerEachFrameAndFinishesOnce) {
    CustomAnimation animation;
    // The value is 10 + 10t, so it starts at 10, ends at 20 and never falls, whatever the exact
    // frame steps are.
    animation.curve = platform::AnimationCurve::Linear(0, 10, 1, 20);
    animation.duration = 1.0f;
    std::vector<float> values;
    // Stores how many values had arrived when the finish handler ran. One entry proves a single
    // finish, and a number equal to the final count proves that no value came later.
    std::vector<size_t> finishedAfter;
    animation.Animate(*timer, [&](float v) { values.push_back(v); }, [&] { finishedAfter.push_back(values.size()); });
    runtime.StepFrames(10, kFrame);
    // Steps at 0, .25, .5, .75, 1 (a step landing on 1) and the final 1.
    ASSERT_GE(values.size(), 5u);
    EXPECT_FLOAT_EQ(values.front(), 10.0f);
    EXPECT_FLOAT_EQ(values.back(), 20.0f);
    for (size_t i = 1; i < values.size(); ++i) EXPECT_GE(values[i], values[i - 1]);
    ASSERT_EQ(finishedAfter.size(), 1u);
    EXPECT_EQ(finishedAfter[0], values.size());  // right after the last value

    // Without a finish handler it simply runs.
    values.clear();
    animation.Animate(*timer, [&](float v) { values.push_back(v); });
    runtime.StepFrames(10, kFrame);
    EXPECT_FLOAT_EQ(values.back(), 20.0f);
}

TEST_F(WithTimer, AdvertisingIdentifierAndItsFallbacks) {
    const std::string deviceId = platform::device::Device::DeviceUniqueIdentifier();
    // One answer from the platform and what should follow from it. An empty error text means that
    // no error may be logged.
    struct Case {
        platform::device::AdvertisingIdAnswer answer;
        bool expectDeviceId;
        std::string error;
    };
    // Only the first answer is used. An empty identifier, an all-zero one and one whose flag is
    // false each lead to the device id, with the platform's error text appended to the log message
    // even when it is empty.
    const std::vector<Case> cases = {
        {{"ad-1234", true, ""}, false, ""},
        {{"", true, "no service"}, true, "Cannot get Advertising Identifier: no service"},
        // Limited ad tracking: the platform answers zeros; the player's opt-out is honoured.
        {{"00000000-0000-0000-0000-000000000000", true, ""}, true, "Cannot get Advertising Identifier: "},
        {{"ad-1234", false, ""}, true, "Cannot get Advertising Identifier: "},
    };
    for (const Case& c : cases) {
        log->Clear();
        // This source answers inside the request, so the promise is already resolved when
        // GetAdvertisingId returns and no frame is needed.
        platform::device::Device::SetAdvertisingIdSource([&c](auto callback) { callback(c.answer); });
        auto id = vantor::helpers::MobileUtils::GetAdvertisingId(*timer);
        ASSERT_EQ(id->CurrentState(), PromiseState::Resolved);
        EXPECT_EQ(ValueOf(id), c.expectDeviceId ? deviceId : c.answer.identifier);
        EXPECT_EQ(log->Messages(LogLevel::Error),
                  c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});
    }

    // No answer: the device id after 5 s of real time; a late answer changes nothing.
    platform::device::Device::AdvertisingIdCallback pending;
    // Keeps the callback instead of answering, so the test decides when the late answer comes.
    platform::device::Device::SetAdvertisingIdSource([&](auto callback) { pending = callback; });
    auto id = vantor::helpers::MobileUtils::GetAdvertisingId(*timer);
    // Nineteen frames are 4.75 s, just short of the limit; two more make 5.25 s and pass it.
    runtime.StepFrames(19, kFrame);
    EXPECT_EQ(id->CurrentState(), PromiseState::Pending);
    runtime.StepFrames(2, kFrame);
    ASSERT_EQ(id->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(ValueOf(id), deviceId);
    // Drops whatever the timeout itself logged, so the check at the end covers the late answer
    // alone.
    log->Clear();
    pending({"ad-late", true, ""});
    EXPECT_EQ(ValueOf(id), deviceId);
    EXPECT_TRUE(log->Messages().empty());
}

TEST_F(WithTimer, TouchingUiFollowsThePointerOverUiTest) {
    auto& input = platform::InputSystem::Main();
    input.Reset();
    input.AttachTo(runtime);
    // Treats everything left of x = 50 as UI. The pointer positions below are chosen on either
    // side of that edge.
    input.SetPointerOverUiQuery([](platform::Vector2 p) { return p.x < 50; });
    input.PushPointerMove(10, 10);
    // A pushed event is followed by a frame before the result is read, so the input system can
    // take it in.
    runtime.Step(kFrame);
    EXPECT_TRUE(vantor::helpers::MobileUtils::IsTouchingUI());
    input.PushPointerMove(100, 10);
    runtime.Step(kFrame);
    EXPECT_FALSE(vantor::helpers::MobileUtils::IsTouchingUI());
    // A touch (the held button) over the UI.
    input.PushPointerDown(20, 10);
    runtime.Step(kFrame);
    EXPECT_TRUE(vantor::helpers::MobileUtils::IsTouchingUI());
    // Releases the button and removes the query, as the input system is shared and would carry
    // both into later tests.
    input.PushPointerUp(20, 10);
    input.SetPointerOverUiQuery(nullptr);
    input.Reset();
}

}  // namespace
