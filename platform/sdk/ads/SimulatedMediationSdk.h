#pragma once
// The embedded ads mediation SDK: a simulated network on this machine. Loads fill or fail after a
// delay (a fill probability drawn from a seeded generator, or a script such as
// ["fill","nofill:204","fill"]); one ad is held per ad unit id; a shown rewarded ad follows its
// outcome script ("reward_then_close", "close_early", "fail_display:-23"). The banner reports
// "loaded" after a delay and again every refresh period.
//
// Every callback is delivered later through the scheduler (unscaled seconds; 0 = the next frame),
// never inside the call. A presenter, when set, shows full-screen ads and the banner, and the player
// decides how an ad ends (closing early); without one the scripts decide. The SDK key is kept and
// never printed.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sdk/ads/IMediationSdk.h"

namespace platform::sdk {

struct SimulatedAdKind {
    // The chance that a load fills (0..1), used once the script is spent.
    double fill = 1;
    // Outcomes of the next loads: "fill" or "nofill[:code]".
    std::vector<std::string> fillScript;
    float loadDelay = 1.5f;
    int loadFailCode = 204;
};

struct SimulatedAdsSettings {
    float initDelay = 0.5f;
    SimulatedAdKind rewarded;
    SimulatedAdKind interstitial;
    // Outcomes of the next rewarded shows; "reward_then_close" once spent.
    std::vector<std::string> rewardedOutcomes;
    // Outcomes of the next interstitial shows ("close", "fail_display[:code]"); "close" once spent.
    std::vector<std::string> interstitialOutcomes;
    float displaySeconds = 5;
    float bannerLoadDelay = 1;
    // 0: the banner loads once.
    float bannerRefreshSeconds = 30;
    int seed = 1;

    // Reads the members present in `json`; the others keep their values. Throws on a wrong type.
    void Patch(const nlohmann::json& json);
};

// How a full-screen ad ended.
enum class AdEnding { Watched, ClosedEarly };

// One full-screen ad to show: `clicked` for each click on the ad, `ended` once when it ends.
struct AdShow {
    bool rewarded = false;
    std::string unitId;
    float seconds = 0;
    std::function<void()> clicked;
    std::function<void(AdEnding)> ended;
};

// Puts simulated ads on screen. A full-screen ad runs its seconds of unscaled time and ends
// Watched, unless the player closes it before (ClosedEarly); `ended` comes later, never inside
// Present. Without a presenter the SDK's outcome scripts decide, with the same timing.
class IAdPresenter {
public:
    virtual ~IAdPresenter() = default;
    virtual void Present(AdShow show) = 0;
    virtual void SetBannerVisible(bool visible) = 0;
};

class SimulatedMediationSdk : public IMediationSdk {
public:
    // Runs `action` after `seconds` of unscaled time; 0 means a later frame, never now.
    using Scheduler = std::function<void(float seconds, std::function<void()> action)>;

    SimulatedMediationSdk(SimulatedAdsSettings settings, Scheduler schedule);

    IAdPresenter* presenter = nullptr;
    // What the SDK reports for people (the debugger's list); never the key.
    std::function<void(const std::string&)> log;

    void setSdkKey(const std::string& key) override { sdkKey = key; }
    void initializeSdk() override;
    void showMediationDebugger() override;
    void setHasUserConsent(bool consent) override { userConsent = consent; }

    void loadRewardedAd(const std::string& unitId) override { Load(true, unitId); }
    bool isRewardedAdReady(const std::string& unitId) override { return heldRewarded.count(unitId) > 0; }
    void showRewardedAd(const std::string& unitId) override;

    void loadInterstitial(const std::string& unitId) override { Load(false, unitId); }
    bool isInterstitialReady(const std::string& unitId) override { return heldInterstitials.count(unitId) > 0; }
    void showInterstitial(const std::string& unitId) override;

    void createBanner(const std::string& unitId, BannerPosition position) override;
    void showBanner(const std::string& unitId) override;
    void hideBanner(const std::string& unitId) override;

    bool HasKey() const { return !sdkKey.empty(); }
    bool UserConsent() const { return userConsent; }
    bool BannerVisible() const { return bannerVisible; }
    const SimulatedAdsSettings& Settings() const { return settings; }

private:
    void Load(bool rewarded, const std::string& unitId);
    // The next script entry of `script`, else nothing.
    static std::optional<std::string> Next(std::vector<std::string>& script, size_t& position);
    static int CodeOf(const std::string& entry, int fallback);
    void BannerLoaded(const std::string& unitId, uint64_t generation);

    SimulatedAdsSettings settings;
    Scheduler schedule;
    std::mt19937 random;
    std::string sdkKey;
    bool userConsent = false;
    bool initialized = false;
    std::set<std::string> heldRewarded, heldInterstitials;
    size_t rewardedFillAt = 0, interstitialFillAt = 0, rewardedOutcomeAt = 0, interstitialOutcomeAt = 0;
    std::set<std::string> unitIds;
    bool bannerVisible = false;
    uint64_t bannerGeneration = 0;
};

}  // namespace platform::sdk
