/*
 * Keeps which supervisors a subordinate owns, which one is placed there, and which supervisors are
 * shared between zones. Each subordinate has its own manager with a pool and an ability manager;
 * one shared manager records a zone for each shared supervisor, and calls about the current
 * supervisor go to whichever side owns it. Buying pays, generates a supervisor from the template,
 * puts it in the pool and places it if the post is vacant; selling takes it off the post, refunds
 * it and removes it. The managers write directly into the state objects they are given.
 * Asynchronous steps hold a shared alive flag and check it before touching the manager again.
 */
#include "economy/idle/Supervisors.h"

#include <algorithm>

#include "assets/save/ISaveStorage.h"
#include "assets/values/BigNumberExtensions.h"
#include "economy/core/ScriptableController.h"
#include "economy/idle/Boosters.h"
#include "kernel/promises/Promise.h"
#include "platform/base/Errors.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::idle {

using vantor::core::Link;
using vantor::core::PriceLink;
using vantor::core::Promise;

void SupervisorSkin::Describe(platform::json::RecordBuilder<SupervisorSkin>& record) {
    record.Base<platform::DataAsset>().Field("icon", &SupervisorSkin::icon).Field("view", &SupervisorSkin::view);
}
void SupervisorFamily::Describe(platform::json::RecordBuilder<SupervisorFamily>& record) {
    record.Base<platform::DataAsset>();
}
void SupervisorStats::Describe(platform::json::RecordBuilder<SupervisorStats>& record) {
    record.Base<platform::DataAsset>();
}
void Perk::Describe(platform::json::RecordBuilder<Perk>& record) {
    record.Base<platform::DataAsset>()
        .Field("descriptionKey", &Perk::descriptionKey)
        .Field("icon", &Perk::icon)
        .Field("multiplier", &Perk::multiplier);
}
// Covers the six fields that Generate fills in (ability, price, level, skin, nameKey and family),
// because a generated supervisor is handed to the save storage as this type. A new field set in
// Generate needs an entry here to be part of the record.
void Supervisor::Describe(platform::json::RecordBuilder<Supervisor>& record) {
    record.Base<platform::DataAsset>()
        .Field("level", &Supervisor::level)
        .Field("nameKey", &Supervisor::nameKey)
        .Field("price", &Supervisor::price)
        .Field("ability", &Supervisor::ability)
        .Field("skin", &Supervisor::skin)
        .Field("isShared", &Supervisor::isShared)
        .Field("family", &Supervisor::family)
        .Field("perk", &Supervisor::perk);
}
// The chance is compared with the roll as an upper bound in RollLevel, so it is a running
// threshold and not the entry's own share.
void SupervisorTemplate::LevelRoll::Describe(platform::json::RecordBuilder<LevelRoll>& record) {
    record.Field("level", &LevelRoll::level).Field("chance", &LevelRoll::chance).Field("skin", &LevelRoll::skin);
}
void SupervisorTemplate::Describe(platform::json::RecordBuilder<SupervisorTemplate>& record) {
    record.Base<platform::DataAsset>()
        .Field("namesPool", &SupervisorTemplate::namesPool)
        .Field("lastNamesPool", &SupervisorTemplate::lastNamesPool)
        .Field("levelsPool", &SupervisorTemplate::levelsPool)
        .Field("abilitiesPool", &SupervisorTemplate::abilitiesPool)
        .Field("family", &SupervisorTemplate::family)
        .Field("priceMultiplier", &SupervisorTemplate::priceMultiplier)
        .Field("basePrice", &SupervisorTemplate::basePrice);
}
void SubordinateState::Describe(platform::json::RecordBuilder<SubordinateState>& record) {
    record.Field("assignedSupervisor", &SubordinateState::assignedSupervisor);
}
// The purchase count is recorded beside the links because the next price is computed from it, and
// the number of links left in the pool cannot replace it once supervisors are placed or sold.
void SupervisorsPool::Describe(platform::json::RecordBuilder<SupervisorsPool>& record) {
    record.Field("supervisors", &SupervisorsPool::supervisors)
        .Field("abilityState", &SupervisorsPool::abilityState)
        .Field("supervisorsPurchased", &SupervisorsPool::supervisorsPurchased);
}
// The string "assginedZone" is the name the field is registered under, so its spelling belongs to
// the record format and not only to the code.
void SharedSupervisorState::Describe(platform::json::RecordBuilder<SharedSupervisorState>& record) {
    record.Field("supervisor", &SharedSupervisorState::supervisor)
        .Field("ability", &SharedSupervisorState::ability)
        .Field("assginedZone", &SharedSupervisorState::assginedZone);
}
void SharedSupervisorsManagerState::Describe(platform::json::RecordBuilder<SharedSupervisorsManagerState>& record) {
    record.Field("supervisors", &SharedSupervisorsManagerState::supervisors)
        .Field("abilities", &SharedSupervisorsManagerState::abilities);
}

