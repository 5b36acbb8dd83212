/*
 * Declares the data behind supervisors and the two managers that work on it: one per zone and one
 * for shared supervisors. A SupervisorTemplate holds the pools and prices from which Supervisor
 * records are generated, and those records are passed around as typed links. SupervisorsManager
 * works on a SupervisorsPool and a SubordinateState handed to it and has its own AbilityManager,
 * while SharedSupervisorsManager keeps separate state and abilities that zone managers reach
 * through a plain pointer. Buying, selling and a zone manager's assigning finish through promises,
 * so their outcome is known only once the promise settles; the events tell listeners when to read
 * again.
 */
#pragma once
// Supervisors: generated characters bought for a subordinate, assigned to it, whose timed ability
// the player fires. Each subordinate has a manager with a pool of bought, unassigned supervisors;
// shared supervisors are authored ones bought once for the whole game, assigned to one zone at a
// time, kept by the shared manager.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/helpers/IDeepCopy.h"
#include "assets/links/LinkTo.h"
#include "assets/links/LinkToScriptable.h"
#include "assets/links/PriceLink.h"
#include "assets/links/SpriteLink.h"
#include "assets/links/ViewLink.h"
#include "assets/values/StatefulEvent.h"
#include "economy/idle/Abilities.h"
#include "economy/idle/IdleContract.h"
#include "economy/shop/LocalCalendar.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/assets/DataAsset.h"
#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::idle {

// Defines a link class for one asset type in a single line. The type name is built from the class
// name, so SupervisorSkinLink gets "Qorvane.Idle.SupervisorSkinLink", and renaming the class
// changes that string too. A using-declaration does not bring in the base's default constructor,
// hence the separate defaulted one. The macro ends with its own semicolon and is undefined again
// once the links below are declared.
#define TESSARY_IDLE_LINK(Name, Base, Target)                                  \
    class Name : public vantor::core::Base<Target> {                           \
    public:                                                                    \
        static constexpr std::string_view kTypeName = "Qorvane.Idle." #Name;   \
        static constexpr std::string_view kModuleName = "Qorvane.MobileTools"; \
        using Base::Base;                                                      \
        Name() = default;                                                      \
    };

class SupervisorSkin : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.SupervisorSkin";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    std::shared_ptr<vantor::core::SpriteLink> icon;
    std::shared_ptr<vantor::core::ViewLink> view;
    // RecordBuilder is only forward-declared through RecordBuilderFwd.h, so this header can name
    // it by reference but the body needs the full RecordBuilder.h.
    static void Describe(platform::json::RecordBuilder<SupervisorSkin>& record);
};
TESSARY_IDLE_LINK(SupervisorSkinLink, LinkTo, SupervisorSkin)

class SupervisorFamily : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.SupervisorFamily";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static void Describe(platform::json::RecordBuilder<SupervisorFamily>& record);
};
// The family asset declares no data members, so what matters is which family a link points to:
// templates and supervisors each hold such a link, and GetSupervisors takes one as its argument.
TESSARY_IDLE_LINK(SupervisorFamilyLink, LinkTo, SupervisorFamily)

class SupervisorStats : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.SupervisorStats";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static void Describe(platform::json::RecordBuilder<SupervisorStats>& record);
};

class Perk : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.Perk";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    std::string descriptionKey;
    std::shared_ptr<vantor::core::SpriteLink> icon;
    // 1 is the neutral value for a factor, so a perk whose data leaves this out changes nothing
    // when it is multiplied in.
    float multiplier = 1.0f;
    static void Describe(platform::json::RecordBuilder<Perk>& record);
};
TESSARY_IDLE_LINK(PerkLink, LinkToScriptable, Perk)

class Supervisor : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.Supervisor";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    // Has the same type and the same default of 0 as LevelRollResult::level, the value RollLevel
    // reports for an empty pool.
    int32_t level = 0;
    std::string nameKey;
    // What was paid for it: the refund base when sold.
    std::shared_ptr<vantor::core::PriceLink> price;
    std::shared_ptr<AbilityLink> ability;
    std::shared_ptr<SupervisorSkinLink> skin;
    // Separates authored supervisors shared by the whole game from those owned by one zone's
    // manager. It matters for selling: a current supervisor that is shared does not count as owned
    // by the zone's manager and gets no refund.
    bool isShared = false;
    std::shared_ptr<SupervisorFamilyLink> family;
    std::shared_ptr<PerkLink> perk;
    static void Describe(platform::json::RecordBuilder<Supervisor>& record);
};
TESSARY_IDLE_LINK(SupervisorLink, LinkToScriptable, Supervisor)

