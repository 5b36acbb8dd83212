#pragma once
// The ads mediation SDK as the ad-network module sees it: an SDK key, initialisation, the user's
// consent, one rewarded ad and one interstitial per ad unit id, and a banner. Every callback is
// raised later on the main thread, never inside the call that caused it.
//
// A watched rewarded ad reports "received reward" before "hidden"; the network module relies on
// that order (a reward after hidden would count as an early close).
#include <string>

#include "platform/base/Event.h"

namespace platform::sdk {

enum class BannerPosition { BottomCenter = 0 };

class IMediationSdk {
public:
    virtual ~IMediationSdk() = default;

    virtual void setSdkKey(const std::string& key) = 0;
    virtual void initializeSdk() = 0;
    virtual void showMediationDebugger() = 0;
    virtual void setHasUserConsent(bool consent) = 0;

    virtual void loadRewardedAd(const std::string& unitId) = 0;
    virtual bool isRewardedAdReady(const std::string& unitId) = 0;
    virtual void showRewardedAd(const std::string& unitId) = 0;

    virtual void loadInterstitial(const std::string& unitId) = 0;
    virtual bool isInterstitialReady(const std::string& unitId) = 0;
    virtual void showInterstitial(const std::string& unitId) = 0;

    virtual void createBanner(const std::string& unitId, BannerPosition position) = 0;
    virtual void showBanner(const std::string& unitId) = 0;
    virtual void hideBanner(const std::string& unitId) = 0;

    Event<> onSdkInitialized;

    Event<std::string> onRewardedLoaded;
    Event<std::string, int> onRewardedLoadFailed;
    Event<std::string, int> onRewardedFailedToDisplay;
    Event<std::string> onRewardedDisplayed;
    Event<std::string> onRewardedClicked;
    Event<std::string> onRewardedHidden;
    Event<std::string> onRewardedReceivedReward;

    Event<std::string, int> onInterstitialFailedToDisplay;
    Event<std::string> onInterstitialDisplayed;
    Event<std::string> onInterstitialLoaded;
    Event<std::string, int> onInterstitialLoadFailed;
    Event<std::string> onInterstitialHidden;

    Event<std::string> onBannerLoaded;
};

}  // namespace platform::sdk