// The copy constructor copies the list but shares the link objects in it. The ability state is
// changed in place by the ability manager, so it gets a deep copy of its own; otherwise running
// abilities would alter both pools.
std::shared_ptr<SupervisorsPool> SupervisorsPool::DeepCopy() const {
    auto copy = std::make_shared<SupervisorsPool>(*this);
    copy->abilityState = abilityState ? abilityState->DeepCopy() : nullptr;
    return copy;
}

// Null entries are copied as null, so positions in the copied list match those in the source.
std::shared_ptr<SharedSupervisorsManagerState> SharedSupervisorsManagerState::DeepCopy() const {
    auto copy = std::make_shared<SharedSupervisorsManagerState>();
    for (const auto& s : supervisors) copy->supervisors.push_back(s ? s->DeepCopy() : nullptr);
    copy->abilities = abilities ? abilities->DeepCopy() : nullptr;
    return copy;
}

// Draws one number and takes the first entry whose chance reaches it. With chances 0.2, 0.6 and
// 1.0, a draw of 0.5 skips the first entry and picks the second. The pool should therefore be in
// ascending order: an entry whose chance is no higher than that of an earlier one is never reached
// by the loop.
LevelRollResult SupervisorTemplate::RollLevel(core::IRandom& random) {
    if (levelsPool.empty()) {
        platform::Log::Error("The supervisor template " + name() + " has no levels to roll");
        return LevelRollResult{};
    }
    const float r = random.Value01();
    for (const auto& roll : levelsPool)
        if (roll.chance >= r) return LevelRollResult{roll.level, roll.skin};
    // Reached when the draw is above every threshold, for example 0.9 against a highest chance of
    // 0.8. A second draw then picks an entry by index; the pool is known not to be empty here, so
    // the index can be used without a check.
    const auto& fallback = levelsPool[size_t(PickIndex(random, levelsPool.size()))];
    return LevelRollResult{fallback.level, fallback.skin};
}

// Compounds the multiplier once for each supervisor bought so far. With a base of 100 and a
// multiplier of 1.5, counts of 0, 1 and 2 give 100, 150 and 225. The amount is a whole number
// after every step, so a single multiplication by the multiplier's power could give a different
// price. A count of zero or less leaves the base amount, and a missing base price gives null.
std::shared_ptr<PriceLink> SupervisorTemplate::GetPrice(int32_t amountOfSupervisors) const {
    if (!basePrice) return nullptr;
    mpz_class amount = basePrice->amount.Value();
    for (int32_t i = 0; i < amountOfSupervisors; ++i)
        amount = vantor::core::BigNumberExtensions::MultiplyByFloat(amount, priceMultiplier, 1000);
    return PriceLink::CreatePrice(*basePrice, vantor::core::BigNumber(amount));
}

// The shared manager.

SharedSupervisorsManager::SharedSupervisorsManager(std::shared_ptr<SharedSupervisorsManagerState> managerState)
    : state(managerState ? std::move(managerState) : std::make_shared<SharedSupervisorsManagerState>()),
      abilities(state->abilities ? state->abilities : (state->abilities = std::make_shared<AbilityManagerState>()),
                false, [] { return LinkPtr(); }) {}

