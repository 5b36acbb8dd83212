/*
 * Keeps the boosters a player holds and those in effect, and works out the multipliers they give.
 * Units enter the inventory through AddBoosterToInventory, ActivateBooster takes them out, and
 * ActivateWithStart either moves the end of a running booster with the same mergingTag or appends
 * a new one. Queries read the active list against the clock, so time passes without any update,
 * but ended boosters stay listed until CheckExpiredBoosters removes them. GenerateBooster stands
 * apart: it rolls a new config from a template and saves it under a fresh link.
 */
#include "economy/idle/Boosters.h"

#include <algorithm>
#include <limits>

#include "assets/save/ISaveStorage.h"
#include "economy/core/EconomyLookups.h"
#include "economy/core/ScriptableController.h"
#include "economy/idle/IdleMath.h"
#include "platform/assets/AssetSystem.h"
#include "platform/base/Checked.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::idle {

using vantor::core::Link;

void BoosterTarget::Describe(platform::json::RecordBuilder<BoosterTarget>& record) {
    record.Base<platform::DataAsset>();
}

void BoosterConfig::Describe(platform::json::RecordBuilder<BoosterConfig>& record) {
    record.Base<platform::DataAsset>()
        .Field("type", &BoosterConfig::type)
        .Field("operation", &BoosterConfig::operation)
        .Field("target", &BoosterConfig::target)
        .Field("icon", &BoosterConfig::icon)
        .Field("multiplier", &BoosterConfig::multiplier)
        .Field("durationSeconds", &BoosterConfig::durationSeconds)
        .Field("cooldownSeconds", &BoosterConfig::cooldownSeconds)
        .Field("maxActiveBoostersAmount", &BoosterConfig::maxActiveBoostersAmount)
        .Field("descriptionKey", &BoosterConfig::descriptionKey)
        .Field("activateInstantly", &BoosterConfig::activateInstantly)
        .Field("mergingTag", &BoosterConfig::mergingTag);
}

void BoosterTemplate::Describe(platform::json::RecordBuilder<BoosterTemplate>& record) {
    record.Base<platform::DataAsset>()
        .Field("stackable", &BoosterTemplate::stackable)
        .Field("type", &BoosterTemplate::type)
        .Field("possibleTargets", &BoosterTemplate::possibleTargets)
        .Field("possibleIcons", &BoosterTemplate::possibleIcons)
        .Field("possibleMultipliers", &BoosterTemplate::possibleMultipliers)
        .Field("possibleDurations", &BoosterTemplate::possibleDurations)
        .Field("possibleCooldownSeconds", &BoosterTemplate::possibleCooldownSeconds);
}

void BoosterManagerConfig::Describe(platform::json::RecordBuilder<BoosterManagerConfig>& record) {
    record.Base<platform::DataAsset>()
        .Field("boostersForAds", &BoosterManagerConfig::boostersForAds)
        .Field("chipBoosters", &BoosterManagerConfig::chipBoosters);
}

void Booster::Describe(platform::json::RecordBuilder<Booster>& record) {
    record.Field("link", &Booster::link)
        .Field("context", &Booster::context)
        .Field("expirationTime", &Booster::expirationTime);
}

void BoosterContainer::Describe(platform::json::RecordBuilder<BoosterContainer>& record) {
    record.Field("configLink", &BoosterContainer::configLink).Field("amount", &BoosterContainer::amount);
}

void BoostersState::Describe(platform::json::RecordBuilder<BoostersState>& record) {
    record.Field("boosters", &BoostersState::boosters).Field("boostersInventory", &BoostersState::boostersInventory);
}

// Puts the latest end first and keeps the existing order among equal ends. The comparison
// dereferences both entries, so the list must hold no nulls.
void BoostersState::Sort() {
    std::stable_sort(boosters.begin(), boosters.end(),
                     [](const auto& a, const auto& b) { return a->expirationTime > b->expirationTime; });
}

// Scales a draw to an index, or gives -1 for an empty list without using up a draw. The clamp
// covers the upper edge: a draw of 1.0 with size 4 would give 4 and becomes 3.
int64_t PickIndex(core::IRandom& random, size_t size) {
    if (size == 0) return -1;
    int64_t index = platform::FloatToInt<int64_t>(random.Value01() * static_cast<float>(size));
    return std::clamp<int64_t>(index, 0, static_cast<int64_t>(size) - 1);
}

