// The shared top bar follows the full-screen windows that ask for it; root canvases fit their
// safe area.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kernel/timer/CoroutineTimer.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "ui/pools/AppLookups.h"
#include "ui/windows/TopBar.h"
#include "tests/ui/windows/WindowsFixture.h"

using namespace wintest;
using Strings = std::vector<std::string>;

namespace {

WINTEST_WINDOW(WithBar, Window);
WINTEST_WINDOW(WithoutBar, Window);

// Puts a top bar with a recording animation under the manager's object before a test calls Init.
// The bar object's name, "Bar", is what BarCalls looks for in the shared call log.
struct TopBarFixture : WindowsFixture {
    TopBar* bar = nullptr;
    GameObject* backButton = nullptr;
    TopBarFixture() {
        auto& r = platform::reflect::TypeRegistry::Default();
        // The registry outlives the fixture, which is built anew for each test, so the types are
        // registered once. They go in together, so looking up one of them is enough.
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
        // Runs the action at once, so nothing in these tests waits for an application state.
        hooks.waitForState = [](AppState, std::function<void()> action) { action(); };
        AppLookups::Install(std::move(hooks));
    }
    // The lookups are static, so they must be cleared or the hook would stay installed for later
    // tests.
    ~TopBarFixture() override { AppLookups::Reset(); }
    // Empties the whole shared log and returns the bar's entries; those of other objects are lost.
    // The spaces around the name matter: "ProcessShowing WithBar 0" contains "Bar " but not " Bar
    // ", so a window's own animation is not taken for the bar's.
    Strings BarCalls() {
        Strings out;
        for (auto& c : TakeCalls())
            if (c.find(" Bar ") != std::string::npos) out.push_back(c);
        return out;
    }
};

}  // namespace

TEST_F(TopBarFixture, BarShowsWithTheFirstWindowThatAsksAndHidesAfterTheNextOneEnds) {
    // The flags are set on the template, so the window fetched from it already asks for the bar
    // when its show starts.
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
    // Four frames of 0.125 s cover a 0.5 s animation in steps of 0.25. The entry for 0 was written
    // inside ShowNow, which is why five entries are expected.
    Frames(4);
    EXPECT_EQ(BarCalls(), (Strings{"ProcessShowing Bar 0", "ProcessShowing Bar 0.25", "ProcessShowing Bar 0.5",
                                   "ProcessShowing Bar 0.75", "ProcessShowing Bar 1"}));

    WithoutBar* s2 = ShowNow<WithoutBar>();
    EXPECT_FALSE(backButton->activeSelf());  // deactivated at S2's start
    EXPECT_TRUE(bar->IsShown());             // visible during the batch
    // Three frames bring the new window to 0.75 of its animation, and the bar must still be there.
    // The fourth ends the batch, and the bar is hidden then.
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

// The anchors are the safe area's edges divided by the screen size: the bottom is 100 / 2000 =
// 0.05 and the top is (100 + 1800) / 2000 = 0.95. The full width gives 0 and 1.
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
    // A NaN in the rectangle must leave the anchors of the previous call in place, so 0.05 is
    // still expected.
    root->ApplySafeArea(platform::Rect(0, std::numeric_limits<float>::quiet_NaN(), 1000, 1800), 1000, 2000);
    EXPECT_NEAR(rect->anchorMin().y, 0.05f, 1e-6);
    EXPECT_EQ(root->LayoutRect(), rect);
}

namespace {

// A 1000 x 2000 screen with a root canvas on it; the canvas is enabled when the test says so.
struct RatioScreen {
    // The resolution found at construction. It is read in the initializer list, before the body
    // changes it, and the destructor puts it back because the screen size is static.
    int width, height;
    platform::ScopedLogCapture log;
    platform::Runtime runtime;
    RootCanvas* root = nullptr;
    explicit RatioScreen(bool withTimer) : width(platform::Screen::width()), height(platform::Screen::height()) {
        runtime.Boot();
        platform::Screen::SetResolution(1000, 2000);
        platform::ui::Canvas::SetScreenSize(1000, 2000);
        // Without the timer no lookups are installed, so a canvas that waits for a camera has to
        // manage without one.
        if (withTimer) {
            timer = vantor::core::CoroutineTimer::Create();
            AppLookups::Hooks hooks;
            hooks.timer = [this]() -> vantor::core::ITimer* { return timer; };
            AppLookups::Install(std::move(hooks));
        }
    }
    // This body runs before the members are destroyed, so the hook that captures this is gone
    // before the timer pointer and the runtime are.
    ~RatioScreen() {
        AppLookups::Reset();
        platform::Screen::SetResolution(width, height);
        platform::ui::Canvas::SetScreenSize(float(width), float(height));
    }
    // The object is created inactive and activated last, so the root canvas has its render mode
    // and camera settings by the time it is enabled. A camera that should be bound at once must
    // exist before this call.
    void EnableCanvas(bool orthographicCustom = false) {
        GameObject* go = GameObject::Create("Windows", nullptr, std::make_shared<platform::ui::RectTransform>(), false);
        go->AddComponent<platform::ui::Canvas>();
        root = go->AddComponent<RootCanvas>();
        root->renderMode = platform::ui::RenderMode::ScreenSpaceCamera;
        root->useCustomCamera = orthographicCustom;
        root->customCameraTag = "UICamera";
        go->SetActive(true);
    }
    platform::Camera* MakeCamera(const char* tag, bool orthographic) {
        GameObject* go = GameObject::Create(tag);
        go->SetTag(tag);
        auto* camera = go->AddComponent<platform::Camera>();
        camera->SetOrthographic(orthographic);
        camera->SetOrthographicSize(5);
        return camera;
    }
    vantor::core::CoroutineTimer* timer = nullptr;
};

}  // namespace