// Null records are skipped and the first match wins. The record returned is the live one, so
// Assign and Unassign change the stored state through it.
std::shared_ptr<SharedSupervisorState> SharedSupervisorsManager::GetSupervisorState(const SupervisorLinkPtr& link) {
    for (const auto& s : state->supervisors)
        if (s && Link::AreEqual(s->supervisor, link)) return s;
    return nullptr;
}

bool SharedSupervisorsManager::IsAssigned(const SupervisorLinkPtr& supervisor) {
    auto s = GetSupervisorState(supervisor);
    return s && s->assginedZone;
}

// An empty optional means that the supervisor is placed nowhere. Records without a zone are passed
// over, so a returned link is never null and callers can compare it directly.
std::optional<LinkPtr> SharedSupervisorsManager::AssignedZone(const SupervisorLinkPtr& supervisor) {
    for (const auto& s : state->supervisors)
        if (s && Link::AreEqual(s->supervisor, supervisor) && s->assginedZone) return s->assginedZone;
    return std::nullopt;
}

// The asset must already be loaded, since its price is read at once; without an asset or a price
// the result is false and nothing is charged. Otherwise the result is the payment's own answer,
// and a payment error is passed on as a rejection.
vantor::core::IPromisePtr<bool> SharedSupervisorsManager::Buy(const SupervisorLinkPtr& supervisor) {
    auto asset = supervisor ? supervisor->Value() : nullptr;
    if (!asset || !asset->price) {
        platform::Log::Error("Cannot buy the supervisor " + (supervisor ? supervisor->GetPath() : "null"));
        return Promise<bool>::Resolved(false);
    }
    auto result = Promise<bool>::Create();
    auto alive_ = alive;
    auto pay = asset->price->Pay(0);
    pay->Done([this, alive_, result, supervisor](bool paid) {
        if (paid && *alive_) Acquire(supervisor);
        result->Resolve(paid);
    });
    pay->Catch([result](const std::exception_ptr& error) { result->Reject(error); });
    return result;
}

// Registers the ability and then adds a record without a zone, so a newly acquired supervisor
// counts as unassigned until Assign is called.
void SharedSupervisorsManager::Acquire(const SupervisorLinkPtr& supervisor) {
    auto asset = supervisor ? supervisor->Value() : nullptr;
    abilities.AddAbility(supervisor, asset ? asset->ability : nullptr);
    auto s = std::make_shared<SharedSupervisorState>();
    s->supervisor = supervisor;
    state->supervisors.push_back(s);
}

void SharedSupervisorsManager::Assign(const SupervisorLinkPtr& supervisorLink, const LinkPtr& zone) {
    auto s = GetSupervisorState(supervisorLink);
    if (!s) {
        platform::Log::Error("Cannot assign the shared supervisor " +
                             (supervisorLink ? supervisorLink->GetPath() : "null") + ": it was never acquired");
        return;
    }
    // A record has room for one zone, so placing the supervisor elsewhere overwrites the former
    // zone. A subordinate's manager that still holds the link from its saved state finds the
    // mismatch in its constructor and drops it.
    s->assginedZone = zone;
    onAssignmentsChange.Raise();
}

vantor::core::IPromisePtr<bool> SharedSupervisorsManager::Unassign(const SupervisorLinkPtr& supervisor) {
    if (!GetSupervisorState(supervisor)) return Promise<bool>::Resolved(false);
    auto asset = supervisor->Value();
    auto result = Promise<bool>::Create();
    auto alive_ = alive;
    auto disable = abilities.DisableAbility(supervisor, asset ? asset->ability : nullptr);
    // The zone is cleared only after the ability has been disabled, and also when disabling
    // failed, so an ability error cannot keep a supervisor tied to its zone. The record is looked
    // up again because the list may have changed during the wait.
    disable->Always([this, alive_, result, supervisor] {
        if (*alive_) {
            if (auto s = GetSupervisorState(supervisor)) s->assginedZone = nullptr;
            onAssignmentsChange.Raise();
        }
        result->Resolve(true);
    });
    return result;
}

