// The shared top bar follows the full-screen windows that ask for it; root canvases fit their
// safe area.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/pools/AppLookups.h"
#include "ui/windows/TopBar.h"
#include "tests/ui/windows/WindowsFixture.h"

using namespace wintest;
using Strings = std::vector<std::string>;

namespace {

WINTEST_WINDOW(WithBar, Window);
WINTEST_WINDOW(WithoutBar, Window);

struct TopBarFixture : WindowsFixture {
    TopBar* bar = nullptr;
    GameObject* backButton = nullptr;
    TopBarFixture() {
        auto& r = platform::reflect::TypeRegistry::Default();
        if (!r.Find<WithBar>()) {
            platform::json::RegisterRecord<WithBar>(r).Base<Window>();
            platform::json::RegisterRecord<WithoutBar>(r).Base<Window>();
        }
        GameObject* barObject = GameObject::Create<platform::ui::RectTransform>("Bar", &managerObject->transform());
        barObject->AddComponent<platform::ui::Canvas>();
        barObject->AddComponent<RecordingAnimation>();
        bar = barObject->AddComponent<TopBar>();
        bar->SetWindowsManager(manager);
        backButton = GameObject::Create<platform::ui::RectTransform>("Back", &barObject->transform());
        bar->backButton.SetTarget(backButton);
        manager->topBarObject.Reset(barObject);
        manager->topBarAnimation.SetTarget(barObject);
        AppLookups::Hooks hooks;
        hooks.waitForState = [](AppState, std::function<void()> action) { action(); };
        AppLookups::Install(std::move(hooks));
    }
    ~TopBarFixture() override { AppLookups::Reset(); }
    Strings BarCalls() {
        Strings out;
        for (auto& c : TakeCalls())
            if (c.find(" Bar ") != std::string::npos) out.push_back(c);
        return out;
    }
};

}  // namespace

TEST_F(TopBarFixture, BarShowsWithTheFirstWindowThatAsksAndHidesAfterTheNextOneEnds) {
    WithBar* s1 = Template<WithBar>(true);
    s1->showTopBar = true;
    s1->showTopBarBackButton = true;
    Template<WithoutBar>(true);
    Init();
    EXPECT_FALSE(bar->IsShown());
    EXPECT_FALSE(bar->GetComponent<platform::ui::Canvas>()->enabled());

    ShowNow<WithBar>();
    EXPECT_TRUE(bar->IsShown());
    EXPECT_TRUE(backButton->activeSelf());
    Frames(4);
    EXPECT_EQ(BarCalls(), (Strings{"ProcessShowing Bar 0", "ProcessShowing Bar 0.25", "ProcessShowing Bar 0.5",
                                   "ProcessShowing Bar 0.75", "ProcessShowing Bar 1"}));

    WithoutBar* s2 = ShowNow<WithoutBar>();
    EXPECT_FALSE(backButton->activeSelf());  // deactivated at S2's start
    EXPECT_TRUE(bar->IsShown());             // visible during the batch
    Frames(3);
    EXPECT_TRUE(bar->IsShown());
    Frames(1);
    EXPECT_FALSE(bar->IsShown());
    Strings calls = BarCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "ProcessHiding Bar 1");

    // Closing S2 brings S1 back, and the bar with it; hiding the last full-screen window of the
    // layer then leaves the bar as it was.
    s2->showTopBarBackButton = true;
    manager->CloseActiveWindow();
    Settle();
    EXPECT_TRUE(bar->IsShown());
    EXPECT_TRUE(backButton->activeSelf());
    manager->CloseActiveWindow();
    Settle();
    EXPECT_TRUE(Stack().empty());
    EXPECT_TRUE(bar->IsShown());
}

TEST(RootCanvasSafeArea, AnchorsFollowTheSafeAreaAndIgnoreInvalidNumbers) {
    platform::Runtime runtime;
    GameObject* canvas = GameObject::Create<platform::ui::RectTransform>("Canvas");
    GameObject* safe = GameObject::Create<platform::ui::RectTransform>("Safe", &canvas->transform());
    auto* root = canvas->AddComponent<RootCanvas>();
    root->safeAreaRect.Reset(static_cast<platform::ui::RectTransform*>(&safe->transform()));
    auto* rect = static_cast<platform::ui::RectTransform*>(&safe->transform());
    root->ApplySafeArea(platform::Rect(0, 100, 1000, 1800), 1000, 2000);
    EXPECT_NEAR(rect->anchorMin().x, 0, 1e-6);
    EXPECT_NEAR(rect->anchorMin().y, 0.05f, 1e-6);
    EXPECT_NEAR(rect->anchorMax().x, 1, 1e-6);
    EXPECT_NEAR(rect->anchorMax().y, 0.95f, 1e-6);
    root->ApplySafeArea(platform::Rect(0, std::numeric_limits<float>::quiet_NaN(), 1000, 1800), 1000, 2000);
    EXPECT_NEAR(rect->anchorMin().y, 0.05f, 1e-6);
    EXPECT_EQ(root->LayoutRect(), rect);
}
