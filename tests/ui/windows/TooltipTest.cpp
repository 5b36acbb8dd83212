// Tooltips: the fading view's steps on real time, and the manager's checks before asking for one.
#include <gtest/gtest.h>

#include "platform/ui/Text.h"
#include "tests/ui/windows/WindowsFixture.h"
#include "ui/adapters/RichTextWrapper.h"
#include "ui/windows/FadingTooltip.h"

using namespace wintest;

// Shows a tooltip while scaled time stands still, so the rise and the fade below can only come
// from real time.
TEST_F(WindowsFixture, TooltipRisesFadesAndReturnsOnRealTime) {
    GameObject* object = GameObject::Create<platform::ui::RectTransform>("Tooltip");
    auto* label = object->AddComponent<platform::ui::Text>();
    object->AddComponent<qorvane::utils::ui::RichTextWrapper>();
    auto* tip = object->AddComponent<FadingTooltip>();
    tip->messageText.SetTarget(object);
    platform::Time::SetTimeScale(0);

    tip->Show({100, 200}, nullptr, "+5", 0.5f, platform::Color(1, 0, 0, 1));
    EXPECT_EQ(label->text(), "+5");
    EXPECT_FLOAT_EQ(tip->transform().position().y, 210);  // first step inside Show
    // The fixture's last frame was 0.125 s, a quarter of the 0.5 s duration, so the step inside
    // Show leaves 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(label->color().a, 0.75f);
    EXPECT_FLOAT_EQ(label->color().r, 1);
    runtime.Step(0.125f);
    EXPECT_FLOAT_EQ(tip->transform().position().y, 218.75f);  // slowed by damping
    EXPECT_FLOAT_EQ(label->color().a, 0.5f);
    Frames(3);
    EXPECT_FALSE(tip->Fading());
    EXPECT_FALSE(object->activeSelf());  // back in its pool

    object->SetActive(true);
    const float y = tip->transform().position().y;
    // With a duration of zero no fade starts and the tooltip keeps its height.
    tip->Show({0, y}, nullptr, "now", 0, platform::Color(1, 1, 1, 1));
    EXPECT_FALSE(tip->Fading());
    EXPECT_FLOAT_EQ(tip->transform().position().y, y);
    // The time scale is static state that the base fixture does not restore.
    platform::Time::SetTimeScale(1);
}

// The canvas is checked before the view. Any rect satisfies the first check, so the manager's own
// transform is lent as the canvas to reach the second error.
TEST_F(WindowsFixture, TooltipNeedsItsCanvasAndItsView) {
    Init();
    manager->ShowTooltip("hi", {0, 0, 0}, 1);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Tooltip canvas is missing on WindowsManager"));
    manager->tooltipCanvas.Reset(static_cast<platform::ui::RectTransform*>(&managerObject->transform()));
    manager->ShowTooltip("hi", {0, 0, 0}, 1);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "No tooltip is specified in WindowsManager"));
}