struct LevelRollResult {
    int32_t level = 0;
    std::shared_ptr<SupervisorSkinLink> skin;
};

class SupervisorTemplate : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.SupervisorTemplate";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";

    class LevelRoll {
    public:
        static constexpr std::string_view kTypeName = "Qorvane.Idle.SupervisorTemplate+LevelRoll";
        static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
        int32_t level = 0;
        // Works as an upper bound on the random number, not as a separate weight. With chances
        // 0.2, 0.7 and 1.0 in that order, a draw of 0.5 skips the first roll and takes the second,
        // which gives real shares of about 0.2, 0.5 and 0.3.
        float chance = 0;
        std::shared_ptr<SupervisorSkinLink> skin;
        static void Describe(platform::json::RecordBuilder<LevelRoll>& record);
    };

    std::vector<std::string> namesPool;
    std::vector<std::string> lastNamesPool;
    // Order matters, because the first entry that reaches the draw wins. Entries should ascend by
    // chance: after an entry of 0.7, one of 0.2 can be reached only through the uniform fallback.
    // If the last chance is below 1, draws above it also end in that fallback.
    std::vector<LevelRoll> levelsPool;
    std::vector<std::shared_ptr<AbilityLink>> abilitiesPool;
    std::shared_ptr<SupervisorFamilyLink> family;
    // Growth per supervisor already counted. With a base price of 100 and the default of 3,
    // GetPrice gives 100, 300 and 900 for amounts of 0, 1 and 2.
    float priceMultiplier = 3.0f;
    std::shared_ptr<vantor::core::PriceLink> basePrice;

    // r from [0, 1]; the first roll whose chance is at least r, else a uniformly chosen one. An
    // empty pool logs an error and gives level 0 with no skin.
    LevelRollResult RollLevel(core::IRandom& random);
    // The base price multiplied `amountOfSupervisors` times by priceMultiplier (MultiplyByFloat).
    std::shared_ptr<vantor::core::PriceLink> GetPrice(int32_t amountOfSupervisors) const;
    static void Describe(platform::json::RecordBuilder<SupervisorTemplate>& record);
};
TESSARY_IDLE_LINK(SupervisorTemplateLink, LinkTo, SupervisorTemplate)

#undef TESSARY_IDLE_LINK

class SubordinateLink : public vantor::core::LinkToScriptable<ISubordinate> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.SubordinateLink";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    using LinkToScriptable::LinkToScriptable;
    SubordinateLink() = default;
};

using SupervisorLinkPtr = std::shared_ptr<SupervisorLink>;

class SubordinateState : public vantor::core::IDeepCopy<SubordinateState> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.SubordinateState";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    // Absent when nobody is assigned.
    SupervisorLinkPtr assignedSupervisor;
    // Copies the record member by member, so the copy holds the same SupervisorLink object as the
    // original. Assigning another link in the copy leaves the original alone, but changing the
    // link object itself would show in both.
    std::shared_ptr<SubordinateState> DeepCopy() const override { return std::make_shared<SubordinateState>(*this); }
    static void Describe(platform::json::RecordBuilder<SubordinateState>& record);
};

class SupervisorsPool : public vantor::core::IDeepCopy<SupervisorsPool> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.SupervisorsPool";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    // Holds the bought supervisors that nobody is using; the assigned one is recorded in
    // SubordinateState::assignedSupervisor instead.
    std::vector<SupervisorLinkPtr> supervisors;
    // Created along with the pool, so a new pool has an ability state from the start. Data that
    // replaces the pointer has to keep it non-null for code that relies on this.
    std::shared_ptr<AbilityManagerState> abilityState = std::make_shared<AbilityManagerState>();
    // Counted separately because the size of the supervisors list cannot stand in for it: that
    // list leaves out the assigned supervisor, so it does not tell how many were bought.
    int32_t supervisorsPurchased = 0;
    std::shared_ptr<SupervisorsPool> DeepCopy() const override;
    static void Describe(platform::json::RecordBuilder<SupervisorsPool>& record);
};