namespace {

template <typename V>
V Pick(core::IRandom& random, const std::vector<V>& values) {
    // An empty list yields the type's default value, so a template can leave a list unfilled.
    int64_t index = PickIndex(random, values.size());
    return index < 0 ? V{} : values[size_t(index)];
}

// Amounts stop at the int32_t limits instead of wrapping round.
int32_t ClampedAdd(int32_t a, int32_t b) { return platform::SaturatingAdd(a, b); }

}  // namespace

BoosterManager::BoosterManager(std::shared_ptr<BoostersState> boostersState,
                               std::shared_ptr<BoosterManagerConfig> managerConfig, core::IRandom* randomSource)
    : state(boostersState ? std::move(boostersState) : std::make_shared<BoostersState>()),
      config(std::move(managerConfig)),
      random(randomSource) {
    // Boosters that ran out before this manager was made are dropped now, so queries start from a
    // current list.
    CheckExpiredBoosters();
    onMultipliersUpdated.Raise();
}

// Folds a null link, an empty link and a link without a config into one null answer, which callers
// treat as a booster without effect.
std::shared_ptr<BoosterConfig> BoosterManager::TryGetConfig(const ConfigLinkPtr& configLink) {
    if (!configLink || !configLink->HasValue()) return nullptr;
    return configLink->Value();
}

// Never negative: an end at 130 leaves 30 seconds at 100 and 0 at 140.
int64_t BoosterManager::SecondsLeft(const Booster& booster) const {
    int64_t left = SaturatingAdd(booster.expirationTime, -core::EconomyLookups::Now());
    return left < 0 ? 0 : left;
}

// A group is all active boosters whose configs share a mergingTag, whatever their links. Finds the
// one that ends last, ignoring ends of 0 or less; null when the group has none.
IBoosterManager::BoosterPtr BoosterManager::LastOfGroup(const BoosterConfig& configOf) {
    BoosterPtr last;
    for (const auto& booster : state->boosters) {
        auto other = TryGetConfig(booster->link);
        if (!other || other->mergingTag != configOf.mergingTag) continue;
        if (booster->expirationTime > 0 && (!last || booster->expirationTime > last->expirationTime)) last = booster;
    }
    return last;
}

// Time is judged for the whole group, so a config counts as running while any booster with its tag
// has time left. A config without a duration does not expire, and a missing config counts as
// expired.
bool BoosterManager::ConfigExpired(const std::shared_ptr<BoosterConfig>& configOf) {
    if (!configOf) return true;
    if (configOf->durationSeconds <= 0) return false;
    BoosterPtr last = LastOfGroup(*configOf);
    return !last || SecondsLeft(*last) == 0;
}

int64_t BoosterManager::GetTotalMultiplier(const TargetLinkPtr& target, const LinkPtr& context) {
    int64_t total = 1;
    // Iterating over a copy keeps the loop valid if the list changes while configs are being read.
    const auto listed = state->boosters;
    for (const auto& booster : listed) {
        // A booster saved without a context applies everywhere; one with a context applies just
        // where that context is asked for.
        if (booster->context && !Link::AreEqual(booster->context, context)) continue;
        auto configOf = TryGetConfig(booster->link);
        if (!configOf || ConfigExpired(configOf) || !Link::AreEqual(configOf->target, target)) continue;
        // Boosters apply in list order from a start of 1, so order matters when operations mix:
        // times 2 then plus 3 gives 5, while plus 3 then times 2 gives 8. A lone plus 3 gives 4.
        total = configOf->operation == BoosterOperation::Multiplication ? SaturatingMul(total, configOf->multiplier)
                                                                        : SaturatingAdd(total, configOf->multiplier);
    }
    return total;
}

// Counts activations rather than list entries, because merged activations share one entry and
// exist just as extra time on it.
int64_t BoosterManager::GetActiveBoostersAmount(const ConfigLinkPtr& configLink) {
    int64_t count = 0;
    const int64_t now = core::EconomyLookups::Now();
    for (const auto& booster : state->boosters) {
        if (!Link::AreEqual(booster->link, configLink)) continue;
        auto configOf = TryGetConfig(booster->link);
        // No time to divide here: an entry without a config, without a duration or already past
        // its end counts as one.
        if (!configOf || configOf->durationSeconds <= 0 || booster->expirationTime <= now) {
            ++count;
            continue;
        }
        const int64_t left = SecondsLeft(*booster), duration = configOf->durationSeconds;
        // Rounds up, so a started period counts in full: with a duration of 60, 150 seconds left
        // is 3 and 120 seconds left is 2.
        count += left / duration + (left % duration != 0 ? 1 : 0);
    }
    return count;
}

