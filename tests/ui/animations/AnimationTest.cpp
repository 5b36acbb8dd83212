// UI animations on real time: the button bounce and its click sound, the one-shot scale, appear,
// loop and rotation animations, and the posed animator.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerEventData.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/animations/BounceAppearAnimation.h"
#include "ui/animations/ButtonClickBounce.h"
#include "ui/animations/CustomLoopAnimation.h"
#include "ui/animations/ManualAnimator.h"
#include "ui/animations/Rotator.h"
#include "ui/animations/ScaleAnimation.h"

using namespace vantor::core;
using platform::GameObject;
using platform::Vector3;
using uitest::UiTest;

namespace {

// Drives the UI animations frame by frame with the game's time scale at zero, so that whatever
// moves must be running on real time. Tests call the animation or pointer handlers directly,
// advance with Step, and read the result from the transform, the recorded sounds or the log. The
// constructor completes one frame before pausing, because an animation started inside a call uses
// the last frame's real time step.
class Animations : public UiTest {
protected:
    Animations() {
        Step(kFrame);  // a completed frame: starts inside a call use its real time step
        platform::Time::SetTimeScale(0);
    }
    // A button object with the bounce driver; its resting scale is 2.
    ButtonClickBounce* BouncingButton() {
        // Created inactive so that the scale of 2 and the Button are in place before the driver
        // wakes. The bounce's StartScale is expected to be that 2.
        GameObject* go = GameObject::Create("Button", nullptr, nullptr, false);
        go->transform().SetLocalScale({2, 2, 2});
        button = go->AddComponent<platform::ui::Button>();
        auto* driver = go->AddComponent<ButtonClickBounce>();
        go->SetActive(true);
        return driver;
    }
    static constexpr float kFrame = 0.075f;  // half of a bounce
    platform::ui::Button* button = nullptr;
    platform::ui::PointerEventData pointer;
};

TEST_F(Animations, PressAndReleaseInOneFrameEndAtTheRestingScaleOnRealTime) {
    ButtonClickBounce* driver = BouncingButton();
    BounceAnimation* bounce = driver->bounce();
    ASSERT_NE(bounce, nullptr);
    EXPECT_EQ(bounce->StartScale(), Vector3(2, 2, 2));
    // Press and release arrive with no frame between them, so the press animation is replaced
    // before it has run. The first write of the bounce-back gives 2 * 0.9 = 1.8.
    driver->OnPointerDown(pointer);
    driver->OnPointerUp(pointer);
    EXPECT_EQ(button->transform().localScale(), Vector3(1.8f, 1.8f, 1.8f));  // the bounce-back's first write wins
    Step(kFrame);
    EXPECT_NE(button->transform().localScale(), Vector3(2, 2, 2));
    Step(kFrame);  // 0.15 s of real time with the game paused
    EXPECT_EQ(button->transform().localScale(), Vector3(2, 2, 2));
    // Three frames past the end would show a press animation that was still alive and pulling the
    // scale away from 2.
    Step(kFrame, 3);
    EXPECT_EQ(button->transform().localScale(), Vector3(2, 2, 2));
}

TEST_F(Animations, ReleaseWithoutPressAndNonInteractableButtonsDoNothing) {
    ButtonClickBounce* driver = BouncingButton();
    // Click sounds are allowed from this state on, so the silence checked at the end comes from
    // the button being non-interactable.
    SetState(AppState::ModulesInitialized);
    driver->OnPointerExit(pointer);
    Step(kFrame);
    EXPECT_EQ(button->transform().localScale(), Vector3(2, 2, 2));
    button->SetInteractable(false);
    driver->OnPointerDown(pointer);
    driver->OnPointerClick(pointer);
    EXPECT_EQ(button->transform().localScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(driver->bounce()->Clicked());
    EXPECT_TRUE(sound->played.empty());
}

TEST_F(Animations, ClickPlaysItsSoundOnlyOnceModulesAreInitialised) {
    ButtonClickBounce* driver = BouncingButton();
    driver->OnPointerClick(pointer);
    EXPECT_TRUE(sound->played.empty());
    SetState(AppState::ModulesInitialized);
    // The earlier click was dropped, not queued: one sound in total after this second click proves
    // it.
    driver->OnPointerClick(pointer);
    ASSERT_EQ(sound->played.size(), 1u);
    EXPECT_EQ(sound->played[0].path, "Sounds/button_click");
    EXPECT_EQ(sound->played[0].type, vantor::sound::SoundType::SFX);
    EXPECT_EQ(sound->played[0].volume, 1.0f);
}

TEST_F(Animations, ScaleAnimationActivatesItsObjectAndResolvesAfterItsDuration) {
    GameObject* go = GameObject::Create("Badge");
    // Starts inactive so that the activation seen below must come from Animate itself. Animate
    // also writes the zero scale at once, before any frame.
    go->SetActive(false);
    auto* scale = go->AddComponent<ScaleAnimation>();
    scale->startScale = {2, 2, 2};
    auto promise = scale->Animate();
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(go->transform().localScale(), Vector3(0, 0, 0));
    int frames = 0;
    // The limit of 40 frames ends the loop when the promise never settles, so the test fails
    // instead of hanging.
    while (promise->CurrentState() == PromiseState::Pending && frames < 40) {
        Step(0.1f);
        ++frames;
    }
    EXPECT_EQ(promise->CurrentState(), PromiseState::Resolved);
    // At 0.1 s a frame, ten or eleven frames make about one second; the spare frame allows for
    // rounding in the summed time.
    EXPECT_GE(frames, 10);
    EXPECT_LE(frames, 11);
    EXPECT_GT(go->transform().localScale().x, 1.7f);  // the last write is for the last t below 1

    auto stopped = scale->Animate();
    Step(0.1f, 3);
    // Switching the object off in mid-run leaves the promise pending for good, neither resolved
    // nor rejected. Code that waits on it must not count on being called back.
    go->SetActive(false);
    Step(0.1f, 20);
    EXPECT_EQ(stopped->CurrentState(), PromiseState::Pending);
}

TEST_F(Animations, BounceAppearFollowsItsCurvesAndTheAlphaGroup) {
    GameObject* go = GameObject::Create("Element");
    auto* appear = go->AddComponent<BounceAppearAnimation>();
    appear->canvas.Reset(go->AddComponent<platform::ui::CanvasGroup>());
    struct Case {
        bool showing;
        float t, alpha, scale;
    };
    // Showing uses t for both values. Hiding fades alpha as 1 - t while the scale still follows t:
    // at t = 0.25 alpha is 0.75 and scale 0.25, and at t = 1 alpha is 0 and scale 1.
    for (const Case& c : {Case{true, 0.5f, 0.5f, 0.5f}, Case{false, 0.25f, 0.75f, 0.25f}, Case{true, 1, 1, 1},
                          Case{false, 1, 0, 1}}) {
        if (c.showing)
            appear->ProcessShowing(c.t);
        else
            appear->ProcessHiding(c.t);
        EXPECT_FLOAT_EQ(appear->canvas->alpha(), c.alpha) << c.showing << " " << c.t;
        EXPECT_FLOAT_EQ(go->transform().localScale().y, c.scale) << c.showing << " " << c.t;
    }
}

TEST_F(Animations, LoopsAndRotationsKeepMovingWhileTheGameIsPaused) {
    // Inactive until delay and speed are set, so both components start with their final values.
    GameObject* go = GameObject::Create("Spinner", nullptr, nullptr, false);
    auto* loop = go->AddComponent<CustomLoopAnimation>();
    loop->delay = 0.25f;
    auto* rotator = go->AddComponent<Rotator>();
    rotator->speed = 90;
    go->SetActive(true);
    Step(0.1f, 2);  // still within the delay
    EXPECT_EQ(loop->time, 0.0f);
    // The third step brings the total to 0.3 s, past the 0.25 s delay. The loop then counts that
    // whole step, 0.1, and not just the 0.05 beyond the delay.
    Step(0.1f);
    EXPECT_NEAR(loop->time, 0.1f, 1e-6f);
    Step(0.1f, 10);
    EXPECT_LT(loop->time, 1.0f);  // wrapped
    // The rotator has no delay, so all 13 steps count: 1.3 s at 90 degrees a second is 117
    // degrees. The floor term folds larger angles into 0 to 360 and is zero here.
    EXPECT_NEAR(go->transform().localEulerAngles().z, 90.0f * 1.3f - 360.0f * std::floor(90.0f * 1.3f / 360.0f), 1e-2f);
}

TEST_F(Animations, ManualAnimatorPosesByIndexAndByName) {
    GameObject* go = GameObject::Create("Posed");
    auto* animator = go->AddComponent<platform::Animator>();
    platform::AnimationState pose;
    pose.name = "State";
    pose.length = 1;
    animator->AddState(pose);
    auto* manual = go->AddComponent<ManualAnimator>();
    manual->stateNames = {"State"};
    // Comes after stateNames is assigned, since the hashes are made from those names.
    manual->FillStateHashes();
    struct Case {
        float t;
        bool byName;
        float posed;
    };
    // The posed time is kept short of 1, with a different cap per overload: 0.99 by index and
    // 0.999 by name. Negative input becomes 0, and 0.25 passes through unchanged.
    for (const Case& c : {Case{1, false, 0.99f}, Case{1, true, 0.999f}, Case{-0.5f, false, 0}, Case{0.25f, true, 0.25f},
                          Case{0.9999999f, false, 0.99f}}) {
        if (c.byName)
            manual->Evaluate(c.t, std::string_view("State"));
        else
            manual->Evaluate(c.t, 0);
        EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, c.posed) << c.t << " " << c.byName;
    }
    manual->SetAnimating(false);
    EXPECT_FALSE(manual->IsAnimating());
    // Index 3 lies outside the single state name. That is logged as one error and not thrown, and
    // the total of 1 also shows that the evaluations above logged none.
    manual->Evaluate(0.5f, 3);
    EXPECT_EQ(log->Count(platform::LogLevel::Error), 1u);
}

}  // namespace
