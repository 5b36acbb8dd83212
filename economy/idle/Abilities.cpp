/*
 * Runs timed abilities for their owners. Activation loads the ability asset, writes times and
 * power into the state, then loads the handler and starts it; the end comes from the clock tick or
 * from DisableAbility. States live in the shared AbilityManagerState, while running handlers sit
 * in a separate list keyed by ability alone. Loads can answer after the manager is gone, so their
 * callbacks hold a shared alive flag and check it before using the manager.
 */
#include "economy/idle/Abilities.h"

#include <algorithm>

#include "economy/core/EconomyLookups.h"
#include "economy/idle/IdleMath.h"
#include "kernel/promises/Promise.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::idle {

using vantor::core::Link;
using vantor::core::Promise;

void BaseStatInfo::Describe(platform::json::RecordBuilder<BaseStatInfo>& record) {
    record.Base<platform::DataAsset>()
        .Field("descriptionKey", &BaseStatInfo::descriptionKey)
        .Field("icon", &BaseStatInfo::icon)
        .Field("power", &BaseStatInfo::power);
}

void Ability::Describe(platform::json::RecordBuilder<Ability>& record) {
    record.Base<BaseStatInfo>()
        .Field("duration", &Ability::duration)
        .Field("cooldown", &Ability::cooldown)
        .Field("activationPrice", &Ability::activationPrice)
        .Field("handler", &Ability::handler);
}

void AbilityState::Describe(platform::json::RecordBuilder<AbilityState>& record) {
    record.Field("owner", &AbilityState::owner)
        .Field("ability", &AbilityState::ability)
        .Field("activationTime", &AbilityState::activationTime)
        .Field("endTime", &AbilityState::endTime)
        .Field("refreshTime", &AbilityState::refreshTime)
        .Field("power", &AbilityState::power)
        .Field("active", &AbilityState::active);
}

std::shared_ptr<AbilityManagerState> AbilityManagerState::DeepCopy() const {
    auto copy = std::make_shared<AbilityManagerState>();
    // Null entries are copied as null, so positions in the copy match those in the source.
    for (const auto& ability : abilities) copy->abilities.push_back(ability ? ability->DeepCopy() : nullptr);
    return copy;
}

void AbilityManagerState::Describe(platform::json::RecordBuilder<AbilityManagerState>& record) {
    record.Field("abilities", &AbilityManagerState::abilities);
}

AbilityManager::AbilityManager(std::shared_ptr<AbilityManagerState> managerState, bool checkOwner,
                               std::function<LinkPtr()> owner)
    : state(managerState ? std::move(managerState) : std::make_shared<AbilityManagerState>()),
      checkAbilityOwner(checkOwner),
      ownerHandler(std::move(owner)) {
    // The callback captures this, so the destructor has to remove the token.
    tickToken = core::EconomyLookups::AddOnClockTick([this](int64_t now) { OnTick(now); });
    const int64_t now = core::EconomyLookups::Now();
    // No handler is registered yet at this point, so states that ran out earlier are just switched
    // off. An end equal to now counts as passed.
    for (const auto& ability : state->abilities)
        if (ability && ability->endTime <= now) ability->active = false;
}

// Pending load callbacks own a copy of the alive pointer, so they can still read false once the
// manager is destroyed.
AbilityManager::~AbilityManager() {
    *alive = false;
    core::EconomyLookups::RemoveOnClockTick(tickToken);
}

// The end second itself still counts: a state ending at 100 is found at 100 unless the tick has
// closed it already, and at 101 it is not found even if its active flag is still set.
AbilityStatePtr AbilityManager::IsAbilityActive(const LinkPtr& owner, const AbilityLinkPtr& ability) {
    const int64_t now = core::EconomyLookups::Now();
    for (const auto& s : state->abilities)
        if (s && Link::AreEqual(s->owner, owner) && Link::AreEqual(s->ability, ability) && s->active &&
            s->endTime >= now)
            return s;
    return nullptr;
}

