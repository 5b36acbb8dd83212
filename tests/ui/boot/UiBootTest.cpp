// The UI layer in the running app: its types registered once, the windows module booted from its
// own template, and a pop-up over a full-screen window drawn as a person sees it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/lib/AppRunner.h"
#include "app/lib/AppStartup.h"
#include "app/lib/DemoScene.h"
#include "app/lib/Presentation.h"
#include "kernel/app/App.h"
#include "platform/base/Log.h"
#include "platform/gfx/Image.h"
#include "platform/gfxsdl/ImageCodec.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/runtime/Runtime.h"
#include "ui/adapters/LocalizedText.h"
#include "ui/boot/UiLayer.h"
#include "ui/lists/ElementSet.h"
#include "ui/pools/Pool.h"
#include "ui/standard/DialogWindow.h"
#include "ui/standard/PopUpWindow.h"
#include "assets/boot/AssetsLayer.h"
#include "kernel/boot/KernelLayer.h"
#include "platform/boot/PlatformLayer.h"
#include "ui/windows/FadingTooltip.h"
#include "ui/windows/IWindowsManager.h"
#include "ui/windows/RootCanvas.h"
#include "ui/windows/TopBar.h"
#include "ui/windows/WindowsManager.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace vantor::core;

// Checks the UI layer first against a registry of its own and then inside the whole app run
// headless. The running tests wrap the hooks of Presentation: afterBoot arranges windows or a
// click, and afterFrames copies what is on show into local variables while the app still exists.
// Expectations are checked once RunApp has returned, against those copies and, in one test,
// against pixels of the saved screenshot.
TEST(UiLayer, RegistersEveryUiTypeOnceAndTheAppUnloadDisposesTheFrameworkPools) {
    platform::reflect::TypeRegistry registry;
    // The environment is shared by the whole process, so it is emptied here and again at the end
    // to keep hooks from passing between tests. The disposeAllPools found below must therefore
    // come from the layer calls that follow.
    App::Environment() = AppEnvironment{};
    platform::RegisterPlatformLayer(registry);
    RegisterKernelLayer(registry);
    RegisterAssetsLayer(registry);
    RegisterUiLayer(registry);
    RegisterUiLayer(registry);  // again: nothing changes, nothing throws
    AttachUiLayer();
    for (const char* name : {"Vantor.Core.Windows.WindowsManager", "Vantor.Core.Windows.RootCanvas",
                             "Vantor.Core.Windows.TopBar", "Vantor.Core.Windows.FadingTooltip",
                             "Vantor.Utils.UI.PopUpWindow", "Vantor.Utils.UI.DialogWindow", "Vantor.Utils.UI.LocalizedText",
                             "Vantor.Utils.UI.ElementSet", "Qorvane.Utils.UI.AdLoadingWindow", "Platform.Canvas"})
        EXPECT_NE(registry.Find(std::string_view(name)), nullptr) << name;

    // The pool registry is static, so pools left by other tests would upset the count of 1.
    Pool::ResetRegistryForTests();
    // The test takes no item from this pool, so a factory that returns null is enough to have it
    // counted.
    Pool::Create([]() -> std::shared_ptr<IPooled> { return nullptr; });
    ASSERT_EQ(Pool::PoolsCount(), 1);
    ASSERT_TRUE(App::Environment().disposeAllPools);
    App::Environment().disposeAllPools();
    EXPECT_EQ(Pool::PoolsCount(), 0);
    App::Environment() = AppEnvironment{};
}

// What the running app showed, read in its last frame.
struct Seen {
    // The starting values differ from what the test expects, so the checks fail if the hook that
    // fills this struct never runs.
    AppState state = AppState::Asleep;
    bool managerFromTemplate = false;
    std::vector<std::string> windowStack;  // bottom first
    std::string popUpText, titleText;
    bool popUpShown = false, barShown = false;
    int rootCanvases = 0;
    float ratio = -1;
    int tooltips = 0;  // taken from the framework's pools
};

