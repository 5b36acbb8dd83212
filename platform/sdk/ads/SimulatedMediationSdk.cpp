/*
 * Plays the part of an ad network by turning loads, full-screen shows and banner creation into
 * events raised through the scheduler. A load decides its result at once, from the script or the
 * random generator, and a filled ad enters a held set when the delay has passed. Showing takes the
 * ad out of that set, so each show needs a load before it. The ending then comes from the
 * presenter when there is one, else from a timer. Scheduled actions capture this object, so it
 * must outlive them.
 */
#include "platform/sdk/ads/SimulatedMediationSdk.h"

#include <stdexcept>

namespace platform::sdk {

namespace {

void PatchKind(SimulatedAdKind& kind, const nlohmann::json& json) {
    if (!json.is_object()) throw std::invalid_argument("an ad kind's settings must be an object");
    if (auto it = json.find("fill"); it != json.end()) {
        // An array replaces the script and a number sets the probability; each leaves the other as
        // it was, so a script already present still goes first.
        if (it->is_array()) kind.fillScript = it->get<std::vector<std::string>>();
        else kind.fill = it->get<double>();
    }
    if (auto it = json.find("loadDelay"); it != json.end()) kind.loadDelay = it->get<float>();
    if (auto it = json.find("loadFailCode"); it != json.end()) kind.loadFailCode = it->get<int>();
}

}  // namespace

void SimulatedAdsSettings::Patch(const nlohmann::json& json) {
    if (!json.is_object()) throw std::invalid_argument("the simulated network's settings must be an object");
    if (auto it = json.find("initDelay"); it != json.end()) initDelay = it->get<float>();
    if (auto it = json.find("rewarded"); it != json.end()) {
        PatchKind(rewarded, *it);
        if (auto o = it->find("outcomes"); o != it->end()) rewardedOutcomes = o->get<std::vector<std::string>>();
    }
    if (auto it = json.find("interstitial"); it != json.end()) {
        PatchKind(interstitial, *it);
        if (auto o = it->find("outcomes"); o != it->end()) interstitialOutcomes = o->get<std::vector<std::string>>();
    }
    if (auto it = json.find("displaySeconds"); it != json.end()) displaySeconds = it->get<float>();
    if (auto it = json.find("bannerLoadDelay"); it != json.end()) bannerLoadDelay = it->get<float>();
    if (auto it = json.find("bannerRefreshSeconds"); it != json.end()) bannerRefreshSeconds = it->get<float>();
    if (auto it = json.find("seed"); it != json.end()) seed = it->get<int>();
}

SimulatedMediationSdk::SimulatedMediationSdk(SimulatedAdsSettings s, Scheduler scheduler)
    : settings(std::move(s)), schedule(std::move(scheduler)), random(static_cast<uint32_t>(settings.seed)) {}

void SimulatedMediationSdk::initializeSdk() {
    if (initialized) return;
    // Set at the call, not when the delay ends, so repeated calls still raise the event once.
    initialized = true;
    schedule(settings.initDelay, [this] { onSdkInitialized.Raise(); });
}

void SimulatedMediationSdk::showMediationDebugger() {
    std::string text = "Simulated mediation debugger: ad units";
    for (const auto& id : unitIds) text += " " + id;
    if (unitIds.empty()) text += " (none yet)";
    if (log) log(text);
}

// The position only moves forward, so each entry is used once and a spent script leaves the choice
// to the caller.
std::optional<std::string> SimulatedMediationSdk::Next(std::vector<std::string>& script, size_t& position) {
    if (position >= script.size()) return std::nullopt;
    return script[position++];
}

// "nofill:204" gives 204; an entry without a colon, or with no number after it, gives the
// fallback.
int SimulatedMediationSdk::CodeOf(const std::string& entry, int fallback) {
    const auto colon = entry.find(':');
    if (colon == std::string::npos) return fallback;
    try {
        return std::stoi(entry.substr(colon + 1));
    } catch (const std::exception&) {
        return fallback;
    }
}

void SimulatedMediationSdk::Load(bool rewarded, const std::string& unitId) {
    unitIds.insert(unitId);
    SimulatedAdKind& kind = rewarded ? settings.rewarded : settings.interstitial;
    std::optional<std::string> scripted = Next(kind.fillScript, rewarded ? rewardedFillAt : interstitialFillAt);
    bool fills;
    int code = kind.loadFailCode;
    if (scripted) {
        // Tests the start of the entry only, so "nofill:204" is not a fill although it contains
        // the word.
        fills = scripted->rfind("fill", 0) == 0;
        if (!fills) code = CodeOf(*scripted, kind.loadFailCode);
    } else {
        // The draw lies from 0 up to but not including 1, so a chance of 1 fills and a chance of 0
        // does not. Scripted loads leave the generator untouched.
        fills = std::uniform_real_distribution<double>(0, 1)(random) < kind.fill;
    }
    schedule(kind.loadDelay, [this, rewarded, unitId, fills, code] {
        if (rewarded) {
            if (fills) {
                // Held before the event is raised, so that a handler can show the ad straight
                // away.
                heldRewarded.insert(unitId);
                onRewardedLoaded.Raise(unitId);
            } else {
                onRewardedLoadFailed.Raise(unitId, code);
            }
        } else {
            if (fills) {
                heldInterstitials.insert(unitId);
                onInterstitialLoaded.Raise(unitId);
            } else {
                onInterstitialLoadFailed.Raise(unitId, code);
            }
        }
    });
}

void SimulatedMediationSdk::showRewardedAd(const std::string& unitId) {
    // Erasing both tests for the ad and uses it up; even a show that then fails by script needs a
    // new load.
    if (!heldRewarded.erase(unitId)) {
        schedule(0, [this, unitId] { onRewardedFailedToDisplay.Raise(unitId, -1); });
        return;
    }
    const std::string outcome = Next(settings.rewardedOutcomes, rewardedOutcomeAt).value_or("reward_then_close");
    if (outcome.rfind("fail_display", 0) == 0) {
        const int code = CodeOf(outcome, -23);
        schedule(0, [this, unitId, code] { onRewardedFailedToDisplay.Raise(unitId, code); });
        return;
    }
    // Only this exact text cuts the ad short; any other entry that gets here plays to the end.
    const bool early = outcome == "close_early";
    schedule(0, [this, unitId, early] {
        onRewardedDisplayed.Raise(unitId);
        auto end = [this, unitId](AdEnding ending) {
            // The reward always comes before hidden.
            if (ending == AdEnding::Watched) onRewardedReceivedReward.Raise(unitId);
            onRewardedHidden.Raise(unitId);
        };
        // With a presenter the player ends the ad, so a scripted "close_early" has no effect.
        if (presenter) {
            presenter->Present(AdShow{true, unitId, settings.displaySeconds,
                                      [this, unitId] { onRewardedClicked.Raise(unitId); }, end});
            return;
        }
        // With the default 5 seconds, an ad closed early ends after 2.5 and raises hidden without
        // a reward.
        const float seconds = early ? settings.displaySeconds / 2 : settings.displaySeconds;
        schedule(seconds, [end, early] { end(early ? AdEnding::ClosedEarly : AdEnding::Watched); });
    });
}

void SimulatedMediationSdk::showInterstitial(const std::string& unitId) {
    if (!heldInterstitials.erase(unitId)) {
        schedule(0, [this, unitId] { onInterstitialFailedToDisplay.Raise(unitId, -1); });
        return;
    }
    const std::string outcome = Next(settings.interstitialOutcomes, interstitialOutcomeAt).value_or("close");
    if (outcome.rfind("fail_display", 0) == 0) {
        const int code = CodeOf(outcome, -23);
        schedule(0, [this, unitId, code] { onInterstitialFailedToDisplay.Raise(unitId, code); });
        return;
    }
    schedule(0, [this, unitId] {
        onInterstitialDisplayed.Raise(unitId);
        // Both endings report the same event, as an interstitial has no reward to withhold.
        auto end = [this, unitId](AdEnding) { onInterstitialHidden.Raise(unitId); };
        if (presenter) {
            // No click callback is given for an interstitial, so a presenter must test for it
            // before calling.
            presenter->Present(AdShow{false, unitId, settings.displaySeconds, nullptr, end});
            return;
        }
        schedule(settings.displaySeconds, [end] { end(AdEnding::Watched); });
    });
}

void SimulatedMediationSdk::createBanner(const std::string& unitId, BannerPosition) {
    unitIds.insert(unitId);
    // The new number makes the timers of earlier banners stale, whatever their unit id.
    const uint64_t generation = ++bannerGeneration;
    schedule(settings.bannerLoadDelay, [this, unitId, generation] { BannerLoaded(unitId, generation); });
}

void SimulatedMediationSdk::BannerLoaded(const std::string& unitId, uint64_t generation) {
    if (generation != bannerGeneration) return;
    onBannerLoaded.Raise(unitId);
    // The next refresh carries the same generation and runs whether or not the banner is visible,
    // until another createBanner call. A period of 0 ends the chain after the first load.
    if (settings.bannerRefreshSeconds > 0)
        schedule(settings.bannerRefreshSeconds, [this, unitId, generation] { BannerLoaded(unitId, generation); });
}

void SimulatedMediationSdk::showBanner(const std::string&) {
    bannerVisible = true;
    if (presenter) presenter->SetBannerVisible(true);
}

void SimulatedMediationSdk::hideBanner(const std::string&) {
    bannerVisible = false;
    if (presenter) presenter->SetBannerVisible(false);
}

}  // namespace platform::sdk
