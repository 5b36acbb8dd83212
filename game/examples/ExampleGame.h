#pragma once
// The example screen: a developer scene that boots the App by itself and drives the companion
// web-service client, the ads wrapper and the rate-us prompt through test buttons.
//
// At start the increment-quest, increment-achievement and banner buttons are wired, the screen
// shows its loading object, and the App is booted (AppBoot::BootUp; "App initialized" in the log
// when it is). Once the App has initialised its modules the rest is wired: the client
// (ExampleClientSource) and the ads wrapper are taken from the App; the progress button opens the
// client's interface, the rewarded-ad button asks for a rewarded ad with no placement and an
// interstitial after it, the interstitial button asks for the interstitial after a refused
// rewarded ad, retry reconnects, spend spends one glimmet ("spent: True" or "spent: False"), and
// rate-us asks the rate-us module, looked up at each click. Then the main screen shows the
// glimmets balance, kept up to date ("OMBRIX: Initialized successfully!").
//
// While the client's connection is up the main screen shows; when it drops the screen shows the
// error text "Disconnected" and the retry button instead.
#include <exception>
#include <memory>
#include <string_view>

#include "platform/base/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/GenericButton.h"
#include "ui/adapters/GenericText.h"

namespace qorvane::core {
class IAdsWrapper;
}

namespace qorvane::examples {

class IExampleClient;

class ExampleGame : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Qorvane.Examples.ExampleGame";
    static constexpr std::string_view kModuleName = "Qorvane.Examples";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<ExampleGame>& record);

    ExampleGame();
    ~ExampleGame() override;

    platform::Ref<platform::GameObject> loadingObject;
    platform::Ref<platform::GameObject> mainScreen;
    vantor::core::GenericText glimmetsAmountText;
    vantor::core::GenericText errorText;
    vantor::core::GenericButton incrementQuestButton;
    vantor::core::GenericButton incrementAchievementButton;
    vantor::core::GenericButton showProgressButton;
    vantor::core::GenericButton watchRewardedAdButton;
    vantor::core::GenericButton watchInterstitialAdButton;
    vantor::core::GenericButton toggleBanner;
    vantor::core::GenericButton retryButton;
    vantor::core::GenericButton showRateUs;
    vantor::core::GenericButton spendGlimmet;
    std::shared_ptr<IExampleClient> client;
    // Weak: the module goes with the App.
    std::weak_ptr<qorvane::core::IAdsWrapper> ads;

    void Start() override;
    void OnDestroy() override;

    // The client could not be started: the error text shows its message, with the retry button.
    void OnOmbrixFailed(const std::exception_ptr& error);

private:
    void Init();
    void WireApp();
    void OnOmbrixInitialized();
    void OnConnectedChanged(bool connected);
    void ToggleBanner();
    void IncrementTestQuests();
    void IncrementTestAchievement();
    void Unsubscribe();

    platform::SubscriptionToken connectedToken_ = 0;
    platform::SubscriptionToken glimmetsToken_ = 0;
    bool wired_ = false;
};

}  // namespace qorvane::examples