// Counts list entries here, so a booster extended several times is still one, and ended boosters
// count until they are removed.
int64_t BoosterManager::GetActiveBoostersAmount(const TargetLinkPtr& target) {
    int64_t count = 0;
    for (const auto& booster : state->boosters) {
        auto configOf = TryGetConfig(booster->link);
        if (configOf && Link::AreEqual(configOf->target, target)) ++count;
    }
    return count;
}

// Answers for the whole mergingTag group, so a config that is not listed itself still reports the
// time of a running booster with its tag.
int64_t BoosterManager::GetTotalSecondsLeft(const ConfigLinkPtr& configLink) {
    auto configOf = TryGetConfig(configLink);
    if (!configOf) return 0;
    BoosterPtr last = LastOfGroup(*configOf);
    return last ? SecondsLeft(*last) : 0;
}

int64_t BoosterManager::GetTotalSecondsLeft(const TargetLinkPtr& target) {
    int64_t total = 0;
    for (const auto& booster : state->boosters) {
        auto configOf = TryGetConfig(booster->link);
        if (!configOf || ConfigExpired(configOf) || !Link::AreEqual(configOf->target, target)) continue;
        // Adds each booster's own remaining time, so 30 and 45 seconds give 75. An entry past its
        // end that is still listed adds 0.
        total = SaturatingAdd(total, SecondsLeft(*booster));
    }
    return total;
}

// Gives the end of the group's longest-running booster, or 0 when there is no config or nothing in
// the group has an end.
int64_t BoosterManager::GetExpirationTimeStamp(const ConfigLinkPtr& configLink) {
    auto configOf = TryGetConfig(configLink);
    if (!configOf) return 0;
    BoosterPtr last = LastOfGroup(*configOf);
    return last ? last->expirationTime : 0;
}

bool BoosterManager::IsExpired(const ConfigLinkPtr& booster) { return ConfigExpired(TryGetConfig(booster)); }

// Looks at presence in the list, not at time, so an ended booster is still reported until it is
// removed.
bool BoosterManager::IsActive(const ConfigLinkPtr& configLink) {
    return std::any_of(state->boosters.begin(), state->boosters.end(),
                       [&](const auto& booster) { return Link::AreEqual(booster->link, configLink); });
}

void BoosterManager::ActivateBooster(const ConfigLinkPtr& configLink, int32_t amount, const LinkPtr& context) {
    auto configOf = TryGetConfig(configLink);
    // Units are activated one by one so that each can start where the one before it ended. An
    // amount of 0 or less activates nothing but still raises onInventoryChanged.
    for (int32_t i = 0; i < amount; ++i) {
        const int64_t now = core::EconomyLookups::Now();
        int64_t start = now;
        auto entry = std::find_if(state->boostersInventory.begin(), state->boostersInventory.end(),
                                  [&](const auto& e) { return Link::AreEqual(e->configLink, configLink); });
        // A unit paid for from the inventory queues behind the running group; without an inventory
        // entry the start stays at now.
        if (entry != state->boostersInventory.end()) {
            (*entry)->amount = ClampedAdd((*entry)->amount, -1);
            if (configOf) {
                for (const auto& booster : state->boosters) {
                    auto other = TryGetConfig(booster->link);
                    if (other && other->mergingTag == configOf->mergingTag) {
                        // With duration 60, two units used at 100 end at 160 and then 220: the
                        // second finds the first one's end and starts from it.
                        start = booster->expirationTime;
                        break;
                    }
                }
            }
        }
        ActivateWithStart(configLink, context, start);
    }
    onInventoryChanged.Raise();
}

void BoosterManager::ActivateWithStart(const ConfigLinkPtr& configLink, const LinkPtr& context, int64_t start) {
    auto configOf = TryGetConfig(configLink);
    if (!configOf) {
        platform::Log::Error("Cannot activate a booster without a config: " +
                             (configLink ? configLink->GetPath() : "null"));
        return;
    }
    // The end is counted from the given start, which may lie in the future when units are queued.
    // A config without a duration gets an end equal to its start.
    const int64_t expiration = SaturatingAdd(start, configOf->durationSeconds);
    // Boosters without a duration skip the merge, so each activation adds an entry of its own and
    // their multipliers stack.
    if (configOf->durationSeconds > 0) {
        for (const auto& booster : state->boosters) {
            auto other = TryGetConfig(booster->link);
            if (other && other->mergingTag == configOf->mergingTag) {
                // Replaces the end instead of adding to it, because ActivateBooster has already
                // put the old end into start. The entry keeps its own link and context; the ones
                // passed in are not stored.
                booster->expirationTime = expiration;
                onActivated.Raise(booster);
                // Leaving right after the event matters, since a listener may have changed the
                // list this loop is walking.
                return;
            }
        }
    }
    // Sorting happens before the append, so the new booster sits last whatever its end, and the
    // backward walks below meet it first.
    state->Sort();
    auto booster = std::make_shared<Booster>();
    booster->link = configLink;
    booster->context = context;
    booster->expirationTime = expiration;
    state->Add(booster);
    onMultipliersUpdated.Raise();
    onActivated.Raise(booster);
}

