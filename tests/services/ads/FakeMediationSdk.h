/*
 * Stands in for the network at the SDK boundary: requests become text lines, and nothing happens
 * until the test moves things on. A test puts a unit in a ready set, calls the module, then raises
 * an inherited event such as onRewardedHidden to play out the ad.
 */
#pragma once
// A mediation SDK for tests: records every call with its arguments, in order, answers readiness
// as the test sets it, and lets the test fire each callback by hand.
#include <set>
#include <string>
#include <vector>

#include "platform/sdk/ads/IMediationSdk.h"

namespace adstest {

class FakeMediationSdk : public platform::sdk::IMediationSdk {
public:
    std::vector<std::string> calls;
    // Filled only by the test: a load call is recorded but makes no unit ready.
    std::set<std::string> readyRewarded, readyInterstitials;
    bool consent = false;

    void setSdkKey(const std::string&) override { calls.push_back("setSdkKey"); }  // the key stays out of records
    void initializeSdk() override { calls.push_back("initializeSdk"); }
    void showMediationDebugger() override { calls.push_back("showMediationDebugger"); }
    // consent holds the last value told; calls keeps each telling, so repeats can be counted.
    void setHasUserConsent(bool c) override {
        consent = c;
        calls.push_back(std::string("setHasUserConsent ") + (c ? "true" : "false"));
    }
    void loadRewardedAd(const std::string& unit) override { calls.push_back("loadRewardedAd " + unit); }
    bool isRewardedAdReady(const std::string& unit) override { return readyRewarded.count(unit) > 0; }
    // A show uses up the ad, so each further show needs the unit inserted again.
    void showRewardedAd(const std::string& unit) override {
        calls.push_back("showRewardedAd " + unit);
        readyRewarded.erase(unit);
    }
    void loadInterstitial(const std::string& unit) override { calls.push_back("loadInterstitial " + unit); }
    bool isInterstitialReady(const std::string& unit) override { return readyInterstitials.count(unit) > 0; }
    void showInterstitial(const std::string& unit) override {
        calls.push_back("showInterstitial " + unit);
        readyInterstitials.erase(unit);
    }
    void createBanner(const std::string& unit, platform::sdk::BannerPosition) override { calls.push_back("createBanner " + unit); }
    void showBanner(const std::string& unit) override { calls.push_back("showBanner " + unit); }
    void hideBanner(const std::string& unit) override { calls.push_back("hideBanner " + unit); }

    // Matches whole lines: "loadRewardedAd rw" does not count "loadRewardedAd rw2".
    size_t Count(const std::string& call) const {
        size_t n = 0;
        for (const auto& c : calls)
            if (c == call) ++n;
        return n;
    }
};

}  // namespace adstest