// Family is read from the loaded asset, so a supervisor whose link has no value yet is left out of
// the list.
std::vector<std::shared_ptr<SharedSupervisorState>> SharedSupervisorsManager::GetSupervisors(
    const std::shared_ptr<SupervisorFamilyLink>& family) {
    std::vector<std::shared_ptr<SharedSupervisorState>> result;
    for (const auto& s : state->supervisors) {
        auto asset = s && s->supervisor ? s->supervisor->Value() : nullptr;
        if (asset && Link::AreEqual(asset->family, family)) result.push_back(s);
    }
    return result;
}

// One record must meet three conditions together: it belongs to this supervisor, its loaded asset
// carries the perk, and it is placed in the zone asked about. Owning the supervisor is not enough.
bool SharedSupervisorsManager::IsPerkActive(const SupervisorLinkPtr& supervisorLink,
                                            const std::shared_ptr<PerkLink>& perk, const LinkPtr& zone) {
    for (const auto& s : state->supervisors) {
        if (!s || !Link::AreEqual(s->supervisor, supervisorLink)) continue;
        auto asset = s->supervisor->Value();
        if (asset && Link::AreEqual(asset->perk, perk) && Link::AreEqual(s->assginedZone, zone)) return true;
    }
    return false;
}

// The subordinate's manager.

SupervisorsManager::SupervisorsManager(LinkPtr zoneLink, SharedSupervisorsManager* sharedSupervisors,
                                       std::shared_ptr<SupervisorsPool> supervisorsPool,
                                       std::shared_ptr<SubordinateState> subordinateState, ISubordinate* owner,
                                       core::IRandom* randomSource)
    : zone(std::move(zoneLink)),
      shared(sharedSupervisors),
      pool(supervisorsPool ? std::move(supervisorsPool) : std::make_shared<SupervisorsPool>()),
      state(subordinateState ? std::move(subordinateState) : std::make_shared<SubordinateState>()),
      subordinate(owner),
      random(randomSource),
      abilities(
          pool->abilityState ? pool->abilityState : (pool->abilityState = std::make_shared<AbilityManagerState>()),
          true, [this] { return std::static_pointer_cast<Link>(Current()); }) {
    // Reads the family from the template's present value without starting a load. GetUnassigned
    // later uses it to choose which shared supervisors to offer.
    if (auto link = TemplateLink()) {
        if (auto templ = link->Value()) family = templ->family;
    }
    // Changes from both ability managers are forwarded to one event, so listeners need not
    // resubscribe when the current supervisor switches between own and shared. The shared source
    // is not filtered by zone, so a change to a shared ability elsewhere raises the event here
    // too.
    ownAbilitiesChanged = abilities.OnStateChanged().Connect([this] { onAbilitiesChanged.Raise(); });
    if (shared)
        sharedAbilitiesChanged =
            shared->OwnAbilities().OnStateChanged().Connect([this] { onAbilitiesChanged.Raise(); });

    // Restores the saved placement. For a shared supervisor the shared manager's record decides:
    // if the saved link names a supervisor now recorded in zone B and this manager serves zone A,
    // or if it has no zone at all, the link is dropped and isAssigned is not raised.
    if (state->assignedSupervisor && state->assignedSupervisor->HasValue()) {
        auto asset = state->assignedSupervisor->Value();
        if (asset && asset->isShared) {
            auto zoneOf = shared ? shared->AssignedZone(state->assignedSupervisor) : std::nullopt;
            if (!zoneOf || !Link::AreEqual(*zoneOf, zone)) {
                state->assignedSupervisor = nullptr;  // it moved to another zone
                return;
            }
        }
        isAssigned.SetValue(true);
    }
}

// Pending promise callbacks hold copies of this flag, so after destruction they see false and
// leave the members alone.
SupervisorsManager::~SupervisorsManager() { *alive = false; }

std::shared_ptr<SupervisorTemplateLink> SupervisorsManager::TemplateLink() {
    return subordinate ? subordinate->GetSupervisorTemplate() : nullptr;
}

// A link without a value counts as no supervisor, so callers need to check only for null.
SupervisorLinkPtr SupervisorsManager::Current() {
    return state->assignedSupervisor && state->assignedSupervisor->HasValue() ? state->assignedSupervisor : nullptr;
}

