// The simulated offer wall on screen: the shipped window template under a headless windows manager
// lists the wall's offers, and Close ends the wall, which the SDK reports as finished.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/ObjectTreeReader.h"
#include "platform/sdk/offerwall/SimulatedOfferWall.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/offerwall/OfferWallTypes.h"
#include "services/offerwall/SimulatedOfferWallWindow.h"
#include "tests/support/Catalog.h"
#include "tests/ui/toolkit/ToolkitFixture.h"

using namespace toolkittest;
using qorvane::offerwall::SimulatedOfferWallWindow;

namespace {

struct OfferWallScreen : ToolkitFixture {
    OfferWallScreen() {
        // The types must be registered before the reader meets their names in the template.
        qorvane::core::RegisterOfferWallTypes(platform::reflect::TypeRegistry::Default());
        auto document = testsupport::ReadContentJson("game/windows/simulated_offer_wall_window.json");
        EXPECT_TRUE(document);
        // A constructor can't use ASSERT, which returns from its function, so the failure is
        // recorded and the missing document is skipped here.
        if (document) {
            platform::ObjectTreeReader reader(platform::reflect::TypeRegistry::Default(),
                                              "simulated_offer_wall_window");
            GameObject* root = reader.AddRoot(*document, &templatesRoot->transform());
            reader.ReadFields();
            reader.Activate();
            if (Window* window = root ? root->GetComponent<Window>() : nullptr)
                templates["Windows/" + root->name()] = window;
        }
        // Init comes last, so the template is already in the table when the windows manager
        // starts.
        Init();
    }
};

}  // namespace

TEST_F(OfferWallScreen, TheStartedWallListsItsOffersAndCloseFinishesIt) {
    ASSERT_TRUE(templates.count("Windows/SimulatedOfferWallWindow"));
    // The manager is fetched through a callback when needed. The presenter is declared before the
    // SDK, which keeps a plain pointer to it, and so outlives it.
    qorvane::offerwall::OfferWallWindowPresenter presenter([this] { return manager; });
    platform::sdk::SimulatedOfferWallSettings settings;
    platform::sdk::SimulatedOfferWall sdk(settings, [this](float seconds, std::function<void()> action) {
        timer->WaitForUnscaled(seconds)->Done([action] { action(); });
    });
    // With a presenter set, the window's close ends the wall rather than the showSeconds timer.
    sdk.presenter = &presenter;
    std::vector<std::string> journal;
    sdk.onAdAvailable.Subscribe([&](platform::sdk::AdHandle) { journal.push_back("available"); });
    sdk.onAdStarted.Subscribe([&](platform::sdk::AdHandle) { journal.push_back("started"); });
    sdk.onAdFinished.Subscribe([&](platform::sdk::AdResult) { journal.push_back("finished"); });
    sdk.start("app", "abc", "token");
    sdk.createOfferWallRequester()->request();
    // Five frames of 0.25 s make 1.25 s, enough to pass the one-second delay of an answer.
    Frames(5, 0.25f);
    ASSERT_EQ(journal, std::vector<std::string>{"available"});
    sdk.startAd(platform::sdk::AdHandle{1, platform::sdk::AdFormat::OfferWall});
    Frames(2, 0.25f);
    SimulatedOfferWallWindow* window = Fetch<SimulatedOfferWallWindow>();
    ASSERT_TRUE(window && window->IsShown());
    EXPECT_EQ(window->canvasType, CanvasType::Overlay);
    ASSERT_EQ(window->offerTexts.size(), 3u);
    // The texts must follow the order of the offers in the settings, as each is compared by index.
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_NE(window->offerTexts[i].Get(), nullptr);
        EXPECT_EQ(window->offerTexts[i]->text(), settings.offers[i]);
    }
    // Open until the player closes it, however long that takes.
    Frames(40, 0.25f);
    // Another 40 × 0.25 = 10 s have passed and "finished" is still absent, so no timer closes the
    // window.
    EXPECT_EQ(journal, (std::vector<std::string>{"available", "started"}));
    ASSERT_NE(window->closeButton.Get(), nullptr);
    // Raises the click directly on the wired button; the frames after it give the window time to
    // close and the SDK time to report the end.
    window->closeButton->onClick.Raise();
    Frames(4, 0.25f);
    EXPECT_EQ(journal, (std::vector<std::string>{"available", "started", "finished"}));
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}
