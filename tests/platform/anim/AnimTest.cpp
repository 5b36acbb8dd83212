/*
 * Checks curve evaluation, colour gradients and the player that poses bound properties from named
 * states. The curve and gradient tests build keys by hand and compare Evaluate with values worked
 * out from the formula. The player tests share a fixture whose setters write into two floats.
 * Control runs from Play or Update through a state's tracks to their curves, and then to the
 * setter bound under the same path and property.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/anim/AnimationCurve.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/anim/Gradient.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"

using namespace platform;

namespace {
constexpr float Inf = std::numeric_limits<float>::infinity();

// The window fade's scale curve: 1.2 at 0 falling to 1 at 1, flat at both keys.
AnimationCurve FadeScaleCurve() { return AnimationCurve{Keyframe(0, 1.2f, 0, 0), Keyframe(1, 1.0f, 0, 0)}; }
}  // namespace

// With both tangents 0 the curve is 1.2 - 0.2 * (3t^2 - 2t^3). At t = 0.25 the bracket is 0.1875 -
// 0.03125 = 0.15625, which gives 1.16875, where a straight line would give 1.15.
TEST(AnimationCurve, HermiteWithFlatTangentsIsNotLinear) {
    AnimationCurve curve = FadeScaleCurve();
    EXPECT_NEAR(curve.Evaluate(0.25f), 1.16875f, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(0.5f), 1.1f, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(0.75f), 1.03125f, 1e-6f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0), 1.2f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 1.0f);
}

TEST(AnimationCurve, EndsAreClampedOutsideTheKeys) {
    AnimationCurve curve = FadeScaleCurve();
    for (float t : {-100.0f, -0.5f, -Inf}) EXPECT_FLOAT_EQ(curve.Evaluate(t), 1.2f) << t;
    for (float t : {1.5f, 2.0f, 1e9f, Inf}) EXPECT_FLOAT_EQ(curve.Evaluate(t), 1.0f) << t;
    // NaN lies on neither side of the keys, so it is passed on and not clamped to an end value.
    EXPECT_TRUE(std::isnan(curve.Evaluate(std::numeric_limits<float>::quiet_NaN())));
}

TEST(AnimationCurve, FactoryCurves) {
    // Linear and EaseInOut take start time, start value, end time and end value. Linear(2, 10, 4,
    // 20) at 2.5 is a quarter of the way, so 10 + 0.25 * 10 = 12.5; before 2 and after 4 it stays
    // at 10 and 20.
    struct Case {
        const char* name;
        AnimationCurve curve;
        float time, want;
    } cases[] = {
        {"linear mid", AnimationCurve::Linear(0, 0, 1, 1), 0.3f, 0.3f},
        {"linear offset", AnimationCurve::Linear(2, 10, 4, 20), 3.0f, 15.0f},
        {"linear quarter", AnimationCurve::Linear(2, 10, 4, 20), 2.5f, 12.5f},
        {"linear before", AnimationCurve::Linear(2, 10, 4, 20), 0.0f, 10.0f},
        {"linear after", AnimationCurve::Linear(2, 10, 4, 20), 9.0f, 20.0f},
        {"linear falling", AnimationCurve::Linear(0, 1, 1, 0), 0.8f, 0.2f},
        {"ease in-out mid", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {"ease in-out slow start", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"constant", AnimationCurve::Constant(0, 1, 3), 0.4f, 3.0f},
        {"empty range linear", AnimationCurve::Linear(1, 5, 1, 9), 7.0f, 5.0f},
    };
    for (auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.want, 1e-5f) << c.name;
    EXPECT_EQ(AnimationCurve::Linear(1, 5, 1, 9).length(), 1);
}

TEST(AnimationCurve, DegenerateCurves) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    AnimationCurve single{Keyframe(3, 7)};
    EXPECT_EQ(single.Evaluate(-1), 7.0f);
    EXPECT_EQ(single.Evaluate(10), 7.0f);
}

TEST(AnimationCurve, InfiniteTangentMakesAStep) {
    // Keyframe takes time, value, in-tangent and out-tangent. An infinite out-tangent holds the
    // left value up to the next key, so 0.999 still gives 0 while 1.0 already gives the second
    // key's 1.
    AnimationCurve curve{Keyframe(0, 0, 0, Inf), Keyframe(1, 1, 0, Inf), Keyframe(2, 5, 0, 0)};
    EXPECT_EQ(curve.Evaluate(0.5f), 0.0f);
    EXPECT_EQ(curve.Evaluate(0.999f), 0.0f);
    EXPECT_EQ(curve.Evaluate(1.0f), 1.0f);
    EXPECT_EQ(curve.Evaluate(1.5f), 1.0f);
    // An infinite in-tangent on the right key also steps.
    AnimationCurve in{Keyframe(0, 2, 0, 0), Keyframe(1, 4, Inf, 0)};
    EXPECT_EQ(in.Evaluate(0.9f), 2.0f);
}

TEST(AnimationCurve, KeysOutOfOrderAndAddKey) {
    AnimationCurve unordered{Keyframe(1, 1.0f, 0, 0), Keyframe(0, 1.2f, 0, 0)};
    EXPECT_NEAR(unordered.Evaluate(0.25f), 1.16875f, 1e-6f);

    AnimationCurve curve;
    // AddKey returns the index after ordering by time: the key at 0 goes in front of the one at 1
    // and gets 0, then 0.5 lands between them at 1.
    EXPECT_EQ(curve.AddKey(Keyframe(1, 1)), 0);
    EXPECT_EQ(curve.AddKey(Keyframe(0, 0)), 0);
    EXPECT_EQ(curve.AddKey(Keyframe(0.5f, 2)), 1);
    EXPECT_EQ(curve.AddKey(Keyframe(0.5f, 9)), -1);  // a key at that time exists
    EXPECT_EQ(curve.keys[1].value, 2.0f);
    // The keys at 0, 0.5 and 1 become 0.5, 1 and 2, so the moved key ends up at index 2.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(2, 3)), 2);
    EXPECT_EQ(curve.keys.front().time, 0.5f);
    EXPECT_EQ(curve.MoveKey(5, Keyframe(2, 3)), -1);
    curve.RemoveKey(0);
    curve.RemoveKey(-1);
    EXPECT_EQ(curve.length(), 2);
}

TEST(AnimationCurve, SlopedTangentsFollowTheHermiteBasis) {
    // A key at 0 with out-slope 2 and a key at 2 with in-slope -1: h(t) over t = (x - 0) / 2.
    AnimationCurve curve{Keyframe(0, 1, 0, 2), Keyframe(2, 3, -1, 0)};
    float t = 0.5f;
    // Tangents are slopes per unit of time, so they are scaled by the segment length 2: 2 becomes
    // 4 and -1 becomes -2. At t = 0.5 the terms are 0.5 + 0.5 + 0.25 + 1.5 = 2.75.
    float want = (2 * t * t * t - 3 * t * t + 1) * 1 + (t * t * t - 2 * t * t + t) * 4 +
                 (t * t * t - t * t) * -2 + (-2 * t * t * t + 3 * t * t) * 3;
    EXPECT_NEAR(curve.Evaluate(1.0f), want, 1e-6f);
}

TEST(Gradient, BlendInterpolatesColourAndAlphaApart) {
    Gradient g;
    // Colour runs over 0 to 1 but alpha over 0 to 0.5, so time 0.25 is a quarter of the way in
    // colour and half of the way in alpha.
    g.SetKeys({{Color::red(), 0.0f}, {Color::blue(), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 0.5f}});
    Color mid = g.Evaluate(0.25f);
    EXPECT_NEAR(mid.r, 0.75f, 1e-6f);
    EXPECT_NEAR(mid.g, 0.0f, 1e-6f);
    EXPECT_NEAR(mid.b, 0.25f, 1e-6f);
    EXPECT_NEAR(mid.a, 0.5f, 1e-6f);
    EXPECT_EQ(g.Evaluate(0.75f).a, 0.0f);  // after the last alpha key
    EXPECT_EQ(g.Evaluate(-3), Color::red());
    EXPECT_EQ(g.Evaluate(7), Color(0, 0, 1, 0));
}

TEST(Gradient, FixedModeTakesTheNextKey) {
    Gradient g;
    g.mode = GradientMode::Fixed;
    // The keys are given out of order and must still be searched by time. The key taken is the
    // first at or after the time: 0.3 is still red, 0.31 already green.
    g.SetKeys({{Color::blue(), 1.0f}, {Color::red(), 0.3f}, {Color::green(), 0.6f}}, {});
    struct Case {
        float time;
        Color want;
    } cases[] = {{0.0f, Color::red()}, {0.3f, Color::red()}, {0.31f, Color::green()},
                 {0.6f, Color::green()}, {0.9f, Color::blue()}, {1.0f, Color::blue()}};
    for (auto& c : cases) EXPECT_EQ(g.Evaluate(c.time), c.want) << c.time;
}

TEST(Gradient, DefaultIsOpaqueWhite) {
    EXPECT_EQ(Gradient().Evaluate(0.4f), Color::white());
    Gradient none;
    none.colorKeys.clear();
    none.alphaKeys.clear();
    EXPECT_EQ(none.Evaluate(0.4f), Color::white());
}

namespace {
struct PosedPlayer : ::testing::Test {
    AnimationPlayer player;
    // No track curve yields -1, so a field that still holds it shows that its setter was not
    // called.
    float scale = -1, alpha = -1;
    void SetUp() override {
        AnimationState pop;
        pop.name = "Pop";
        pop.tracks = {{"", "localScale", AnimationCurve::Linear(0, 0, 2, 1)},
                      {"Icon", "alpha", AnimationCurve::Linear(0, 1, 2, 0)}};
        // Pop sets no length; it gets 2 s from the last key time of its tracks.
        player.AddState(pop);
        AnimationState spin;
        spin.name = "Spin";
        spin.loop = true;
        spin.length = 1;
        spin.tracks = {{"", "localScale", AnimationCurve::Linear(0, 10, 1, 20)}};
        player.AddState(spin);
        player.Bind("", "localScale", [this](float v) { scale = v; });
        player.Bind("Icon", "alpha", [this](float v) { alpha = v; });
    }
};
}  // namespace

TEST_F(PosedPlayer, PlayPosesAtANormalisedTimeAtOnce) {
    player.enabled = false;  // posing works on a player that does not run
    // The time is a fraction of the 2 s state, so the curves are read at 0.5 s, and Play calls the
    // setters itself without waiting for an Update.
    player.Play("Pop", 0, 0.25f);
    EXPECT_FLOAT_EQ(scale, 0.25f);
    EXPECT_FLOAT_EQ(alpha, 0.75f);
    player.Update(1.0f);  // disabled: time holds
    EXPECT_FLOAT_EQ(scale, 0.25f);
    player.Play(AnimationPlayer::StringToHash("Pop"), 0, 0.999f);
    EXPECT_NEAR(scale, 0.999f, 1e-6f);
    AnimationStateInfo info = player.GetCurrentStateInfo(0);
    EXPECT_TRUE(info.valid);
    EXPECT_EQ(info.name, "Pop");
    EXPECT_EQ(info.nameHash, AnimationPlayer::StringToHash("Pop"));
    EXPECT_FLOAT_EQ(info.length, 2.0f);
}

TEST_F(PosedPlayer, UpdateAdvancesBySpeedAndHoldsTheEndOfANonLoopingState) {
    player.Play("Pop");
    EXPECT_FLOAT_EQ(scale, 0.0f);
    player.speed = 2;
    player.Update(0.25f);  // 0.5 s of a 2 s state
    EXPECT_FLOAT_EQ(scale, 0.25f);
    // At speed 2 this adds 10 s and passes the end. The pose stops at the last key, but the
    // normalised time goes on above 1.
    player.Update(5.0f);
    EXPECT_FLOAT_EQ(scale, 1.0f);
    EXPECT_GT(player.GetCurrentStateInfo(0).normalizedTime, 1.0f);
    // Playing the current state with KeepTime does not restart it; another time does.
    player.Play("Pop");
    EXPECT_FLOAT_EQ(scale, 1.0f);
    player.Play("Pop", -1, 0);
    EXPECT_FLOAT_EQ(scale, 0.0f);
}

TEST_F(PosedPlayer, LoopingStateWrapsAndAHigherLayerOverrides) {
    player.Play("Spin", 0, 0);
    // 1.25 s in a 1 s loop wraps to 0.25, which gives 10 + 0.25 * 10 = 12.5.
    player.Update(1.25f);
    EXPECT_FLOAT_EQ(scale, 12.5f);
    player.Play("Pop", 1, 0.5f);
    EXPECT_FLOAT_EQ(scale, 0.5f);  // layer 1 wrote after layer 0
    EXPECT_EQ(player.layerCount(), 2);
    player.StopLayer(1);
    // With layer 1 stopped, layer 0 shows through again. It has reached 1.5 s, which wraps to 0.5
    // and gives 15.
    player.Update(0.25f);
    EXPECT_FLOAT_EQ(scale, 15.0f);
}

TEST_F(PosedPlayer, BadRequestsWarnAndChangeNothing) {
    ScopedLogCapture log;
    player.Play("Pop", 0, 0.5f);
    player.Play("Missing", 0, 0.1f);
    player.Play("Pop", AnimationPlayer::MaxLayers, 0.1f);
    player.Play("Pop", -2, 0.1f);
    EXPECT_EQ(log->Count(LogLevel::Warning), 3u);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "Animation state Missing could not be found"));
    EXPECT_EQ(player.GetCurrentStateInfo(0).name, "Pop");
    EXPECT_FLOAT_EQ(scale, 0.5f);
    EXPECT_FALSE(player.GetCurrentStateInfo(3).valid);
    EXPECT_THROW(player.AddState(AnimationState{}), ArgumentException);
}

TEST_F(PosedPlayer, UnboundTracksAreSkippedAndSettersMayUnbindThemselves) {
    player.Unbind("Icon", "alpha");
    // Binding the same path and property again replaces the fixture's setter. The new one unbinds
    // itself while the player is calling it, so the player must not rely on the binding still
    // being there when the setter returns.
    player.Bind("", "localScale", [this](float v) {
        scale = v;
        player.Unbind("", "localScale");
    });
    player.Play("Pop", 0, 0.5f);
    EXPECT_FLOAT_EQ(scale, 0.5f);
    EXPECT_EQ(alpha, -1.0f);
    player.Play("Pop", 0, 1.0f);
    EXPECT_FLOAT_EQ(scale, 0.5f);  // unbound by its own call
}