// The answer comes from the loaded asset; a link that is null or not loaded counts as not shared
// and is therefore handled by the subordinate's own ability manager.
bool SupervisorsManager::IsSharedSupervisor(const SupervisorLinkPtr& link) {
    auto asset = link ? link->Value() : nullptr;
    return asset && asset->isShared;
}

IAbilityManager& SupervisorsManager::Routed() {
    if (shared && IsSharedSupervisor(Current())) return shared->Abilities();
    return abilities;
}

// Shared supervisors of the family come first, including those now working in other zones, because
// only this zone's own are excluded. The pool follows; it does not hold the current supervisor,
// since Assign takes a supervisor out of it.
std::vector<SupervisorLinkPtr> SupervisorsManager::GetUnassigned() {
    std::vector<SupervisorLinkPtr> result;
    if (shared)
        for (const auto& s : shared->GetSupervisors(family))
            if (!Link::AreEqual(s->assginedZone, zone)) result.push_back(s->supervisor);
    result.insert(result.end(), pool->supervisors.begin(), pool->supervisors.end());
    return result;
}

// Takes the present supervisor off the post, then loads the new one and places it. With A placed
// and B in the pool, Unassign makes the pool B and A, and placing B leaves only A. The result is
// false for a null link, a failed load or a manager already destroyed; errors are logged and not
// passed on. By the time a load fails, the former supervisor has already left.
vantor::core::IPromisePtr<bool> SupervisorsManager::Assign(const SupervisorLinkPtr& supervisor) {
    auto result = Promise<bool>::Create();
    auto alive_ = alive;
    auto proceed = [this, alive_, result, supervisor] {
        if (!*alive_ || !supervisor) {
            result->Resolve(false);
            return;
        }
        auto load = supervisor->Load();
        load->Done([this, alive_, result, supervisor](const std::shared_ptr<Supervisor>& asset) {
            if (!*alive_ || !asset) {
                result->Resolve(false);
                return;
            }
            // The link is stored before isAssigned changes, so a listener that asks for the
            // current supervisor gets the new one. The pool is purged next, which keeps a
            // supervisor from being both placed and available.
            state->assignedSupervisor = supervisor;
            std::erase_if(pool->supervisors, [&](const auto& l) { return Link::AreEqual(l, supervisor); });
            isAssigned.SetValue(true);
            // The zone is recorded in the shared manager before the ability event is raised, so
            // listeners that query perks or zones see the finished placement.
            if (asset->isShared && shared) shared->Assign(supervisor, zone);
            onAbilitiesChanged.Raise();
            result->Resolve(true);
        });
        load->Catch([result, supervisor](const std::exception_ptr& error) {
            platform::Log::Error("Cannot assign the supervisor " + supervisor->GetPath());
            platform::Log::Exception(error);
            result->Resolve(false);
        });
    };
    auto unassign = Unassign();
    unassign->Done([proceed](bool) { proceed(); });
    // A failure to take the old supervisor off does not stop the new placement; both outcomes
    // continue with the same step.
    unassign->Catch([proceed](const std::exception_ptr&) { proceed(); });
    return result;
}

// Gives false when nobody is placed. A shared supervisor leaves this subordinate at once, and the
// shared manager then disables its ability and clears its zone. An own supervisor stays current
// until its ability has been disabled and only then returns to the pool.
vantor::core::IPromisePtr<bool> SupervisorsManager::Unassign() {
    auto current = Current();
    if (!current) return Promise<bool>::Resolved(false);
    if (shared && IsSharedSupervisor(current)) {
        isAssigned.SetValue(false);
        state->assignedSupervisor = nullptr;
        onAbilitiesChanged.Raise();
        return shared->Unassign(current);
    }
    auto asset = current->Value();
    auto result = Promise<bool>::Create();
    auto alive_ = alive;
    auto disable = abilities.DisableAbility(current, asset ? asset->ability : nullptr);
    auto finish = [this, alive_, result, current] {
        // The post may have changed while the ability was being disabled. If Unassign is called
        // twice during the wait, the first completion moves the supervisor to the pool and clears
        // the post; the second no longer finds it there and only resolves, so the pool gets no
        // duplicate.
        if (*alive_ && Link::AreEqual(state->assignedSupervisor, current)) {
            pool->supervisors.push_back(current);
            state->assignedSupervisor = nullptr;
            isAssigned.SetValue(false);
            onAbilitiesChanged.Raise();
        }
        result->Resolve(true);
    };
    disable->Done(finish);
    // An error while disabling still frees the supervisor, and the caller still gets true.
    disable->Catch([finish](const std::exception_ptr&) { finish(); });
    return result;
}