AbilityStatePtr AbilityManager::TryGetAbility(const LinkPtr& owner) {
    for (const auto& s : state->abilities)
        if (s && Link::AreEqual(s->owner, owner)) return s;
    return nullptr;
}

// Appends without looking for an existing pair; GetAbility is the way in that keeps one state per
// owner and ability.
AbilityStatePtr AbilityManager::AddAbility(const LinkPtr& owner, const AbilityLinkPtr& abilityLink) {
    auto added = std::make_shared<AbilityState>();
    added->owner = owner;
    added->ability = abilityLink;
    state->abilities.push_back(added);
    return added;
}

// Reusing the old state is what makes a cooldown hold, because its endTime from the last run is
// what ActivateAbility checks.
AbilityStatePtr AbilityManager::GetAbility(const LinkPtr& owner, const AbilityLinkPtr& abilityLink) {
    for (const auto& s : state->abilities)
        if (s && Link::AreEqual(s->owner, owner) && Link::AreEqual(s->ability, abilityLink)) return s;
    return AddAbility(owner, abilityLink);
}

std::shared_ptr<IAbilityHandler> AbilityManager::RegisteredHandler(const AbilityLinkPtr& ability) const {
    for (const auto& [link, handler] : abilityHandlers)
        if (Link::AreEqual(link, ability)) return handler;
    return nullptr;
}

void AbilityManager::Unregister(const AbilityLinkPtr& ability) {
    std::erase_if(abilityHandlers, [&](const auto& entry) { return Link::AreEqual(entry.first, ability); });
}

vantor::core::IPromisePtr<bool> AbilityManager::ActivateAbility(const LinkPtr& owner, const AbilityLinkPtr& link,
                                                                int32_t level) {
    auto result = Promise<bool>::Create();
    if (!link || !link->HasValue()) {
        platform::Log::Error("Cannot activate an ability without a link");
        result->Resolve(false);
        return result;
    }
    auto load = link->Load();
    auto alive_ = alive;
    load->Done([this, alive_, result, owner, link, level](const std::shared_ptr<Ability>& ability) {
        // The flag has to be tested before anything that goes through this.
        if (!*alive_ || !ability) {
            result->Resolve(false);
            return;
        }
        auto s = GetAbility(owner, link);
        const int64_t now = core::EconomyLookups::Now();
        const int64_t cooldown = ability->cooldown.GetValue(level);
        // The cooldown counts from the end of the last run and is read at the level passed now.
        // With endTime 120 and cooldown 30 the ability is refused at 149 and accepted at 150.
        if (s->active || now < SaturatingAdd(s->endTime, cooldown)) {
            result->Resolve(false);
            return;
        }
        const int64_t duration = ability->duration.GetValue(level);
        s->activationTime = now;
        s->endTime = SaturatingAdd(now, duration);
        // Fired at 100 with duration 20 and cooldown 30, the state gets endTime 120 and
        // refreshTime 150.
        s->refreshTime = SaturatingAdd(SaturatingAdd(now, cooldown), duration);
        s->power = ability->power.GetValue(level);
        s->active = true;
        // Without a handler the timed state is the whole effect, and the clock still ends it.
        if (!ability->handler || !ability->handler->HasValue()) {
            result->Resolve(true);
            onStateChanged.Raise();
            return;
        }
        auto handlerLoad = ability->handler->Load();
        handlerLoad->Done([this, alive_, result, link, s](const std::shared_ptr<IAbilityHandler>& handler) {
            if (*alive_ && handler) {
                // The list holds one entry per ability, so a second owner firing the same ability
                // adds none.
                if (!RegisteredHandler(link)) abilityHandlers.emplace_back(link, handler);
                handler->HandleStart(s->power, s->endTime);
            }
            result->Resolve(true);
            // Resolving needs just the captured promise, but raising the event needs a living
            // manager.
            if (*alive_) onStateChanged.Raise();
        });
        handlerLoad->Catch([this, alive_, result, link](const std::exception_ptr& error) {
            platform::Log::Error("The handler of ability " + link->GetPath() + " could not be loaded");
            platform::Log::Exception(error);
            result->Resolve(true);
            if (*alive_) onStateChanged.Raise();
        });
    });
    load->Catch([result, link](const std::exception_ptr& error) {
        platform::Log::Error("Cannot activate ability " + link->GetPath());
        platform::Log::Exception(error);
        result->Resolve(false);
    });
    return result;
}