TEST(RootCanvasRatio, OrthographicMainCameraGivesScreenPixelsPerWorldUnit) {
    RatioScreen screen(true);
    platform::Camera* camera = screen.MakeCamera("MainCamera", true);
    ASSERT_FLOAT_EQ(camera->aspect(), 0.5f);
    screen.EnableCanvas();
    // An orthographic size of 5 is half the height, so the view is 10 units high and, at aspect
    // 0.5, 5 units wide: 1000 / 5 = 200.
    EXPECT_FLOAT_EQ(screen.root->ScreenToWorldSpaceRatio(), 200.0f);  // 1000 px over 5 world units
    EXPECT_EQ(screen.root->BoundCamera(), camera);
    EXPECT_EQ(screen.root->GetCanvas()->worldCamera(), camera);
    EXPECT_EQ(screen.root->GetCanvas()->renderMode(), platform::ui::RenderMode::ScreenSpaceCamera);
    EXPECT_FLOAT_EQ(screen.root->GetCanvas()->planeDistance(), 10.0f);
    EXPECT_EQ(screen.root->GetCanvas()->sortingLayerName(), "UI");
}

TEST(RootCanvasRatio, PerspectiveCameraMeasuresAtThePlaneDistance) {
    RatioScreen screen(true);
    platform::Camera* camera = screen.MakeCamera("MainCamera", false);
    camera->SetFieldOfView(90);
    screen.EnableCanvas();
    // The rays through the lower corners start on the near plane; 10 units along them. With 90
    // degrees vertically and aspect 0.5 a corner ray's direction is (-0.5, -1, 1) / 1.5.
    const float halfWidth = camera->nearClipPlane() * 0.5f + 10.0f * 0.5f / 1.5f;
    // The corner starts nearClipPlane * 0.5 to the side because the tangent of 45 degrees is 1,
    // and ten units along the ray add 3.33. The ratio is therefore a little under 1000 / 6.67 =
    // 150. The distance is measured along the ray, not as depth.
    EXPECT_NEAR(screen.root->ScreenToWorldSpaceRatio(), 1000.0f / (2 * halfWidth), 1e-2f);
}

// Covers the wait for a camera with and without a timer. Until a camera exists the ratio reads 0,
// and the wait logs no warning.
TEST(RootCanvasRatio, CanvasEnabledBeforeAnyCameraGetsItsRatioInTheFirstFrameWithOne) {
    for (bool withTimer : {true, false}) {
        RatioScreen screen(withTimer);
        screen.EnableCanvas();
        EXPECT_EQ(screen.root->ScreenToWorldSpaceRatio(), 0.0f) << withTimer;
        // Two frames pass without a camera to show that the canvas keeps looking after a failed
        // try.
        screen.runtime.StepFrames(2, 1.0f / 60);
        EXPECT_EQ(screen.root->ScreenToWorldSpaceRatio(), 0.0f) << withTimer;
        screen.MakeCamera("MainCamera", true);
        screen.runtime.Step(1.0f / 60);
        EXPECT_FLOAT_EQ(screen.root->ScreenToWorldSpaceRatio(), 200.0f) << withTimer;
        EXPECT_EQ(screen.log->Count(LogLevel::Warning), 0u);
    }
}

TEST(RootCanvasRatio, CustomCameraByTagAndAMissingTagFallsBackToTheMainCamera) {
    {
        RatioScreen screen(true);
        // The main camera is perspective here, so a ratio of 200 shows that the orthographic
        // custom camera was measured. The inner scope destroys this screen before the next one is
        // set up.
        screen.MakeCamera("MainCamera", false);
        platform::Camera* custom = screen.MakeCamera("UICamera", true);
        screen.EnableCanvas(true);
        EXPECT_EQ(screen.root->BoundCamera(), custom);
        EXPECT_FLOAT_EQ(screen.root->ScreenToWorldSpaceRatio(), 200.0f);
    }
    // No object carries the custom tag this time, so the lookup falls back and leaves one warning.
    RatioScreen screen(true);
    platform::Camera* main = screen.MakeCamera("MainCamera", true);
    screen.EnableCanvas(true);
    EXPECT_EQ(screen.root->BoundCamera(), main);
    EXPECT_EQ(screen.log->Count(LogLevel::Warning), 1u);
}
