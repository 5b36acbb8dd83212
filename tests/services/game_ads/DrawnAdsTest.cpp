// The shipped game's simulated ads on screen: a headless run that draws into an offscreen picture
// with the stand-ins' drawing turned on (as a window turns it on), and the same run in a window
// (on a virtual display, by the xvfb test). The
// rewarded ad is on screen with its countdown; closing it early grants nothing, watching it to the
// end does; the banner is the bottom-centre strip.
#include <gtest/gtest.h>

#include <memory>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/lib/AppRunner.h"
#include "app/lib/AppStartup.h"
#include "app/lib/Presentation.h"
#include "kernel/app/App.h"
#include "platform/base/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/sdk/OnScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "services/ads/AdsWrapper.h"
#include "services/ads/SimulatedAdWindows.h"
#include "ui/windows/IWindowsManager.h"

namespace {

namespace fs = std::filesystem;
using qorvane::ads::SimulatedAdWindow;
using qorvane::ads::SimulatedBannerWindow;

struct Seen {
    bool bannerShown = false;
    float bannerWidth = 0, bannerHeight = 0, bannerBottom = -1;
    std::string caption;
    std::optional<bool> closedEarly, watched;
    bool adHiddenAfterClose = false;
};

// The ad window when it is already loaded, else nothing (a window that loads later must not write into
// this frame's stack).
SimulatedAdWindow* AdWindow(vantor::core::IWindowsManager* windows) {
    auto out = std::make_shared<SimulatedAdWindow*>(nullptr);
    windows->GetWindow<SimulatedAdWindow>()->Done([out](SimulatedAdWindow* w) { *out = w; });
    return *out;
}

int RunDrawn(bool headless, Seen& seen, platform::ScopedLogCapture& log) {
    tessary::app::AppOptions options;
    options.headless = headless;
    options.frames = 60 * 16;
    options.dt = 1.0f / 60;
    const fs::path dir = fs::temp_directory_path() / ("tessary-drawn-ads-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    options.dataDir = (dir / "data").string();
    if (headless) options.screenshot = (dir / "shot.png").string();
    fs::create_directories(dir);
    tessary::app::Presentation presentation;
    tessary::app::AppStartup startup;
    tessary::app::AppHooks inner = presentation.Hooks();
    int frame = 0;
    int closeAt = -1;
    inner.afterBoot = [&, after = inner.afterBoot](platform::Runtime& runtime, const tessary::app::AppOptions& o) {
        if (after) after(runtime, o);
        runtime.AddFrameCallback([&] {
            ++frame;
            vantor::core::App* app = vantor::core::App::Core();
            if (!app || vantor::core::App::State() != vantor::core::AppState::ModulesInitialized) return;
            auto wrapper = app->GetModule<qorvane::core::IAdsWrapper>();
            vantor::core::IWindowsManager* windows = app->Windows();
            if (!wrapper || !windows) return;
            if (frame == 60 * 5) {
                windows->GetWindow<SimulatedBannerWindow>()->Done([&](SimulatedBannerWindow* b) {
                    if (!b) return;
                    seen.bannerShown = b->IsShown();
                    const platform::Rect r = b->LayoutRect()->canvasRect();
                    seen.bannerWidth = r.width;
                    seen.bannerHeight = r.height;
                    seen.bannerBottom = r.y;
                });
                wrapper->ShowRewardedAd(std::string("multiply_funds"), false)->Done([&](const bool& w) {
                    seen.closedEarly = w;
                });
            }
            if (frame > 60 * 5 && closeAt < 0) {
                SimulatedAdWindow* ad = AdWindow(windows);
                if (ad && ad->Running() && ad->IsShown()) {
                    seen.caption = ad->messageText.Text();
                    closeAt = frame + 20;
                }
            }
            if (frame == closeAt) {
                if (SimulatedAdWindow* ad = AdWindow(windows)) ad->closeButton->onClick.Raise();
            }
            if (closeAt > 0 && frame == closeAt + 60) {
                SimulatedAdWindow* ad = AdWindow(windows);
                seen.adHiddenAfterClose = ad && !ad->IsShown();
                // The network loads the next ad (1.5 s); the loading window waits for it.
                wrapper->ShowRewardedAd(std::string("multiply_funds"), false)->Done([&](const bool& w) {
                    seen.watched = w;
                });
            }
        });
    };
    // A window turns the stand-ins' drawing on; an offscreen run only when asked.
    if (headless) platform::sdk::OnScreen::SetActive(true);
    const int code = tessary::app::RunApp(options, startup.Wrap(inner));
    platform::sdk::OnScreen::SetActive(false);
    (void)log;
    fs::remove_all(dir);
    return code;
}

void ExpectTheAdsOnScreen(const Seen& seen) {
    EXPECT_TRUE(seen.bannerShown);
    EXPECT_FLOAT_EQ(seen.bannerWidth, 320);
    EXPECT_FLOAT_EQ(seen.bannerHeight, 50);
    EXPECT_FLOAT_EQ(seen.bannerBottom, 0);
    EXPECT_EQ(seen.caption.rfind("Simulated rewarded ad \xE2\x80\x94 ", 0), 0u) << seen.caption;
    EXPECT_EQ(seen.closedEarly, std::optional<bool>(false));
    EXPECT_TRUE(seen.adHiddenAfterClose);
    EXPECT_EQ(seen.watched, std::optional<bool>(true));
}

}  // namespace

TEST(DrawnAds, TheSimulatedAdsAreOnScreenWhenFramesAreDrawn) {
    platform::ScopedLogCapture log;
    Seen seen;
    EXPECT_EQ(RunDrawn(true, seen, log), 0);
    ExpectTheAdsOnScreen(seen);
    EXPECT_EQ(log.Sink().Count(platform::LogLevel::Error), 0u);
}

TEST(AdsWindow, TheSimulatedAdsAreDrawnOverTheGameInTheWindow) {
    if (!tessary::app::DisplayAvailable()) {
        if (std::getenv("TESSARY_REQUIRE_DISPLAY")) FAIL() << "no display, but one was required";
        GTEST_SKIP() << "no display";
    }
    platform::ScopedLogCapture log;
    Seen seen;
    EXPECT_EQ(RunDrawn(false, seen, log), 0);
    ExpectTheAdsOnScreen(seen);
    for (const std::string& line : log.Sink().Messages(platform::LogLevel::Info))
        EXPECT_EQ(line.find("running headless"), std::string::npos) << line;
}