// Ties one acquired shared supervisor to its ability state and its zone. The entry itself marks
// ownership: it exists from the moment of acquiring, whether or not a zone is set.
class SharedSupervisorState : public vantor::core::IDeepCopy<SharedSupervisorState> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.SharedSupervisorState";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    SupervisorLinkPtr supervisor;
    AbilityStatePtr ability;
    // Absent when unassigned.
    LinkPtr assginedZone;
    // Copies three pointers, so the copy can be given another zone independently, while the
    // supervisor link and the ability state remain the same objects in both records.
    std::shared_ptr<SharedSupervisorState> DeepCopy() const override {
        return std::make_shared<SharedSupervisorState>(*this);
    }
    static void Describe(platform::json::RecordBuilder<SharedSupervisorState>& record);
};

class SharedSupervisorsManagerState : public vantor::core::IDeepCopy<SharedSupervisorsManagerState> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.SharedSupervisorsManagerState";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    std::vector<std::shared_ptr<SharedSupervisorState>> supervisors;
    std::shared_ptr<AbilityManagerState> abilities = std::make_shared<AbilityManagerState>();
    std::shared_ptr<SharedSupervisorsManagerState> DeepCopy() const override;
    static void Describe(platform::json::RecordBuilder<SharedSupervisorsManagerState>& record);
};

// The view of shared supervisors that a zone's manager hands out through Shared(). It leaves out
// Unassign, AssignedZone and the concrete AbilityManager, which need the SharedSupervisorsManager
// type itself.
class ISharedSupervisorsManager {
public:
    virtual ~ISharedSupervisorsManager() = default;
    virtual platform::Event<>& OnAssignmentsChange() = 0;
    virtual bool IsAssigned(const SupervisorLinkPtr& supervisor) = 0;
    virtual IAbilityManager& Abilities() = 0;
    // The promise's bool reports the outcome. Acquire, by contrast, returns nothing and has no
    // promise to wait for.
    virtual vantor::core::IPromisePtr<bool> Buy(const SupervisorLinkPtr& supervisor) = 0;
    virtual void Acquire(const SupervisorLinkPtr& supervisor) = 0;
    virtual void Assign(const SupervisorLinkPtr& supervisorLink, const LinkPtr& zone) = 0;
    virtual std::vector<std::shared_ptr<SharedSupervisorState>> GetSupervisors(
        const std::shared_ptr<SupervisorFamilyLink>& family) = 0;
    // Null means the supervisor has no state here, which IsPurchased reads as not purchased, so
    // callers have to test the result before using it.
    virtual std::shared_ptr<SharedSupervisorState> GetSupervisorState(const SupervisorLinkPtr& link) = 0;
    virtual bool IsPurchased(const SupervisorLinkPtr& supervisorLink) = 0;
    virtual bool IsPerkActive(const SupervisorLinkPtr& supervisorLink, const std::shared_ptr<PerkLink>& perk,
                              const LinkPtr& zone) = 0;
};

class SharedSupervisorsManager : public ISharedSupervisorsManager {
public:
    // The state is shared with the caller, not copied, so whoever else holds the pointer sees the
    // same list of supervisors. It must not be null, because GetAllSupervisors dereferences it
    // without a check.
    explicit SharedSupervisorsManager(std::shared_ptr<SharedSupervisorsManagerState> state);

    platform::Event<>& OnAssignmentsChange() override { return onAssignmentsChange; }
    bool IsAssigned(const SupervisorLinkPtr& supervisor) override;
    IAbilityManager& Abilities() override { return abilities; }
    // Gives the concrete manager to code that holds a SharedSupervisorsManager, where Abilities()
    // exposes only the interface. Both return the same object.
    AbilityManager& OwnAbilities() { return abilities; }
    vantor::core::IPromisePtr<bool> Buy(const SupervisorLinkPtr& supervisor) override;
    void Acquire(const SupervisorLinkPtr& supervisor) override;
    void Assign(const SupervisorLinkPtr& supervisorLink, const LinkPtr& zone) override;
    std::vector<std::shared_ptr<SharedSupervisorState>> GetSupervisors(
        const std::shared_ptr<SupervisorFamilyLink>& family) override;
    std::shared_ptr<SharedSupervisorState> GetSupervisorState(const SupervisorLinkPtr& link) override;
    // Ownership has no flag of its own: having a state entry is what counts as purchased. Removing
    // an entry would therefore also take the supervisor away from the player, so unassigning
    // clears the zone and keeps the entry.
    bool IsPurchased(const SupervisorLinkPtr& supervisorLink) override {
        return GetSupervisorState(supervisorLink) != nullptr;
    }
    bool IsPerkActive(const SupervisorLinkPtr& supervisorLink, const std::shared_ptr<PerkLink>& perk,
                      const LinkPtr& zone) override;

