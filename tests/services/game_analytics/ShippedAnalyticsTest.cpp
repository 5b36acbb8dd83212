// The shipped game's analytics and offer wall in a headless run: the hub with its four providers
// hears the game's rewarded ad and writes it to the events file in the data folder, and the offer
// wall starts after the login, holds a wall, opens it and holds the next one after it closed.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/lib/AppRunner.h"
#include "app/lib/AppStartup.h"
#include "kernel/app/App.h"
#include "platform/runtime/Runtime.h"
#include "services/ads/IAdsWrapper.h"
#include "services/analytics/AnalyticsHub.h"
#include "services/offerwall/FyberManager.h"
#include "tests/support/TempFolder.h"

namespace {

// The frame callback fills this while the app runs and the checks read it after RunApp has
// returned, since the modules are only looked up during the run. watched stays empty until the
// ad's promise resolves, so an ad that never finishes can be told from one that ended with false.
struct Seen {
    size_t providers = 0;
    bool fyber = false;
    bool heldAt3s = false;
    bool shown = false;
    bool opened = false;
    bool closed = false;
    bool heldAgain = false;
    std::optional<bool> watched;
};

// A file that cannot be opened gives an empty list. The lookups that expect a match then fail, and
// these are what show that the file was really read.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(ShippedAnalytics, TheGamesAdsReachTheEventsFileAndTheOfferWallCycles) {
    tessary::app::AppOptions options;
    options.headless = true;
    // 720 frames in all. The last probe is at counted frame 660, which leaves 60 frames for the
    // boot, because counting begins only once the modules are initialized.
    options.frames = 60 * 12;
    const testsupport::TempFolder scratch("tessary-analytics-test");
    options.dataDir = (scratch / "data").string();
    Seen seen;
    int frame = 0;
    std::vector<platform::ScopedConnection> connections;
    tessary::app::AppHooks inner;
    inner.afterBoot = [&](platform::Runtime& runtime, const tessary::app::AppOptions&) {
        runtime.AddFrameCallback([&] {
            vantor::core::App* app = vantor::core::App::Core();
            if (!app || vantor::core::App::State() != vantor::core::AppState::ModulesInitialized) return;
            ++frame;
            auto hub = std::dynamic_pointer_cast<qorvane::analytics::AnalyticsHub>(
                app->GetModule<qorvane::core::IAnalyticsManager>());
            auto wall = std::dynamic_pointer_cast<qorvane::offerwall::FyberManager>(
                app->GetModule<qorvane::core::IOfferWall>());
            // The count has already gone up here, so a step whose frame passes while a module is
            // absent is skipped, not put off.
            if (!hub || !wall) return;
            seen.providers = hub->InitializedProviders().size();
            seen.fyber = wall->FyberInitialized();
            // The handlers are connected before Show, so a wall that opens during that call is
            // noticed too.
            if (frame == 60 * 3) {
                seen.heldAt3s = wall->IsOfferAvailable().Value();
                connections.push_back(wall->OnWallOpened().Connect([&] { seen.opened = true; }));
                connections.push_back(wall->OnWallClosed().Connect([&] { seen.closed = true; }));
                seen.shown = wall->Show();
            }
            if (frame == 60 * 4)
                if (auto wrapper = app->GetModule<qorvane::core::IAdsWrapper>())
                    wrapper->ShowRewardedAd(std::string("multiply_funds"), false)->Done([&](const bool& w) {
                        seen.watched = w;
                    });
            // This is 480 frames after Show at frame 180, time for the wall to open and close and
            // for the next one to be held.
            if (frame == 60 * 11) seen.heldAgain = wall->IsOfferAvailable().Value();
        });
    };
    {
        // The inner scope destroys startup before the events file is read.
        tessary::app::AppStartup startup;
        EXPECT_EQ(tessary::app::RunApp(options, startup.Wrap(inner)), 0);
    }
    // The handlers hold references to locals of this test, so they are dropped as soon as the run
    // is over.
    connections.clear();

    EXPECT_EQ(seen.providers, 4u);
    EXPECT_TRUE(seen.fyber);
    EXPECT_TRUE(seen.heldAt3s);
    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(seen.opened);
    EXPECT_TRUE(seen.closed);
    EXPECT_TRUE(seen.heldAgain);
    // Comparing with a filled optional fails both for false and for a promise that never resolved.
    EXPECT_EQ(seen.watched, std::optional<bool>(true));

    const auto lines = Lines(std::filesystem::path(options.dataDir) / "analytics" / "events.jsonl");
    // The text has to stand within one line, so a provider and its event are matched in the same
    // record and not across two.
    auto has = [&lines](const std::string& text) {
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has(R"("provider":"attribution","event":"af_ad_view")"));
    EXPECT_TRUE(has(R"("provider":"app_analytics","event":"rewarded_ad_success")"));
    // The developer key of the content file never reaches the events.
    EXPECT_FALSE(has("tessary-desktop-attribution"));
}

}  // namespace
