// The shipped game's ads: the mediator over the simulated network behind the wrapper, driven through the game's
// own paths in a headless run (the banner shown once loaded, a rewarded ad under the loading window, an
// interstitial, and the HUD's skip offer that loads the next level).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/lib/AppRunner.h"
#include "app/lib/AppStartup.h"
#include "game/shell/HyperCasualGamePhase.h"
#include "game/shell/IHyperCasualGame.h"
#include "kernel/app/App.h"
#include "platform/runtime/Runtime.h"
#include "services/ads/AdsMediator.h"
#include "services/ads/AdsWrapper.h"
#include "services/ads/AppLovinMaxManager.h"
#include "services/ads/DummyAds.h"
#include "ui/toolkit/AdLoadingWindow.h"
#include "ui/windows/IWindowsManager.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using qorvane::core::HyperCasualGamePhase;

struct Seen {
    bool wrapperIsTheGamesOwn = false;
    bool mediatorOverTheNetwork = false;
    bool bannerAfter3s = false;
    std::optional<bool> watched;
    bool loadingWindowShown = false;
    bool interstitialShown = false;
    int levelBeforeSkip = 0;
    int levelAfterSkip = 0;
    bool skipResolved = false;
};

TEST(ShippedAds, TheGamesAdPathsRunOverTheMediatorAndTheSimulatedNetwork) {
    tessary::app::AppOptions options;
    options.headless = true;
    options.frames = 60 * 18;
    const testsupport::TempFolder scratch("tessary-ads-test");
    options.dataDir = (scratch / "data").string();  // made by the app
    Seen seen;
    int frame = 0;
    tessary::app::AppHooks inner;
    inner.afterBoot = [&](platform::Runtime& runtime, const tessary::app::AppOptions&) {
        runtime.AddFrameCallback([&] {
            ++frame;
            vantor::core::App* app = vantor::core::App::Core();
            if (!app || vantor::core::App::State() != vantor::core::AppState::ModulesInitialized) return;
            auto wrapper = std::dynamic_pointer_cast<qorvane::ads::AdsWrapper>(app->GetModule<qorvane::core::IAdsWrapper>());
            auto mediator = std::dynamic_pointer_cast<qorvane::ads::AdsMediator>(app->GetModule<qorvane::core::IAdsManager>());
            if (!wrapper || !mediator) return;
            seen.wrapperIsTheGamesOwn = wrapper->AdsManager() == mediator;
            seen.mediatorOverTheNetwork =
                mediator->Managers().size() == 1 &&
                std::dynamic_pointer_cast<qorvane::ads::AppLovinMaxManager>(mediator->Managers().front());
            if (frame == 60 * 5) {
                seen.bannerAfter3s = mediator->BannerShown().Value();
                wrapper->ShowRewardedAd(std::string("multiply_funds"), false)->Done([&](const bool& w) { seen.watched = w; });
                wrapper->ShowInterstitial(std::nullopt)->Done([&] { seen.interstitialShown = true; });
            }
            if (frame == 60 * 5 + 3) {
                // The rewarded ad is under the loading window until DummyAds answers.
                app->Windows()->GetWindow<qorvane::utils::ui::AdLoadingWindow>()->Done(
                    [&](qorvane::utils::ui::AdLoadingWindow* w) { seen.loadingWindowShown = w && w->IsShown(); });
            }
            if (frame == 60 * 8) {  // after the first ad has ended (one loading window at a time)
                auto game = app->GetModule<qorvane::core::IHyperCasualGame>();
                if (game && game->CurrentPhase().Value() == HyperCasualGamePhase::IsPlaying) {
                    seen.levelBeforeSkip = game->CurrentLevelNumber();
                    game->SkipLevel()->Done([&] { seen.skipResolved = true; });
                }
            }
            if (frame == 60 * 17) {
                if (auto game = app->GetModule<qorvane::core::IHyperCasualGame>())
                    seen.levelAfterSkip = game->CurrentLevelNumber();
            }
        });
    };
    {
        tessary::app::AppStartup startup;
        EXPECT_EQ(tessary::app::RunApp(options, startup.Wrap(inner)), 0);
    }

    EXPECT_TRUE(seen.wrapperIsTheGamesOwn);
    EXPECT_TRUE(seen.mediatorOverTheNetwork);
    EXPECT_TRUE(seen.bannerAfter3s);
    EXPECT_TRUE(seen.loadingWindowShown);
    EXPECT_EQ(seen.watched, std::optional<bool>(true));
    EXPECT_TRUE(seen.interstitialShown);
    ASSERT_GT(seen.levelBeforeSkip, 0);
    EXPECT_TRUE(seen.skipResolved);
    EXPECT_EQ(seen.levelAfterSkip, seen.levelBeforeSkip + 1);
}

}  // namespace

namespace {

// `--dummy-ads`: the mediator's one network is the stand-by DummyAds, and a rewarded ad is watched.
TEST(ShippedAds, TheDummyAdsSwitchReplacesTheSimulatedNetwork) {
    tessary::app::AppOptions options;
    options.headless = true;
    options.frames = 60 * 4;
    options.dummyAds = true;
    options.dataDir = (fs::temp_directory_path() / ("tessary-dummy-ads-" + std::to_string(::getpid()))).string();
    fs::remove_all(options.dataDir);
    bool onlyDummy = false;
    std::optional<bool> watched;
    int frame = 0;
    tessary::app::AppHooks inner;
    inner.afterBoot = [&](platform::Runtime& runtime, const tessary::app::AppOptions&) {
        runtime.AddFrameCallback([&] {
            vantor::core::App* app = vantor::core::App::Core();
            if (!app || vantor::core::App::State() != vantor::core::AppState::ModulesInitialized) return;
            if (++frame != 30) return;
            auto mediator =
                std::dynamic_pointer_cast<qorvane::ads::AdsMediator>(app->GetModule<qorvane::core::IAdsManager>());
            onlyDummy = mediator && mediator->Managers().size() == 1 &&
                        std::dynamic_pointer_cast<qorvane::ads::DummyAds>(mediator->Managers().front());
            if (auto wrapper = app->GetModule<qorvane::core::IAdsWrapper>())
                wrapper->ShowRewardedAd(std::string("multiply_funds"), false)->Done([&](const bool& w) {
                    watched = w;
                });
        });
    };
    {
        tessary::app::AppStartup startup;
        EXPECT_EQ(tessary::app::RunApp(options, startup.Wrap(inner)), 0);
    }
    qorvane::ads::AdsMediator::SetNetworkOverride(std::nullopt);
    fs::remove_all(options.dataDir);
    EXPECT_TRUE(onlyDummy);
    EXPECT_EQ(watched, std::optional<bool>(true));
}

}  // namespace