    // Disables its ability, then clears its zone; false for a supervisor that was never acquired.
    vantor::core::IPromisePtr<bool> Unassign(const SupervisorLinkPtr& supervisor);
    // The zone of the first state of that supervisor that has one.
    std::optional<LinkPtr> AssignedZone(const SupervisorLinkPtr& supervisor);
    // Returns the live list and not a snapshot, so acquiring a supervisor while looping over it
    // can invalidate the iterators. GetSupervisors returns its own vector, though the states in it
    // are still held by shared pointer.
    const std::vector<std::shared_ptr<SharedSupervisorState>>& GetAllSupervisors() const { return state->supervisors; }

private:
    // Declared before abilities and therefore constructed first, whatever order an initializer
    // list uses. Keep this order if abilities is built from data inside the state.
    std::shared_ptr<SharedSupervisorsManagerState> state;
    AbilityManager abilities;
    platform::Event<> onAssignmentsChange;
    // A separate heap flag, so that a promise callback can keep its own reference to it and need
    // not touch the manager to learn whether it still exists.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// What a screen or a subordinate needs from one zone's supervisors: the current one, the
// unassigned ones, trading, and the ability of whoever is assigned. Changes are announced through
// separate events for abilities, activation and inventory, so a listener can follow just the part
// it shows.
class ISupervisorsManager {
public:
    virtual ~ISupervisorsManager() = default;
    virtual platform::Event<>& OnAbilitiesChanged() = 0;
    virtual platform::Event<>& OnAbilityActivated() = 0;
    virtual std::string Title() = 0;
    virtual SupervisorLinkPtr Current() = 0;
    virtual vantor::core::IStatefulEvent<bool>& IsAssigned() = 0;
    virtual platform::Event<>& OnInventoryChanged() = 0;
    virtual std::vector<SupervisorLinkPtr> GetUnassigned() = 0;
    virtual vantor::core::IPromisePtr<bool> Assign(const SupervisorLinkPtr& supervisor) = 0;
    virtual vantor::core::IPromisePtr<bool> Unassign() = 0;
    virtual vantor::core::IPromisePtr<std::shared_ptr<vantor::core::PriceLink>> GetPrice() = 0;
    virtual vantor::core::IPromisePtr<> Sell(const SupervisorLinkPtr& supervisor, float penalty) = 0;
    virtual vantor::core::IPromisePtr<SupervisorLinkPtr> BuyNew() = 0;
    virtual std::shared_ptr<vantor::core::PriceLink> GetTemplateSupervisorPrice() = 0;
    virtual std::vector<std::shared_ptr<AbilityLink>> GetAllAbilities() = 0;
    virtual vantor::core::IPromisePtr<> Init() = 0;
    // Despite the name it returns an ability state and not a bool, so the caller gets the state's
    // details along with the answer.
    virtual AbilityStatePtr IsAbilityActive(const std::shared_ptr<AbilityLink>& ability) = 0;
    virtual bool ReadyToUseAbility() = 0;
    virtual vantor::core::IPromisePtr<bool> ActivateCurrentAbility() = 0;
    virtual ISharedSupervisorsManager* Shared() = 0;
    virtual AbilityStatePtr TryGetAbility(const LinkPtr& owner) = 0;
    virtual LinkPtr Zone() = 0;
    virtual std::shared_ptr<SupervisorFamilyLink> Family() = 0;
    virtual bool IsPerkActive(const std::shared_ptr<PerkLink>& perk, const LinkPtr& zone) = 0;
};

class SupervisorsManager : public ISupervisorsManager {
public:
    // `random` draws generated supervisors (the economy's shared one by default).
    SupervisorsManager(LinkPtr zone, SharedSupervisorsManager* sharedSupervisors, std::shared_ptr<SupervisorsPool> pool,
                       std::shared_ptr<SubordinateState> state, ISubordinate* subordinate,
                       core::IRandom* random = nullptr);
    // Pending promises and event connections can refer to this object, so its lifetime must be
    // ended explicitly for them; the alive flag and the two scoped connections below exist for
    // that.
    ~SupervisorsManager() override;
    // Copying is ruled out because subscriptions and pending callbacks belong to one particular
    // object, and two managers writing to the same pool and state would get in each other's way.
    SupervisorsManager(const SupervisorsManager&) = delete;
    SupervisorsManager& operator=(const SupervisorsManager&) = delete;