// `tessary --headless --frames 120 --screenshot FILE` with a full-screen window and a pop-up over
// it, both shown once the app is ready.
int RunWithWindows(const fs::path& dir, Seen& seen, platform::ScopedLogCapture& log) {
    tessary::app::AppOptions options;
    options.headless = true;
    options.frames = 120;
    options.dataDir = (dir / "data").string();
    options.screenshot = (dir / "shot.png").string();
    tessary::app::Presentation presentation;
    tessary::app::AppStartup startup;
    // The hooks are replaced below by lambdas that hold the previous hook and call it, so the
    // presentation's own work is kept. The presentation and startup objects live in this function
    // and so outlast the run.
    tessary::app::AppHooks inner = presentation.Hooks();
    // Once the app is ready: the full-screen demo window, then the standard pop-up over it.
    inner.afterBoot = [after = inner.afterBoot](platform::Runtime& runtime, const tessary::app::AppOptions& o) {
        if (after) after(runtime, o);
        // The windows manager belongs to the loaded app, so this work is put off until the app is
        // ready.
        App::ExecuteOnLoad([] {
            IWindowsManager* windows = App::Core()->Windows();
            ASSERT_NE(windows, nullptr);
            // A tooltip comes from the view factory, whose pools are the framework's.
            windows->ShowTooltip("Saved", {450, 700, 0}, 10.0f);
            // The pop-up is requested from the first window's completion, which fixes the order:
            // DemoScreen at the bottom, PopUpWindow over it.
            windows->Show(WindowLink("Demo/DemoScreen"))->Done([windows](IWindow*) {
                windows->Show<vantor::utils::ui::PopUpWindow, std::string>(std::string("#demo_about"));
            });
        });
    };
    // Reads the state first and calls the previous hook last, handing on its return value. It must
    // happen here, because the windows and pools belong to the running app.
    inner.afterFrames = [&, shot = inner.afterFrames](platform::Runtime& runtime, const tessary::app::AppOptions& o) {
        seen.state = App::State();
        // The pools hold various kinds of item, so the cast picks out the tooltips among those in
        // use.
        for (int i = 0; i < Pool::PoolsCount(); ++i)
            Pool::GetPool(i)->ForEachActiveItem([&](IPooled* item) {
                if (dynamic_cast<FadingTooltip*>(item)) ++seen.tooltips;
            });
        // Without a core or a manager the fields keep their starting values, and the test then
        // reports failed expectations instead of crashing here.
        if (App* app = App::Core()) {
            auto* manager = dynamic_cast<WindowsManager*>(app->Windows());
            if (manager) {
                seen.managerFromTemplate = manager->gameObject()->name() == "WindowsManager";
                // The manager lists the top window first. Inserting at the front reverses that, so
                // the recorded stack runs from the bottom up.
                for (IWindow* w : manager->GetWindowStack(CanvasType::Window))
                    if (auto* window = dynamic_cast<Window*>(w))
                        seen.windowStack.insert(seen.windowStack.begin(), window->gameObject()->name());
                for (CanvasType type : {CanvasType::HUD, CanvasType::Window, CanvasType::Overlay})
                    if (manager->GetRootCanvas(type)) ++seen.rootCanvases;
                seen.ratio = manager->GetRootCanvas(CanvasType::Window)->ScreenToWorldSpaceRatio();
                seen.barShown = manager->GetTopBar() && manager->GetTopBar()->IsShown();
                // The text is read only if the top window really is the pop-up; otherwise
                // popUpText stays empty and the comparison fails.
                if (auto* popUp = dynamic_cast<vantor::utils::ui::PopUpWindow*>(manager->GetTopWindow(CanvasType::Window))) {
                    seen.popUpShown = popUp->IsShown();
                    seen.popUpText = popUp->messageText.Text();
                }
                // The bottom window is the demo screen, read as a DialogWindow for its title text.
                if (auto* screen = dynamic_cast<vantor::utils::ui::DialogWindow*>(manager->GetBottomWindow(CanvasType::Window)))
                    seen.titleText = screen->messageText.Text();
            }
        }
        return shot(runtime, o);
    };
    (void)log;
    return tessary::app::RunApp(options, startup.Wrap(inner));
}

// Compares channel by channel on the 0 to 255 scale. The tolerance of 3 absorbs rounding from
// colour conversion and blending; alpha is not looked at.
bool Near(platform::Color32 c, int r, int g, int b, int tolerance = 3) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

// Pixels of a region (top-left origin) that are nearly white: drawn text.
int BrightPixels(const platform::gfx::Image& image, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            platform::Color32 c = image.GetPixel(x, y);
            // All three channels must exceed 200, so a strong single colour does not count: the
            // Okay button at (64, 140, 242) has a bright blue but fails on red and green.
            if (c.r > 200 && c.g > 200 && c.b > 200) ++n;
        }
    return n;
}