void BoosterManager::AddBoosterToInventory(const ConfigLinkPtr& configLink, int32_t amount, const LinkPtr& context) {
    auto entry = std::find_if(state->boostersInventory.begin(), state->boostersInventory.end(),
                              [&](const auto& e) { return Link::AreEqual(e->configLink, configLink); });
    if (entry != state->boostersInventory.end()) {
        (*entry)->amount = ClampedAdd((*entry)->amount, amount);
    } else {
        // The entry stays in the list after its units are used up, and the inventory queries skip
        // it by its amount.
        auto container = std::make_shared<BoosterContainer>();
        container->configLink = configLink;
        container->amount = amount;
        state->boostersInventory.push_back(container);
    }
    auto configOf = TryGetConfig(configLink);
    // The units are put in first and taken out again by ActivateBooster, so instant boosters also
    // queue behind a running group and the stored amount ends where it began. The context is used
    // just on this path.
    if (configOf && configOf->activateInstantly)
        ActivateBooster(configLink, amount, context);
    else
        onAddedToInventory.Raise();
    onInventoryChanged.Raise();
}

// Removes a single entry, the last in the list with this link, together with all the time merged
// into it. It raises onDeactivated rather than onExpired, so listeners can tell the two apart.
bool BoosterManager::TryDeactivateBooster(const ConfigLinkPtr& configLink) {
    for (size_t i = state->boosters.size(); i-- > 0;) {
        if (i >= state->boosters.size()) continue;
        // Holds the booster past the erase, since listeners receive it afterwards.
        auto booster = state->boosters[i];
        if (!Link::AreEqual(booster->link, configLink)) continue;
        state->boosters.erase(state->boosters.begin() + std::ptrdiff_t(i));
        onDeactivated.Raise(booster);
        onMultipliersUpdated.Raise();
        return true;
    }
    return false;
}

// Removes up to count boosters for the target, starting from the back of the list; a count of 0 or
// less removes none.
void BoosterManager::ForceExpire(const TargetLinkPtr& target, int64_t count) {
    for (size_t i = state->boosters.size(); i-- > 0 && count > 0;) {
        // Listeners of the events below may shrink the list, so the index is checked again on each
        // pass.
        if (i >= state->boosters.size()) continue;
        auto booster = state->boosters[i];
        auto configOf = TryGetConfig(booster->link);
        if (!configOf || !Link::AreEqual(configOf->target, target)) continue;
        state->boosters.erase(state->boosters.begin() + std::ptrdiff_t(i));
        onExpired.Raise(booster);
        onMultipliersUpdated.Raise();
        --count;
    }
}

void BoosterManager::ForceExpire(const ConfigLinkPtr& configLink, const LinkPtr& context) {
    for (size_t i = state->boosters.size(); i-- > 0;) {
        if (i >= state->boosters.size()) continue;
        auto booster = state->boosters[i];
        // The context must be equal here; a booster without a context does not stand for every
        // context as it does in GetTotalMultiplier.
        if (!Link::AreEqual(booster->link, configLink) || !Link::AreEqual(booster->context, context)) continue;
        state->boosters.erase(state->boosters.begin() + std::ptrdiff_t(i));
        onExpired.Raise(booster);
        onMultipliersUpdated.Raise();
        return;
    }
}

// The one place where boosters are removed for having run out, so it has to be called again as
// time passes.
void BoosterManager::CheckExpiredBoosters() {
    const int64_t now = core::EconomyLookups::Now();
    for (size_t i = state->boosters.size(); i-- > 0;) {
        if (i >= state->boosters.size()) continue;  // a handler removed boosters meanwhile
        auto booster = state->boosters[i];
        auto configOf = TryGetConfig(booster->link);
        // A booster whose config cannot be read is dropped silently, without an expiry event.
        if (!configOf) {
            state->boosters.erase(state->boosters.begin() + std::ptrdiff_t(i));
            continue;
        }
        // The end second counts as over: an end at 160 is removed at 160. Boosters without a
        // duration stay.
        if (configOf->durationSeconds > 0 && booster->expirationTime <= now) {
            // Erased before the events, so a listener that asks for the multiplier gets the value
            // without this booster.
            state->boosters.erase(state->boosters.begin() + std::ptrdiff_t(i));
            onExpired.Raise(booster);
            onMultipliersUpdated.Raise();
        }
    }
}

