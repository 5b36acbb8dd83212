// The simulated network's ads on screen: the shipped ad and banner templates under a headless
// windows manager, the countdown on unscaled time, Close and clicks, and the network's callbacks
// when the presenter decides how an ad ends.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/ObjectTreeReader.h"
#include "platform/sdk/ads/SimulatedMediationSdk.h"
#include "platform/ui/Button.h"
#include "services/ads/AdsTypes.h"
#include "services/ads/SimulatedAdWindows.h"
#include "services/ads/WindowAdPresenter.h"
#include "tests/support/Catalog.h"
#include "tests/ui/toolkit/ToolkitFixture.h"

using namespace toolkittest;
using platform::sdk::AdEnding;
using platform::sdk::AdShow;
using qorvane::ads::SimulatedAdWindow;
using qorvane::ads::SimulatedBannerWindow;

namespace {

struct SimulatedAdScreen : ToolkitFixture {
    std::vector<std::string> journal;

    SimulatedAdScreen() {
        qorvane::core::RegisterAdsTypes(platform::reflect::TypeRegistry::Default());
        for (const char* name : {"simulated_ad_window", "simulated_banner_window"}) {
            auto document = testsupport::ReadContentJson(std::string("game/windows/") + name + ".json");
            EXPECT_TRUE(document) << name;
            if (!document) continue;
            platform::ObjectTreeReader reader(platform::reflect::TypeRegistry::Default(), name);
            GameObject* root = reader.AddRoot(*document, &templatesRoot->transform());
            reader.ReadFields();
            reader.Activate();
            if (Window* window = root ? root->GetComponent<Window>() : nullptr)
                templates["Windows/" + root->name()] = window;
        }
        Init();
    }
    SimulatedAdWindow* Ad() { return Fetch<SimulatedAdWindow>(); }
    SimulatedBannerWindow* Banner() { return Fetch<SimulatedBannerWindow>(); }
    AdShow Show(bool rewarded, float seconds) {
        return AdShow{rewarded, "unit", seconds, [this] { journal.push_back("clicked"); },
                      [this](AdEnding e) { journal.push_back(e == AdEnding::Watched ? "watched" : "closed early"); }};
    }
    void Seconds(float s) { Frames(static_cast<int>(s / 0.25f + 0.5f), 0.25f); }
};

}  // namespace

TEST_F(SimulatedAdScreen, AFullScreenAdCountsDownOnUnscaledTimeAndEndsWatched) {
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
    ASSERT_TRUE(templates.count("Windows/SimulatedAdWindow") && templates.count("Windows/SimulatedBannerWindow"));
    qorvane::ads::WindowAdPresenter presenter([this] { return manager; });
    platform::Time::SetTimeScale(0);  // a paused game does not hold the ad
    presenter.Present(Show(true, 4));
    Frames(1, 0.25f);
    SimulatedAdWindow* ad = Ad();
    ASSERT_TRUE(ad && ad->IsShown());
    EXPECT_EQ(ad->canvasType, CanvasType::Overlay);
    EXPECT_EQ(ad->messageText.Text(), "Simulated rewarded ad \xE2\x80\x94 4 s left");
    Seconds(1.25f);
    EXPECT_EQ(ad->messageText.Text(), "Simulated rewarded ad \xE2\x80\x94 3 s left");
    // A click on the ad is reported and the ad goes on.
    ASSERT_NE(ad->clickArea.Get(), nullptr);
    ad->clickArea->onClick.Raise();
    EXPECT_EQ(journal, std::vector<std::string>{"clicked"});
    Seconds(2.25f);
    EXPECT_TRUE(ad->IsShown());
    Seconds(0.5f);
    EXPECT_EQ(journal, (std::vector<std::string>{"clicked", "watched"}));
    Seconds(1);
    EXPECT_FALSE(ad->IsShown());
    Seconds(5);
    EXPECT_EQ(journal.size(), 2u);  // ended once
}

