// The fade window animation over whole batches: alpha per frame at the manager's default step,
// clamped once the fade is complete, and the same for a hide, which also starts in its call.
#include <gtest/gtest.h>

#include "tests/ui/windows/WindowsFixture.h"
#include "ui/windows/FadeWindowAnimation.h"

using namespace wintest;

TEST_F(WindowsFixture, FadeAlphaPerFrameOfAHalfSecondBatchAtEighthSeconds) {
    FullA* prefab = Template<FullA>(true, false);
    prefab->gameObject()->AddComponent<FadeWindowAnimation>();
    prefab->animationObject.Reset(prefab->gameObject());
    Init();
    ASSERT_FLOAT_EQ(manager->animationDuration, 0.5f);
    runtime.Step(0.125f);
    FullA* a = ShowNow<FullA>();
    auto* group = a->GetComponent<platform::ui::CanvasGroup>();
    std::vector<float> alphas{group->alpha()};
    for (int i = 0; i < 4; ++i) {
        runtime.Step(0.125f);
        alphas.push_back(group->alpha());
    }
    // Speed 2: the fade is complete halfway through the batch and stays clamped at 1.
    EXPECT_EQ(alphas, (std::vector<float>{0, 0.5f, 1, 1, 1}));
    EXPECT_FALSE(manager->IsShowingAnimation());

    // A hide while idle starts in the call as well, with t = 0.
    a->Hide();
    alphas = {group->alpha()};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(a->IsShown());
        runtime.Step(0.125f);
        alphas.push_back(group->alpha());
    }
    EXPECT_EQ(alphas, (std::vector<float>{1, 0.5f, 0, 0, 0}));
    EXPECT_FALSE(a->IsShown());
    EXPECT_FALSE(manager->IsShowingAnimation());
}