    platform::Event<>& OnAbilitiesChanged() override { return onAbilitiesChanged; }
    platform::Event<>& OnAbilityActivated() override { return onAbilityActivated; }
    // A manager may be built without a subordinate; the title is then an empty string.
    std::string Title() override { return subordinate ? subordinate->SupervisorsTitle() : std::string(); }
    SupervisorLinkPtr Current() override;
    vantor::core::IStatefulEvent<bool>& IsAssigned() override { return isAssigned; }
    platform::Event<>& OnInventoryChanged() override { return onInventoryChanged; }
    std::vector<SupervisorLinkPtr> GetUnassigned() override;
    // Resolves false when the supervisor cannot be loaded.
    vantor::core::IPromisePtr<bool> Assign(const SupervisorLinkPtr& supervisor) override;
    vantor::core::IPromisePtr<bool> Unassign() override;
    vantor::core::IPromisePtr<std::shared_ptr<vantor::core::PriceLink>> GetPrice() override;
    // Refunds only a supervisor this manager owns (in the pool, or the current one when it is not
    // shared); anything else is logged and resolves without a refund.
    vantor::core::IPromisePtr<> Sell(const SupervisorLinkPtr& supervisor, float penalty) override;
    // Rejects, before paying, when the template cannot be loaded; rejects when the payment fails.
    vantor::core::IPromisePtr<SupervisorLinkPtr> BuyNew() override;
    std::shared_ptr<vantor::core::PriceLink> GetTemplateSupervisorPrice() override;
    std::vector<std::shared_ptr<AbilityLink>> GetAllAbilities() override;
    vantor::core::IPromisePtr<> Init() override;
    AbilityStatePtr IsAbilityActive(const std::shared_ptr<AbilityLink>& ability) override;
    bool ReadyToUseAbility() override;
    vantor::core::IPromisePtr<bool> ActivateCurrentAbility() override;
    // Hands out the pointer as it was given to the constructor, so callers do not own it, and it
    // is null if the manager was built without shared supervisors.
    ISharedSupervisorsManager* Shared() override { return shared; }
    AbilityStatePtr TryGetAbility(const LinkPtr& owner) override;
    LinkPtr Zone() override { return zone; }
    std::shared_ptr<SupervisorFamilyLink> Family() override { return family; }
    bool IsPerkActive(const std::shared_ptr<PerkLink>& perk, const LinkPtr& zone) override;

    IAbilityManager& Abilities() { return abilities; }
    const std::shared_ptr<SupervisorsPool>& Pool() const { return pool; }

private:
    std::shared_ptr<SupervisorTemplateLink> TemplateLink();
    IAbilityManager& Routed();
    // Takes the price that was paid as well as the template, because the new supervisor has to
    // carry it as the base for a later refund.
    SupervisorLinkPtr Generate(SupervisorTemplate& templ, const std::shared_ptr<vantor::core::PriceLink>& paid);
    static bool IsSharedSupervisor(const SupervisorLinkPtr& link);
    void Finish(const SupervisorLinkPtr& supervisor, const vantor::core::PromisePtr<>& result);

    LinkPtr zone;
    // Not owned. The shared manager must outlive this one, since its abilities are subscribed to
    // through sharedAbilitiesChanged. The subordinate and random pointers below are not owned
    // either.
    SharedSupervisorsManager* shared;
    std::shared_ptr<SupervisorsPool> pool;
    std::shared_ptr<SubordinateState> state;
    ISubordinate* subordinate;
    core::IRandom* random;
    AbilityManager abilities;
    std::shared_ptr<SupervisorFamilyLink> family;
    vantor::core::StatefulEvent<bool> isAssigned{false};
    platform::Event<> onAbilitiesChanged, onAbilityActivated, onInventoryChanged;
    // Declared after the abilities and the events, so they are destroyed before them: members go
    // in reverse order, and the connections are gone before the objects their handlers use.
    platform::ScopedConnection ownAbilitiesChanged, sharedAbilitiesChanged;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace qorvane::idle