TEST(RunningApp, APopUpOverAFullScreenWindowShowsBothWithThePopUpOnTopAndItsTextFromTheSheet) {
    testsupport::TempFolder dir("tessary-uiboot-shot");
    dir.KeepIfFailed();  // the picture, to look at
    platform::ScopedLogCapture log;
    Seen seen;
    const int exitCode = RunWithWindows(dir, seen, log);
    std::string errors;
    // Gathers entries of level Error and above into one string, so a failed run prints its causes
    // next to the exit code.
    for (const auto& entry : log->Entries())
        if (entry.level >= platform::LogLevel::Error) errors += entry.message + "\n";
    // Stops here on a failed run, since neither the recorded state nor the screenshot would mean
    // anything.
    ASSERT_EQ(exitCode, 0) << errors;
    EXPECT_EQ(errors, "");
    EXPECT_EQ(seen.state, AppState::ModulesInitialized);
    EXPECT_TRUE(seen.managerFromTemplate);
    // One root canvas for each of the HUD, Window and Overlay layers.
    EXPECT_EQ(seen.rootCanvases, 3);
    EXPECT_EQ(seen.tooltips, 1);
    EXPECT_GT(seen.ratio, 0.0f);  // the layer canvas found the main camera
    EXPECT_EQ(seen.windowStack, (std::vector<std::string>{"DemoScreen", "PopUpWindow"}));
    EXPECT_TRUE(seen.popUpShown);
    EXPECT_TRUE(seen.barShown);  // the full-screen window asks for the top bar
    EXPECT_EQ(seen.popUpText, "The pop-up sits over the full-screen window.");
    EXPECT_EQ(seen.titleText, "Tessary windows");

    const platform::gfx::Image shot = platform::gfx::ImageCodec::LoadFile((dir / "shot.png").string());
    // The sample positions below are absolute pixels, so they hold only for a picture of exactly
    // 540 by 960.
    ASSERT_EQ(shot.Width(), 540);
    ASSERT_EQ(shot.Height(), 960);
    // The full-screen window's own colour beside the pop-up (0.12, 0.3, 0.34).
    EXPECT_TRUE(Near(shot.GetPixel(25, 800), 31, 77, 87)) << "full-screen window";
    // The pop-up covers the middle: its colour (0.13, 0.15, 0.2 at 0.97) over the window's.
    EXPECT_TRUE(Near(shot.GetPixel(120, 575), 33, 39, 52)) << "pop-up";
    // The expected colour is a blend. Red is 0.13 * 0.97 + 0.12 * 0.03 = 0.1297, times 255 gives
    // 33; green and blue work out to 39 and 52 in the same way.
    EXPECT_TRUE(Near(shot.GetPixel(270, 345), 33, 39, 52)) << "pop-up above the window's title area";
    // Its Okay button (0.25, 0.55, 0.95) and the top bar (0.08, 0.09, 0.13 at 0.92 over the window).
    EXPECT_TRUE(Near(shot.GetPixel(300, 545), 64, 140, 242)) << "okay button";
    // Blended likewise: red is 0.08 * 0.92 + 0.12 * 0.08 = 0.0832, times 255 gives 21. A change to
    // the window's colour therefore moves this value too.
    EXPECT_TRUE(Near(shot.GetPixel(400, 45), 21, 27, 37)) << "top bar";
    // Texts are drawn: the pop-up's message, the window's title above the pop-up, the button label.
    EXPECT_GT(BrightPixels(shot, 60, 350, 480, 520), 150) << "pop-up message";
    // This band ends at y = 330, above the pop-up area sampled at y = 345, so its bright pixels
    // belong to the window's title.
    EXPECT_GT(BrightPixels(shot, 60, 250, 480, 330), 150) << "window title";
    // A control for the two counts above: the bare window background, about (31, 77, 87), adds no
    // bright pixels.
    EXPECT_EQ(BrightPixels(shot, 10, 700, 40, 900), 0) << "no text in the window's empty area";
}

TEST(RunningApp, PlayInTheDemoSceneOpensTheDemoWindowWithItsPopUp) {
    const testsupport::TempFolder dir("tessary-uiboot-demo");
    tessary::app::AppOptions options;
    options.headless = true;
    options.frames = 90;
    options.scene = tessary::app::DemoSceneAddress;
    options.dataDir = (dir / "data").string();
    tessary::app::Presentation presentation;
    tessary::app::AppStartup startup;
    tessary::app::AppHooks inner = presentation.Hooks();
    bool clicked = false;
    inner.afterBoot = [&, after = inner.afterBoot](platform::Runtime& runtime, const tessary::app::AppOptions& o) {
        if (after) after(runtime, o);
        // The callback runs every frame and captures locals by reference, which holds because they
        // outlive RunApp.
        runtime.AddFrameCallback([&] {
            // Waits until the app is initialised and the demo button exists, then acts once; the
            // flag stops later frames from clicking again.
            if (clicked || !App::Initialized() || !presentation.demo().button) return;
            clicked = true;
            // The click position comes from the button's laid-out screen rectangle, so the test
            // does not depend on where the scene places it.
            const platform::Rect r =
                static_cast<platform::ui::RectTransform&>(presentation.demo().button->transform()).screenRect();
            // Press and release go in during the same frame at the same point, and must count as
            // exactly one click.
            platform::InputSystem::Main().PushPointerDown(r.center().x, r.center().y);
            platform::InputSystem::Main().PushPointerUp(r.center().x, r.center().y);
        });
    };
    std::vector<std::string> stack;
    int clicks = 0;
    // The click count and window stack are copied while the app is still up, before the previous
    // hook runs and supplies the return value.
    inner.afterFrames = [&, shot = inner.afterFrames](platform::Runtime& runtime, const tessary::app::AppOptions& o) {
        clicks = presentation.demo().clicks;
        if (App* app = App::Core())
            if (IWindowsManager* windows = app->Windows())
                for (IWindow* w : windows->GetWindowStack(CanvasType::Window))
                    if (auto* window = dynamic_cast<Window*>(w)) stack.insert(stack.begin(), window->gameObject()->name());
        return shot(runtime, o);
    };
    EXPECT_EQ(tessary::app::RunApp(options, startup.Wrap(inner)), 0);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(clicks, 1);
    // Both windows were opened by the demo's own response to the click; the test itself never
    // calls Show.
    EXPECT_EQ(stack, (std::vector<std::string>{"DemoScreen", "PopUpWindow"}));
}

}  // namespace