vantor::core::IPromisePtr<> AbilityManager::DisableAbility(const LinkPtr& owner, const AbilityLinkPtr& abilityLink) {
    auto result = Promise<>::Create();
    auto s = IsAbilityActive(owner, abilityLink);
    // Nothing is running, so there is no change to announce and the promise resolves without an
    // event.
    if (!s) {
        result->Resolve();
        return result;
    }
    const int64_t now = core::EconomyLookups::Now();
    s->active = false;
    // Moves the refresh forward by the unused time, so the full cooldown runs from the early end:
    // with endTime 120 and refreshTime 150, disabling at 110 gives 140. This must come before
    // endTime is overwritten.
    s->refreshTime = SaturatingAdd(s->refreshTime, SaturatingAdd(now, -s->endTime));
    s->endTime = now;
    if (auto handler = RegisteredHandler(abilityLink)) {
        handler->HandleEnd();
        Unregister(abilityLink);
        result->Resolve();
        onStateChanged.Raise();
        return result;
    }
    // No handler is registered, for instance when the state came from saved data, so the ability's
    // handler is loaded just to be told of the end.
    auto alive_ = alive;
    auto load = abilityLink->Load();
    load->Done([this, alive_, result](const std::shared_ptr<Ability>& ability) {
        if (!ability || !ability->handler || !ability->handler->HasValue()) {
            result->Resolve();
            if (*alive_) onStateChanged.Raise();
            return;
        }
        auto handlerLoad = ability->handler->Load();
        handlerLoad->Done([this, alive_, result](const std::shared_ptr<IAbilityHandler>& handler) {
            if (handler) handler->HandleEnd();
            result->Resolve();
            if (*alive_) onStateChanged.Raise();
        });
        handlerLoad->Catch([result](const std::exception_ptr&) { result->Resolve(); });
    });
    load->Catch([result](const std::exception_ptr&) { result->Resolve(); });
    return result;
}

// Drops running and cooling states alike, and null entries with them, without calling a handler or
// raising onStateChanged. The cooldown is forgotten along with the state.
void AbilityManager::RemoveAbility(const LinkPtr& owner) {
    std::erase_if(state->abilities, [&](const auto& s) { return !s || Link::AreEqual(s->owner, owner); });
}

// Judges by the owner's first state alone; an owner without a state gets false. The comparison is
// strict, so refreshTime 150 gives true from 151 on.
bool AbilityManager::ReadyToUseAbility(const LinkPtr& owner) {
    auto s = TryGetAbility(owner);
    if (!s || s->active) return false;
    return s->refreshTime < core::EconomyLookups::Now();
}

void AbilityManager::OnTick(int64_t now) {
    // Walks backwards so that entries removed by a listener do not make the loop skip others.
    for (size_t i = state->abilities.size(); i-- > 0;) {
        if (i >= state->abilities.size()) continue;  // a listener removed states meanwhile
        // The copied pointer keeps the state alive even if a listener removes it from the list.
        auto s = state->abilities[i];
        if (!s || !s->active || s->endTime > now) continue;
        // With the owner check on, a state stays active past its end until ownerHandler names its
        // owner. Without an ownerHandler the comparison is against null.
        if (checkAbilityOwner && !Link::AreEqual(s->owner, ownerHandler ? ownerHandler() : nullptr)) continue;
        if (auto handler = RegisteredHandler(s->ability)) {
            handler->HandleEnd();
            Unregister(s->ability);
        }
        // Cleared before the event, so listeners already see the ability as ended.
        s->active = false;
        onStateChanged.Raise();
    }
}

}  // namespace qorvane::idle