vantor::core::IPromisePtr<std::shared_ptr<PriceLink>> SupervisorsManager::GetPrice() {
    auto result = Promise<std::shared_ptr<PriceLink>>::Create();
    auto link = TemplateLink();
    if (!link) {
        result->Reject(
            std::make_exception_ptr(platform::NotFoundException("The subordinate has no supervisor template")));
        return result;
    }
    auto load = link->Load();
    // The count is copied before loading, so the callback needs nothing from the manager and can
    // finish after it is destroyed. The price matches the count at the time of the call.
    auto purchased = pool->supervisorsPurchased;
    load->Done([result, purchased](const std::shared_ptr<SupervisorTemplate>& templ) {
        result->Resolve(templ ? templ->GetPrice(purchased) : nullptr);
    });
    load->Catch([result](const std::exception_ptr& error) { result->Reject(error); });
    return result;
}

// The immediate counterpart of GetPrice: it starts no load and gives null when the template has no
// value yet.
std::shared_ptr<PriceLink> SupervisorsManager::GetTemplateSupervisorPrice() {
    auto link = TemplateLink();
    auto templ = link ? link->Value() : nullptr;
    return templ ? templ->GetPrice(pool->supervisorsPurchased) : nullptr;
}

std::vector<std::shared_ptr<AbilityLink>> SupervisorsManager::GetAllAbilities() {
    auto link = TemplateLink();
    auto templ = link ? link->Value() : nullptr;
    return templ ? templ->abilitiesPool : std::vector<std::shared_ptr<AbilityLink>>{};
}

vantor::core::IPromisePtr<> SupervisorsManager::Init() { return Promise<>::Resolved(); }

// Draws the ability, level, first name and last name in that order from one random source, so
// reordering the draws changes what a given sequence of numbers produces. PickIndex gives a
// negative index for an empty pool, which becomes a null ability or an empty part of the name.
SupervisorLinkPtr SupervisorsManager::Generate(SupervisorTemplate& templ, const std::shared_ptr<PriceLink>& paid) {
    core::IRandom& draw = random ? *random : core::MtRandom::Shared();
    auto made = platform::CreateDataAsset<Supervisor>();
    int64_t ability = PickIndex(draw, templ.abilitiesPool.size());
    made->ability = ability < 0 ? nullptr : templ.abilitiesPool[size_t(ability)];
    // Keeps the price actually paid, because Sell refunds this link. Computing it again from the
    // template would follow the current purchase count and give another amount.
    made->price = paid;
    LevelRollResult roll = templ.RollLevel(draw);
    made->level = roll.level;
    made->skin = roll.skin;
    int64_t first = PickIndex(draw, templ.namesPool.size());
    int64_t last = PickIndex(draw, templ.lastNamesPool.size());
    made->nameKey = (first < 0 ? std::string() : templ.namesPool[size_t(first)]) + " " +
                    (last < 0 ? std::string() : templ.lastNamesPool[size_t(last)]);
    made->family = templ.family;
    auto link = Link::Generate<SupervisorLink>();
    // Saving uses the link as its key, so the link must be generated first. Without a storage the
    // error is logged, and the link is still initialized with the new supervisor.
    if (vantor::core::ISaveStorage* storage = vantor::core::CurrentSaveStorage())
        storage->Save<Supervisor>(made, *link);
    else
        platform::Log::Error("No save storage keeps the generated supervisor " + link->GetPath());
    link->Initialize(made);
    return link;
}

