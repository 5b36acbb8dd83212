#pragma once
// The simulated network's ads on screen, drawn with the UI layer over the game (the Overlay layer):
//
//   SimulatedAdWindow     a full-screen ad: "Simulated rewarded ad - 4 s left" (or interstitial),
//                         a Close button that ends it early and an area whose clicks the ad
//                         reports; when its seconds of unscaled time have run out it ends as
//                         watched and hides
//   SimulatedBannerWindow the bottom-centre 320x50 strip "Simulated banner" while a banner is
//                         shown; it takes no clicks, so the game under it stays usable
//
// `WindowAdPresenter` puts the SDK's ads into them (see SimulatedMediationSdk.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/json/RecordBuilderFwd.h"
#include "platform/sdk/ads/SimulatedMediationSdk.h"
#include "ui/adapters/GenericText.h"
#include "ui/windows/Window.h"

namespace qorvane::ads {

class SimulatedAdWindow : public vantor::core::Window {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Ads.SimulatedAdWindow";
    static constexpr std::string_view kModuleName = "Qorvane.Ads";
    static constexpr std::string_view kAddrSingletonFolder = "Windows";
    using Self = SimulatedAdWindow;
    static void Describe(platform::json::RecordBuilder<SimulatedAdWindow>& record);

    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::Update; }

    void Init(vantor::core::WindowsManager* manager) override;
    void Update() override;
    void HandleCloseButtonClick() override;

    // Starts `show` (the previous one, when still running, ends as closed early); the window is
    // shown by the caller. The ad ends after its seconds of unscaled time even when the window
    // is never drawn.
    void Begin(platform::sdk::AdShow show);
    // Ends the running ad (nothing when none runs) and hides the window.
    void End(platform::sdk::AdEnding ending);
    bool Running() const { return running; }
    float SecondsLeft() const;
    // "Simulated rewarded ad - 4 s left": whole seconds, rounded up.
    std::string Caption() const;

    vantor::core::GenericText messageText;
    platform::Ref<platform::ui::Button> clickArea;

private:
    platform::sdk::AdShow current;
    bool running = false;
    float startedAt = 0;
    // Tells a timer of an earlier ad from the one running.
    uint64_t generation = 0;
};

class SimulatedBannerWindow : public vantor::core::Window {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Ads.SimulatedBannerWindow";
    static constexpr std::string_view kModuleName = "Qorvane.Ads";
    static constexpr std::string_view kAddrSingletonFolder = "Windows";
    using Self = SimulatedBannerWindow;
    static void Describe(platform::json::RecordBuilder<SimulatedBannerWindow>& record);
};

}  // namespace qorvane::ads
