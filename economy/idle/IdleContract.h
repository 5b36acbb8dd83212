#pragma once
// What the idle economy asks of the game that uses it: the idle game as a module, the things that
// are upgraded, unlocked or supervised, and the effects of abilities. The economy implements none
// of these; a game supplies them (the tests supply a small one).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "assets/links/Link.h"
#include "assets/links/LinkToScriptable.h"
#include "assets/links/ViewLink.h"
#include "assets/values/BigNumber.h"
#include "assets/values/FracturedBigNumber.h"
#include "economy/core/FundsSourceLink.h"
#include "economy/core/IFundsSource.h"
#include "kernel/modules/IModule.h"
#include "kernel/promises/IPromise.h"
#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::idle {

using LinkPtr = std::shared_ptr<vantor::core::Link>;

class IUpgradeController;
class IUnlocker;
class IBoosterManager;
class ISupervisorsManager;
class ISharedSupervisorsManager;
class SupervisorTemplateLink;

// The game's stage navigation; the economy never looks inside.
class IStageManager {
public:
    virtual ~IStageManager() = default;
};

struct OfflineRevenue {
    vantor::core::BigNumber amount;
    std::shared_ptr<core::FundsSourceLink> funds;
    int64_t extra = 0;
};

// The idle game itself, found as a ready module. The economy relies on SoftFunds,
// ProductionSpeed, GetCurrentBoosterManager and SharedSupervisors; the rest is the game's.
class IIdleGameModule : public virtual vantor::core::IModule {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.IIdleGameModule";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static void Describe(platform::json::RecordBuilder<IIdleGameModule>& record);

    virtual int64_t FirstSessionTimestamp() = 0;
    virtual platform::Event<>& OnSeasonEventFinished() = 0;
    virtual platform::Event<LinkPtr>& OnZoneUnlocked() = 0;
    virtual platform::Event<>& OnZoneChanged() = 0;
    virtual platform::Event<>& OnGameCreated() = 0;
    virtual platform::Event<LinkPtr>& OnOfflineRevenueClaimed() = 0;
    virtual std::shared_ptr<core::IFundsSource> SoftFunds() = 0;
    virtual std::shared_ptr<core::IFundsSource> HardFunds() = 0;
    virtual vantor::core::FracturedBigNumber& ProductionSpeed() = 0;
    virtual IBoosterManager* GetCurrentBoosterManager() = 0;
    virtual vantor::core::IPromisePtr<> SetActiveZone(LinkPtr zoneLink) = 0;
    virtual vantor::core::IPromisePtr<> ReloadActiveZone() = 0;
    virtual bool IsZoneUnlocked(LinkPtr zoneLink) = 0;
    virtual bool TrySetSeasonEventActive() = 0;
    virtual OfflineRevenue GetOfflineRevenue(LinkPtr zoneLink, bool ignoreActiveZone) = 0;
    virtual OfflineRevenue GetWorldOfflineRevenue(LinkPtr worldLink) = 0;
    virtual int64_t GetZoneRevenueMultiplier(LinkPtr zoneLink) = 0;
    virtual void ClaimOfflineRevenue(LinkPtr zoneLink, int64_t multiplier) = 0;
    virtual void ClaimWorldOfflineRevenue(LinkPtr worldLink, int64_t multiplier) = 0;
    virtual LinkPtr GetActiveWorld() = 0;
    virtual LinkPtr GetActiveZone() = 0;
    virtual vantor::core::IPromisePtr<bool> UnlockZone(LinkPtr zoneLink) = 0;
    virtual ISharedSupervisorsManager* SharedSupervisors() = 0;
    virtual vantor::core::IPromisePtr<int64_t> TryShowCurrentZoneOfflineRevenue() = 0;
    virtual bool IsSeasonEventZoneActive() = 0;
    virtual bool IsPrestigeAvailableForCurrentZone() = 0;
    virtual IStageManager* StageManager() = 0;
    virtual vantor::core::IPromisePtr<> OpenSeasonPass() = 0;
    virtual vantor::core::IPromisePtr<> OpenMap() = 0;
    virtual vantor::core::IPromisePtr<> OpenGameStage() = 0;
};

// The level of an upgradable thing; the upgrade controller reads nothing else.
class IUpgradableState {
public:
    virtual ~IUpgradableState() = default;
    virtual int64_t Level() const = 0;
};

class IUpgradable {
public:
    virtual ~IUpgradable() = default;
    virtual IUpgradeController* UpgradeController() = 0;
    virtual IUpgradableState* UpgradeState() = 0;
};

class IUnlockable {
public:
    virtual ~IUnlockable() = default;
    virtual IUnlocker* Unlocker() = 0;
};

// A thing supervisors are assigned to.
class ISubordinate {
public:
    virtual ~ISubordinate() = default;
    // Preloaded before a supervisors manager is built for the subordinate.
    virtual std::shared_ptr<SupervisorTemplateLink> GetSupervisorTemplate() = 0;
    virtual std::string SupervisorsTitle() = 0;
    virtual ISupervisorsManager* Supervisors() = 0;
};

// The effect of an ability (a data asset of the game).
class IAbilityHandler {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.IAbilityHandler";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static void Describe(platform::json::RecordBuilder<IAbilityHandler>& record);

    virtual ~IAbilityHandler() = default;
    // For the game's own listeners; the economy neither raises nor follows them.
    virtual platform::Event<>& OnAbilityStarted() = 0;
    virtual platform::Event<>& OnAbilityEnded() = 0;
    virtual void HandleStart(int64_t power, int64_t endTime) = 0;
    virtual void HandleEnd() = 0;
};

class AbilityHandlerLink : public vantor::core::LinkToScriptable<IAbilityHandler> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.AbilityHandlerLink";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    using LinkToScriptable::LinkToScriptable;
    AbilityHandlerLink() = default;
};

// A production unit of the game; nothing in the economy calls it.
class IController {
public:
    virtual ~IController() = default;
    virtual std::shared_ptr<vantor::core::ViewLink> View() = 0;
    virtual platform::Event<>& OnActivated() = 0;
    virtual platform::Event<>& OnBoosted() = 0;
    virtual void Activate() = 0;
    virtual bool ReadyToWork() = 0;
    virtual void SyncState() = 0;
    virtual void Boost() = 0;
    virtual void Update(float delta) = 0;
    virtual vantor::core::IPromisePtr<> Init() = 0;
    virtual vantor::core::FracturedBigNumber& ProductionSpeed() = 0;
    virtual std::string Title() = 0;
};

class IDailyRewardManager : public virtual vantor::core::IModule {
public:
    virtual vantor::core::IPromisePtr<bool> TryShowRewardWindow() = 0;
    virtual void ClaimReward() = 0;
};

}  // namespace qorvane::idle