// The shared filter behind the public getters: a null target or an unset operation leaves that
// test out, and results keep list order.
std::vector<IBoosterManager::BoosterPtr> BoosterManager::Active(BoosterType type,
                                                                const std::optional<BoosterOperation>& operation,
                                                                const TargetLinkPtr& target) {
    std::vector<BoosterPtr> result;
    const auto listed = state->boosters;
    for (const auto& booster : listed) {
        auto configOf = TryGetConfig(booster->link);
        if (!configOf || ConfigExpired(configOf) || configOf->type != type) continue;
        if (target && !Link::AreEqual(configOf->target, target)) continue;
        if (operation && configOf->operation != *operation) continue;
        result.push_back(booster);
    }
    return result;
}

std::vector<IBoosterManager::BoosterPtr> BoosterManager::GetActiveBoosters(BoosterType type,
                                                                           const TargetLinkPtr& target) {
    return Active(type, std::nullopt, target);
}
std::vector<IBoosterManager::BoosterPtr> BoosterManager::GetActiveBoosters(BoosterType type, BoosterOperation operation,
                                                                           const TargetLinkPtr& target) {
    return Active(type, operation, target);
}
std::vector<IBoosterManager::BoosterPtr> BoosterManager::GetActiveBoostersAllOfType(BoosterType type) {
    return Active(type, std::nullopt, nullptr);
}

std::vector<InventoryEntry> BoosterManager::GetBoostersInInventory() {
    std::vector<InventoryEntry> result;
    // Skips entries whose units are used up and those whose link is empty.
    for (const auto& entry : state->boostersInventory)
        if (entry->configLink && entry->configLink->HasValue() && entry->amount > 0)
            result.push_back({entry->configLink, entry->amount});
    return result;
}

int32_t BoosterManager::GetBoosterAmountInInventory(const ConfigLinkPtr& link) {
    for (const auto& entry : state->boostersInventory)
        if (Link::AreEqual(entry->configLink, link) && entry->amount > 0) return entry->amount;
    return 0;
}

// A limit of 0 or less means no limit. Merged time counts towards it: with a limit of 3 and a
// duration of 60, 150 seconds left refuses another and 120 allows it. ActivateBooster does not ask
// this itself, so callers have to.
bool BoosterManager::CanActivate(const ConfigLinkPtr& configLink) {
    auto configOf = TryGetConfig(configLink);
    if (!configOf || configOf->maxActiveBoostersAmount <= 0) return true;
    return GetActiveBoostersAmount(configLink) < configOf->maxActiveBoostersAmount;
}

// Makes the config and returns its link, but neither stores a unit nor activates it; that is left
// to the caller. Fields not drawn from the template keep the config's defaults. Null means there
// was no template or no storage.
IBoosterManager::ConfigLinkPtr BoosterManager::GenerateBooster(
    const std::shared_ptr<BoosterTemplateLink>& templateLink) {
    auto templ = templateLink && templateLink->HasValue() ? templateLink->Value() : nullptr;
    if (!templ) {
        platform::Log::Error("Cannot generate a booster: no template at " +
                             (templateLink ? templateLink->GetPath() : "null"));
        return nullptr;
    }
    // Checked before any draw, so a failed call leaves the random sequence untouched and creates
    // nothing.
    vantor::core::ISaveStorage* storage = vantor::core::CurrentSaveStorage();
    if (!storage) {
        platform::Log::Error("Cannot generate a booster without a save storage");
        return nullptr;
    }
    core::IRandom& draw = random ? *random : core::MtRandom::Shared();
    auto link = Link::Generate<BoosterConfigLink>();
    auto made = platform::CreateDataAsset<BoosterConfig>();
    made->type = templ->type;
    // The order of the draws is part of the outcome: with the same random sequence, swapping two
    // of these lines produces a different booster.
    made->cooldownSeconds = Pick(draw, templ->possibleCooldownSeconds);
    made->durationSeconds = Pick(draw, templ->possibleDurations);
    made->multiplier = Pick(draw, templ->possibleMultipliers);
    made->target = Pick(draw, templ->possibleTargets);
    made->icon = Pick(draw, templ->possibleIcons);
    // The new link points to nothing until the config is saved under it, so this has to come
    // before the link is handed out.
    storage->Save<BoosterConfig>(made, *link);
    return link;
}

}  // namespace qorvane::idle
