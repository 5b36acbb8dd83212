#pragma once
// The game's one entry to the companion web service: the backend connection, the Glimmet balance,
// spending, the progress tracker's increments, claims and queries, the progress window, the
// player's page, and the feature gate that decides whether the companion features show at all.
#include <chrono>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "assets/values/IStatefulEvent.h"
#include "kernel/modules/IModule.h"
#include "kernel/promises/IPromise.h"
#include "platform/base/Event.h"

namespace qorvane::ombrix {

class IOmbrixClient : public virtual vantor::core::IModule {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Ombrix.IOmbrixClient";
    static constexpr std::string_view kModuleName = "Qorvane.Ombrix";

    // Raised each time the tracker reports an updated achievement or quest.
    virtual platform::Event<>& OnAchievementOrQuestUpdated() = 0;
    virtual vantor::core::IStatefulEvent<bool>& Connected() = 0;
    virtual vantor::core::IStatefulEvent<bool>& IsLive() = 0;
    virtual vantor::core::IStatefulEvent<int>& Glimmets() = 0;
    // Throws InvalidOperationException "Cannot reconnect. Ombrix is not initialized" before the init
    // resolved; otherwise logs in again by device id.
    virtual vantor::core::IPromisePtr<> Reconnect() = 0;
    virtual void OpenInterface() = 0;
    virtual void OpenWebsite() = 0;
    // Resolves false on every failure; never rejects.
    virtual vantor::core::IPromisePtr<bool> SpendGlimmets(int amount) = 0;
    virtual vantor::core::IPromisePtr<> IncrementAchievement(const std::string& id, int amount) = 0;
    virtual vantor::core::IPromisePtr<> IncrementQuest(const std::string& id, int amount) = 0;
    virtual std::chrono::seconds GetQuestCooldown(const std::string& id) = 0;
    virtual std::tuple<int, int, int> GetAchievementProgress(const std::string& id) = 0;
    virtual std::pair<int, int> GetQuestProgress(const std::string& id) = 0;
    virtual vantor::core::IPromisePtr<> ClaimAchievementReward(const std::string& id) = 0;
    virtual vantor::core::IPromisePtr<> ClaimQuestReward(const std::string& id) = 0;
    virtual void RefreshGlimmetsAmount() = 0;
    // The feature gate: the partner app is installed, or this is the editor, or the player holds
    // Glimmets, or has reached level 10. Evaluated afresh at every call.
    virtual bool IsPartnerAppInstalled() = 0;
};

}  // namespace qorvane::ombrix