TEST_F(SimulatedAdScreen, CloseEndsTheAdEarlyAndTheTimerLaterChangesNothing) {
    qorvane::ads::WindowAdPresenter presenter([this] { return manager; });
    presenter.Present(Show(false, 3));
    Seconds(1);
    SimulatedAdWindow* ad = Ad();
    ASSERT_TRUE(ad->IsShown());
    EXPECT_EQ(ad->messageText.Text(), "Simulated interstitial \xE2\x80\x94 2 s left");
    ASSERT_NE(ad->closeButton.Get(), nullptr);
    ad->closeButton->onClick.Raise();
    EXPECT_EQ(journal, std::vector<std::string>{"closed early"});
    Seconds(4);
    EXPECT_FALSE(ad->IsShown());
    EXPECT_EQ(journal, std::vector<std::string>{"closed early"});
    // A second ad while one runs: the first ends closed early, the second runs its full time.
    presenter.Present(Show(true, 2));
    Seconds(0.5f);
    presenter.Present(Show(true, 2));
    EXPECT_EQ(journal, (std::vector<std::string>{"closed early", "closed early"}));
    Seconds(2.5f);
    EXPECT_EQ(journal, (std::vector<std::string>{"closed early", "closed early", "watched"}));
}

TEST_F(SimulatedAdScreen, TheBannerIsABottomCentreStripThatTakesNoClicks) {
    qorvane::ads::WindowAdPresenter presenter([this] { return manager; });
    presenter.SetBannerVisible(true);
    Seconds(1);
    SimulatedBannerWindow* banner = Banner();
    ASSERT_TRUE(banner && banner->IsShown());
    const platform::Rect r = banner->LayoutRect()->canvasRect();
    const platform::Rect canvas =
        banner->LayoutRect()->rootCanvas()->GetComponent<platform::ui::RectTransform>()->rect();
    EXPECT_FLOAT_EQ(r.width, 320);
    EXPECT_FLOAT_EQ(r.height, 50);
    EXPECT_FLOAT_EQ(r.y, 0);
    EXPECT_FLOAT_EQ(r.center().x, canvas.width / 2);
    for (auto* graphic : banner->gameObject()->GetComponentsInChildren<platform::ui::Graphic>(true))
        EXPECT_FALSE(graphic->raycastTarget());
    presenter.SetBannerVisible(false);
    Seconds(1);
    EXPECT_FALSE(banner->IsShown());
}

// The network over the presenter: the player's choice decides the reward, and the reward still
// comes before hidden.
TEST_F(SimulatedAdScreen, TheNetworkGrantsARewardOnlyForAnAdWatchedToTheEnd) {
    platform::sdk::SimulatedAdsSettings settings;
    settings.rewarded.loadDelay = 0;
    settings.displaySeconds = 2;
    platform::sdk::SimulatedMediationSdk sdk(settings, [this](float seconds, std::function<void()> action) {
        timer->WaitForUnscaled(seconds)->Done([action] { action(); });
    });
    qorvane::ads::WindowAdPresenter presenter([this] { return manager; });
    sdk.presenter = &presenter;
    std::vector<std::string> events;
    auto c1 = sdk.onRewardedDisplayed.Connect([&](std::string) { events.push_back("displayed"); });
    auto c2 = sdk.onRewardedReceivedReward.Connect([&](std::string) { events.push_back("reward"); });
    auto c3 = sdk.onRewardedHidden.Connect([&](std::string) { events.push_back("hidden"); });
    auto c4 = sdk.onRewardedClicked.Connect([&](std::string) { events.push_back("clicked"); });

    // The script would reward this one; the player closes it first.
    sdk.loadRewardedAd("unit");
    Seconds(0.5f);
    ASSERT_TRUE(sdk.isRewardedAdReady("unit"));
    sdk.showRewardedAd("unit");
    Seconds(1);
    ASSERT_TRUE(Ad()->IsShown());
    Ad()->clickArea->onClick.Raise();
    Ad()->closeButton->onClick.Raise();
    Seconds(2);
    EXPECT_EQ(events, (std::vector<std::string>{"displayed", "clicked", "hidden"}));

    events.clear();
    sdk.loadRewardedAd("unit");
    Seconds(0.5f);
    sdk.showRewardedAd("unit");
    Seconds(1);
    EXPECT_EQ(events, std::vector<std::string>{"displayed"});
    Seconds(2);
    EXPECT_EQ(events, (std::vector<std::string>{"displayed", "reward", "hidden"}));
    EXPECT_FALSE(Ad()->Running());
}
