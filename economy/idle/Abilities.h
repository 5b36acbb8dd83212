#pragma once
// Timed effects with a cooldown that an owner (a supervisor) fires: an ability runs for a duration
// read at the owner's level, hands its power and end to its handler, ends by time or when
// disabled, and can be fired again once the cooldown has passed. One saved state per owner and
// ability; the manager follows the economy's clock to end abilities.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/helpers/IDeepCopy.h"
#include "assets/links/LinkToScriptable.h"
#include "assets/links/PriceLink.h"
#include "assets/links/SpriteLink.h"
#include "economy/idle/IdleContract.h"
#include "economy/idle/Stats.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/assets/DataAsset.h"
#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::idle {

class BaseStatInfo : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.BaseStatInfo";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    std::string descriptionKey;
    std::shared_ptr<vantor::core::SpriteLink> icon;
    IntStat power;
    static void Describe(platform::json::RecordBuilder<BaseStatInfo>& record);
};

class Ability : public BaseStatInfo {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.Ability";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    IntStat duration;
    IntStat cooldown;
    // Kept for the game; the manager never charges it.
    std::shared_ptr<vantor::core::PriceLink> activationPrice;
    // May be empty.
    std::shared_ptr<AbilityHandlerLink> handler;
    static void Describe(platform::json::RecordBuilder<Ability>& record);
};

class AbilityLink : public vantor::core::LinkToScriptable<Ability> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.AbilityLink";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    using LinkToScriptable::LinkToScriptable;
    AbilityLink() = default;
};

class AbilityState : public vantor::core::IDeepCopy<AbilityState> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.AbilityState";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    // Who fired it (a supervisor link, saved with its class).
    LinkPtr owner;
    std::shared_ptr<AbilityLink> ability;
    int64_t activationTime = 0;
    int64_t endTime = 0;
    int64_t refreshTime = 0;
    int64_t power = 0;
    bool active = false;
    // The same values and link objects.
    std::shared_ptr<AbilityState> DeepCopy() const override { return std::make_shared<AbilityState>(*this); }
    static void Describe(platform::json::RecordBuilder<AbilityState>& record);
};

class AbilityManagerState : public vantor::core::IDeepCopy<AbilityManagerState> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.AbilityManagerState";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    std::vector<std::shared_ptr<AbilityState>> abilities;
    // Deep copies of every state, in order.
    std::shared_ptr<AbilityManagerState> DeepCopy() const override;
    static void Describe(platform::json::RecordBuilder<AbilityManagerState>& record);
};

using AbilityStatePtr = std::shared_ptr<AbilityState>;
using AbilityLinkPtr = std::shared_ptr<AbilityLink>;

class IAbilityManager {
public:
    virtual ~IAbilityManager() = default;
    virtual platform::Event<>& OnStateChanged() = 0;
    // The first state of that owner and ability that is active and has not ended; null otherwise.
    virtual AbilityStatePtr IsAbilityActive(const LinkPtr& owner, const AbilityLinkPtr& ability) = 0;
    // The first state of that owner, whatever its ability; null when there is none.
    virtual AbilityStatePtr TryGetAbility(const LinkPtr& owner) = 0;
    virtual vantor::core::IPromisePtr<bool> ActivateAbility(const LinkPtr& owner, const AbilityLinkPtr& link,
                                                            int32_t level) = 0;
    virtual vantor::core::IPromisePtr<> DisableAbility(const LinkPtr& owner, const AbilityLinkPtr& ability) = 0;
    virtual void RemoveAbility(const LinkPtr& owner) = 0;
    virtual bool ReadyToUseAbility(const LinkPtr& owner) = 0;
};

class AbilityManager : public IAbilityManager {
public:
    // Follows the clock; states whose end has passed become inactive at once (no handler is told).
    AbilityManager(std::shared_ptr<AbilityManagerState> state, bool checkAbilityOwner,
                   std::function<LinkPtr()> ownerHandler);
    ~AbilityManager() override;
    AbilityManager(const AbilityManager&) = delete;
    AbilityManager& operator=(const AbilityManager&) = delete;

    platform::Event<>& OnStateChanged() override { return onStateChanged; }
    AbilityStatePtr IsAbilityActive(const LinkPtr& owner, const AbilityLinkPtr& ability) override;
    AbilityStatePtr TryGetAbility(const LinkPtr& owner) override;
    // A failed load of the ability resolves false and changes nothing; a failed load of its handler
    // keeps the activation (logged) and resolves true.
    vantor::core::IPromisePtr<bool> ActivateAbility(const LinkPtr& owner, const AbilityLinkPtr& link,
                                                    int32_t level) override;
    // Always settles: a failed load still ends the state.
    vantor::core::IPromisePtr<> DisableAbility(const LinkPtr& owner, const AbilityLinkPtr& ability) override;
    void RemoveAbility(const LinkPtr& owner) override;
    bool ReadyToUseAbility(const LinkPtr& owner) override;

    AbilityStatePtr AddAbility(const LinkPtr& owner, const AbilityLinkPtr& abilityLink);
    AbilityStatePtr GetAbility(const LinkPtr& owner, const AbilityLinkPtr& abilityLink);
    const std::shared_ptr<AbilityManagerState>& State() const { return state; }
    // The handler registered for an ability (shared by every owner running it), or null.
    std::shared_ptr<IAbilityHandler> RegisteredHandler(const AbilityLinkPtr& ability) const;

private:
    void OnTick(int64_t now);
    void Unregister(const AbilityLinkPtr& ability);

    std::shared_ptr<AbilityManagerState> state;
    bool checkAbilityOwner;
    std::function<LinkPtr()> ownerHandler;
    std::vector<std::pair<AbilityLinkPtr, std::shared_ptr<IAbilityHandler>>> abilityHandlers;
    platform::Event<> onStateChanged;
    platform::SubscriptionToken tickToken = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace qorvane::idle
