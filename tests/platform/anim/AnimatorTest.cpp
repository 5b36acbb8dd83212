/*
 * Runs an animator on an object tree inside a booted runtime, to check that tracks reach
 * transforms and bound properties. Track paths are resolved from the animator's own object. Frames
 * stepped by the runtime move the state on, while Play poses at once.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"

using namespace platform;

namespace {

struct AnimatorOnObject : ::testing::Test {
    Runtime runtime;
    GameObject* root = nullptr;
    GameObject* icon = nullptr;
    Animator* animator = nullptr;
    float alpha = -1;

    void SetUp() override {
        runtime.Boot();
        root = GameObject::Create("Root");
        icon = GameObject::Create("Icon", &root->transform());
        animator = root->AddComponent<Animator>();
        AnimationState pop;
        pop.name = "Pop";
        // An empty path means the animator's own object. The curves end at 1 s, so normalised time
        // and seconds are the same number. The alpha track goes to the setter bound below, and
        // Missing names no object, so that track must be passed over without stopping the others.
        pop.tracks = {{"", "localScale.x", AnimationCurve::Linear(0, 0, 1, 2)},
                      {"Icon", "localPosition.y", AnimationCurve::Linear(0, 0, 1, 10)},
                      {"Icon", "localEulerAngles.z", AnimationCurve::Linear(0, 0, 1, 90)},
                      {"", "alpha", AnimationCurve::Linear(0, 1, 1, 0)},
                      {"Missing", "localScale.y", AnimationCurve::Linear(0, 0, 1, 1)}};
        animator->AddState(pop);
        animator->BindProperty("", "alpha", [this](float v) { alpha = v; });
    }
};

}  // namespace

TEST_F(AnimatorOnObject, PosesTransformsAndBoundPropertiesAtANormalisedTime) {
    animator->Play("Pop", 0, 0.5f);
    EXPECT_FLOAT_EQ(root->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(root->transform().localScale().y, 1.0f);  // other axes kept
    EXPECT_FLOAT_EQ(icon->transform().localPosition().y, 5.0f);
    EXPECT_NEAR(icon->transform().localEulerAngles().z, 45.0f, 1e-3f);
    EXPECT_FLOAT_EQ(alpha, 0.5f);
}

TEST_F(AnimatorOnObject, FramesAdvanceItOnlyWhileEnabled) {
    animator->Play("Pop", 0, 0);
    // Five frames of 0.1 s reach 0.5 s, so y is 5; the three frames after disabling add nothing.
    runtime.StepFrames(5, 0.1f);
    EXPECT_NEAR(icon->transform().localPosition().y, 5.0f, 1e-4f);
    animator->SetEnabled(false);
    runtime.StepFrames(3, 0.1f);
    EXPECT_NEAR(icon->transform().localPosition().y, 5.0f, 1e-4f);
    animator->Play(Animator::StringToHash("Pop"), 0, 0.99f);  // posing a disabled animator
    EXPECT_NEAR(icon->transform().localPosition().y, 9.9f, 1e-4f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.99f);
}

TEST_F(AnimatorOnObject, UnscaledModeIgnoresTheTimeScale) {
    Time::SetTimeScale(0);
    animator->Play("Pop", 0, 0);
    runtime.StepFrames(2, 0.1f);
    EXPECT_FLOAT_EQ(alpha, 1.0f);
    animator->updateMode = AnimatorUpdateMode::UnscaledTime;
    runtime.StepFrames(2, 0.1f);
    // The two frames at time scale 0 added nothing, so 0.2 s of unscaled time gives 1 - 0.2 = 0.8.
    EXPECT_NEAR(alpha, 0.8f, 1e-5f);
    Time::SetTimeScale(1);
}

TEST_F(AnimatorOnObject, ADestroyedTargetIsSkipped) {
    // The Icon tracks lose their object here, and the tracks around them must still be written.
    Object::DestroyImmediate(icon);
    animator->Play("Pop", 0, 0.25f);
    EXPECT_FLOAT_EQ(root->transform().localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(alpha, 0.75f);
}