// Loads the template, takes the payment and only then generates, so a refused payment leaves no
// supervisor and no higher count. A missing template or price, a refused payment and a failed load
// are all reported as rejections.
vantor::core::IPromisePtr<SupervisorLinkPtr> SupervisorsManager::BuyNew() {
    auto result = Promise<SupervisorLinkPtr>::Create();
    auto link = TemplateLink();
    if (!link) {
        result->Reject(
            std::make_exception_ptr(platform::NotFoundException("The subordinate has no supervisor template")));
        return result;
    }
    auto alive_ = alive;
    auto load = link->Load();
    load->Done([this, alive_, result](const std::shared_ptr<SupervisorTemplate>& templ) {
        if (!*alive_ || !templ || !templ->basePrice) {
            result->Reject(
                std::make_exception_ptr(platform::InvalidOperationException("The supervisor template has no price")));
            return;
        }
        // The count is read after the template has loaded. The same price link is then paid, named
        // in the error message and stored in the supervisor.
        auto price = templ->GetPrice(pool->supervisorsPurchased);
        auto pay = price->Pay(0);
        pay->Done([this, alive_, result, templ, price](bool paid) {
            if (!paid) {
                result->Reject(std::make_exception_ptr(platform::InvalidOperationException(
                    platform::Format("Cannot pay for the supervisor. Payment failed: {0}", price->ToString()))));
                return;
            }
            // Checked again because the manager can be destroyed while the payment runs, and the
            // steps below write to its pool and abilities.
            if (!*alive_) {
                result->Reject(
                    std::make_exception_ptr(platform::InvalidOperationException("The supervisors manager is gone")));
                return;
            }
            auto bought = Generate(*templ, price);
            pool->supervisors.push_back(bought);
            auto asset = bought->Value();
            abilities.AddAbility(bought, asset ? asset->ability : nullptr);
            // Raised after the price was taken, so the first purchase costs the base price and the
            // second is multiplied once. Neither Sell nor Finish lowers it, so selling does not
            // make the next supervisor cheaper.
            pool->supervisorsPurchased += 1;
            onInventoryChanged.Raise();
            // With the post taken, the newcomer stays in the pool. Otherwise it is placed at once,
            // and the result is the bought supervisor even if placing it fails, because the
            // purchase itself is complete.
            if (Current()) {
                result->Resolve(bought);
                return;
            }
            auto assign = Assign(bought);
            assign->Done([result, bought](bool) { result->Resolve(bought); });
            assign->Catch([result, bought](const std::exception_ptr&) { result->Resolve(bought); });
        });
        pay->Catch([result](const std::exception_ptr& error) { result->Reject(error); });
    });
    load->Catch([result](const std::exception_ptr& error) { result->Reject(error); });
    return result;
}

// Accepts a supervisor from the pool or the current one if it is not shared; anything else is
// logged and left unchanged. Problems are logged instead of rejected, so a resolved promise does
// not prove that a sale took place.
vantor::core::IPromisePtr<> SupervisorsManager::Sell(const SupervisorLinkPtr& supervisor, float penalty) {
    auto result = Promise<>::Create();
    const bool inPool = std::any_of(pool->supervisors.begin(), pool->supervisors.end(),
                                    [&](const auto& l) { return Link::AreEqual(l, supervisor); });
    const bool isCurrent = supervisor && Link::AreEqual(Current(), supervisor);
    if (!inPool && !(isCurrent && !IsSharedSupervisor(supervisor))) {
        platform::Log::Warning("Not selling the supervisor " + (supervisor ? supervisor->GetPath() : "null") +
                               ": it is not one of this manager's own");
        result->Resolve();
        return result;
    }
    auto alive_ = alive;
    auto proceed = [this, alive_, result, supervisor, penalty] {
        if (!*alive_) {
            result->Resolve();
            return;
        }
        auto load = supervisor->Load();
        load->Done([this, alive_, result, supervisor, penalty](const std::shared_ptr<Supervisor>& asset) {
            // Without a price the sale stops before Finish, so the supervisor stays owned. If it
            // was the current one, it has already been moved to the pool by then.
            if (!asset || !asset->price) {
                platform::Log::Error("The supervisor " + supervisor->GetPath() + " has no price to refund");
                result->Resolve();
                return;
            }
            auto refund = asset->price->Refund(penalty);
            refund->Done([this, alive_, result, supervisor](bool) {
                if (*alive_) Finish(supervisor, result);
            });
            // Removal follows whether the refund succeeds, answers false or fails with an error.
            refund->Catch([this, alive_, result, supervisor](const std::exception_ptr&) {
                if (*alive_) Finish(supervisor, result);
            });
        });
        load->Catch([result, supervisor](const std::exception_ptr& error) {
            platform::Log::Error("Cannot sell the supervisor " + supervisor->GetPath());
            platform::Log::Exception(error);
            result->Resolve();
        });
    };
    // The current supervisor is not in the pool, so it goes through Unassign first. That disables
    // its ability, frees the post and puts it in the pool, from which Finish removes it like any
    // other.
    if (isCurrent) {
        auto unassign = Unassign();
        unassign->Done([proceed](bool) { proceed(); });
        unassign->Catch([proceed](const std::exception_ptr&) { proceed(); });
    } else {
        proceed();
    }
    return result;
}

// The caller must pass a link it holds itself, as Sell does with its captured copy: a reference to
// an element of the pool would not survive the erase, and the link is still needed afterwards. The
// event comes last, so listeners see the inventory and abilities without the sold supervisor.
void SupervisorsManager::Finish(const SupervisorLinkPtr& supervisor, const vantor::core::PromisePtr<>& result) {
    std::erase_if(pool->supervisors, [&](const auto& l) { return Link::AreEqual(l, supervisor); });
    // Only a generated supervisor has saved data of its own to delete; other links point to assets
    // that are not this manager's to remove.
    if (supervisor->IsGenerated()) {
        if (vantor::core::ISaveStorage* storage = vantor::core::CurrentSaveStorage())
            storage->Delete<Supervisor>(*supervisor);
    }
    abilities.RemoveAbility(supervisor);
    onInventoryChanged.Raise();
    result->Resolve();
}

AbilityStatePtr SupervisorsManager::IsAbilityActive(const std::shared_ptr<AbilityLink>& ability) {
    auto current = Current();
    return current ? Routed().IsAbilityActive(current, ability) : nullptr;
}

bool SupervisorsManager::ReadyToUseAbility() {
    auto current = Current();
    return current && Routed().ReadyToUseAbility(current);
}

// Needs the asset to be loaded already, since both the ability and the level come from it;
// otherwise the result is false. The level is passed along with the ability to the manager that
// owns the supervisor.
vantor::core::IPromisePtr<bool> SupervisorsManager::ActivateCurrentAbility() {
    auto current = Current();
    if (!current) return Promise<bool>::Resolved(false);
    auto asset = current->Value();
    if (!asset) {
        platform::Log::Error("The supervisor " + current->GetPath() + " is not loaded");
        return Promise<bool>::Resolved(false);
    }
    if (shared && asset->isShared) return shared->Abilities().ActivateAbility(current, asset->ability, asset->level);
    onAbilityActivated.Raise();
    return abilities.ActivateAbility(current, asset->ability, asset->level);
}

// Routes by the owner given, not by the current supervisor, so it also works for supervisors in
// the pool. An owner that is not a supervisor link fails the cast and is looked up in the own
// manager.
AbilityStatePtr SupervisorsManager::TryGetAbility(const LinkPtr& owner) {
    auto supervisor = std::dynamic_pointer_cast<SupervisorLink>(owner);
    if (supervisor && shared && IsSharedSupervisor(supervisor)) return shared->Abilities().TryGetAbility(owner);
    return abilities.TryGetAbility(owner);
}

// Perks are checked only through the shared manager's records, so a current supervisor without
// such a record gives false. The zone asked about may differ from this manager's own.
bool SupervisorsManager::IsPerkActive(const std::shared_ptr<PerkLink>& perk, const LinkPtr& zoneLink) {
    auto current = Current();
    return current && shared && shared->IsPerkActive(current, perk, zoneLink);
}

}  // namespace qorvane::idle
