/*
 * Splits booster data into fixed assets and changing records, with a manager interface and its
 * implementation on top. Configs, targets and templates are assets reached through links, while
 * Booster and BoosterContainer store only a link plus what changes: an end time or a count.
 * BoostersState gathers both lists, and the manager works on that state and answers queries by
 * config or by target. Callers hear of changes through the manager's events.
 */
#pragma once
// Timed and permanent multipliers of an idle game: boosters waiting in an inventory, boosters
// running until a Unix second, and the total multiplier the running ones give to a target.
// Boosters whose configs share a merging tag stack in time instead of running side by side.
// The owner keeps the state in its own saved record and calls CheckExpiredBoosters to apply
// expiry; the manager reads the economy's clock.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/helpers/IDeepCopy.h"
#include "assets/links/LinkTo.h"
#include "assets/links/SpriteLink.h"
#include "economy/idle/IdleContract.h"
#include "economy/shop/LocalCalendar.h"
#include "economy/shop/ShopItem.h"
#include "platform/assets/DataAsset.h"
#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::idle {

// The explicit numbers keep each value fixed when entries are reordered or added, which matters
// wherever the number is stored instead of the name.
enum class BoosterType : int32_t { Temporary = 0, Permanent = 1 };
enum class BoosterOperation : int32_t { Addition = 0, Multiplication = 1 };

// Adds no fields of its own, so nothing in a target says what it affects; it serves as an identity
// that configs and queries refer to by link.
class BoosterTarget : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.BoosterTarget";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    // Takes the builder by reference, so the forward-declaring header is enough here; a definition
    // that uses the builder needs the full RecordBuilder.h.
    static void Describe(platform::json::RecordBuilder<BoosterTarget>& record);
};

class BoosterTargetLink : public vantor::core::LinkTo<BoosterTarget> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.BoosterTargetLink";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    using LinkTo::LinkTo;
    // The using-declaration does not inherit the base's default constructor, so it is stated
    // separately.
    BoosterTargetLink() = default;
};

class BoosterConfig : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.BoosterConfig";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";

    // Independent of durationSeconds: a default-built config says Temporary here yet has duration
    // 0, which counts as permanent. Set the two together.
    BoosterType type = BoosterType::Temporary;
    BoosterOperation operation = BoosterOperation::Addition;
    std::shared_ptr<BoosterTargetLink> target;
    std::shared_ptr<vantor::core::SpriteLink> icon;
    // A whole number, so a factor such as 1.5 cannot be expressed. The default is 0, not a neutral
    // 1.
    int64_t multiplier = 0;
    // 0 or less: permanent.
    int64_t durationSeconds = 0;
    int64_t cooldownSeconds = 0;
    int32_t maxActiveBoostersAmount = 0;
    std::string descriptionKey;
    bool activateInstantly = false;
    // Equal tags form one group (an absent tag equals only an absent one).
    std::optional<std::string> mergingTag;

    // Built on each call and not stored: "boost" gives "boost_overview". An empty descriptionKey
    // still gives "_overview", so test descriptionKey itself to find out whether a text is set.
    std::string OverviewDescKey() const { return descriptionKey + "_overview"; }
    static void Describe(platform::json::RecordBuilder<BoosterConfig>& record);
};

class BoosterConfigLink : public vantor::core::LinkTo<BoosterConfig> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.BoosterConfigLink";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    using LinkTo::LinkTo;
    BoosterConfigLink() = default;
};

// Raw material for GenerateBooster, which takes a link to a template and returns a link to a
// config. The candidate lists correspond to the config's single target, icon, multiplier, duration
// and cooldown.
class BoosterTemplate : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.BoosterTemplate";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    bool stackable = false;
    BoosterType type = BoosterType::Temporary;
    // This list and the ones below have independent lengths, so an index drawn for one may be out
    // of range for another. PickIndex gives -1 for an empty list, which must be checked before
    // indexing.
    std::vector<std::shared_ptr<BoosterTargetLink>> possibleTargets;
    std::vector<std::shared_ptr<vantor::core::SpriteLink>> possibleIcons;
    std::vector<int64_t> possibleMultipliers;
    std::vector<int64_t> possibleDurations;
    std::vector<int64_t> possibleCooldownSeconds;
    static void Describe(platform::json::RecordBuilder<BoosterTemplate>& record);
};

class BoosterTemplateLink : public vantor::core::LinkTo<BoosterTemplate> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.BoosterTemplateLink";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    using LinkTo::LinkTo;
    BoosterTemplateLink() = default;
};

class BoosterManagerConfig : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.BoosterManagerConfig";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    // These are shop items, so an entry cannot be passed to the manager methods that take a
    // BoosterConfigLink; the entries of chipBoosters can.
    std::vector<std::shared_ptr<core::shareddata::shop::ShopItemLink>> boostersForAds;
    std::vector<std::shared_ptr<BoosterConfigLink>> chipBoosters;
    static void Describe(platform::json::RecordBuilder<BoosterManagerConfig>& record);
};

class BoosterManagerConfigLink : public vantor::core::LinkTo<BoosterManagerConfig> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.BoosterManagerConfigLink";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    using LinkTo::LinkTo;
    BoosterManagerConfigLink() = default;
};

// One running booster. Its multiplier, operation and target are not copied here and have to be
// read through the link, so a booster whose config no longer resolves has nothing to contribute.
class Booster {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.Booster";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    std::shared_ptr<BoosterConfigLink> link;
    // Absent: counts for every asked context.
    LinkPtr context;
    // An absolute clock second, not a remaining time, so the record needs no rewriting as time
    // passes: with 1000 stored and the clock at 940, 60 seconds are left.
    int64_t expirationTime = 0;
    static void Describe(platform::json::RecordBuilder<Booster>& record);
};

// Counts boosters that are held but not running. Because the count can be negative (holding 1 and
// activating 3 leaves -2), test for amount > 0 and not for amount != 0.
class BoosterContainer {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.BoosterContainer";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    std::shared_ptr<BoosterConfigLink> configLink;
    // May fall below 0 (activating more than is held).
    int32_t amount = 0;
    static void Describe(platform::json::RecordBuilder<BoosterContainer>& record);
};

class BoostersState : public vantor::core::IDeepCopy<BoostersState> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.BoostersState";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    // After DeepCopy, adding to or removing from one list leaves the other alone, but the Booster
    // objects are shared: a new expirationTime written through the copy also shows in the
    // original.
    std::vector<std::shared_ptr<Booster>> boosters;
    std::vector<std::shared_ptr<BoosterContainer>> boostersInventory;

    // New lists holding the same elements.
    std::shared_ptr<BoostersState> DeepCopy() const override { return std::make_shared<BoostersState>(*this); }
    // Latest expiration first (equal ones keep their order).
    void Sort();
    // Appends without sorting and raises no event. With ends 300 and 200 in the list, adding 250
    // leaves 300, 200, 250 until Sort makes it 300, 250, 200.
    void Add(std::shared_ptr<Booster> booster) { boosters.push_back(std::move(booster)); }
    static void Describe(platform::json::RecordBuilder<BoostersState>& record);
};

// A result value, not a saved record: amount is a copy, so changing it does not touch the
// inventory.
struct InventoryEntry {
    std::shared_ptr<BoosterConfigLink> link;
    int32_t amount = 0;
};

// What the rest of the economy sees of boosters. IIdleGameModule hands it out as a raw pointer, so
// the receiver does not own the manager and must not delete it.
class IBoosterManager {
public:
    using BoosterPtr = std::shared_ptr<Booster>;
    using ConfigLinkPtr = std::shared_ptr<BoosterConfigLink>;
    using TargetLinkPtr = std::shared_ptr<BoosterTargetLink>;

    virtual ~IBoosterManager() = default;
    // The pointer cannot be replaced through this reference, but the state it points to can be
    // changed, and such a direct change raises no event.
    virtual const std::shared_ptr<BoostersState>& State() = 0;
    virtual const std::shared_ptr<BoosterManagerConfig>& Config() = 0;
    virtual platform::Event<BoosterPtr>& OnBoosterActivated() = 0;
    virtual platform::Event<BoosterPtr>& OnBoosterExpired() = 0;
    virtual platform::Event<BoosterPtr>& OnBoosterDeactivated() = 0;
    // Unlike the three events above, this one and the two below carry no argument, so a listener
    // has to read the new totals or counts from the manager.
    virtual platform::Event<>& OnMultipliersUpdated() = 0;
    virtual platform::Event<>& OnInventoryChanged() = 0;
    virtual platform::Event<>& OnBoosterAddedToInventory() = 0;
    virtual int64_t GetTotalMultiplier(const TargetLinkPtr& target) = 0;
    virtual int64_t GetTotalMultiplier(const TargetLinkPtr& target, const LinkPtr& context) = 0;
    // A bare nullptr is ambiguous between the config and target overloads and does not compile;
    // pass a typed pointer.
    virtual int64_t GetActiveBoostersAmount(const ConfigLinkPtr& configLink) = 0;
    virtual int64_t GetActiveBoostersAmount(const TargetLinkPtr& target) = 0;
    virtual int64_t GetTotalSecondsLeft(const ConfigLinkPtr& configLink) = 0;
    virtual int64_t GetTotalSecondsLeft(const TargetLinkPtr& target) = 0;
    virtual int64_t GetExpirationTimeStamp(const ConfigLinkPtr& configLink) = 0;
    virtual bool IsExpired(const ConfigLinkPtr& booster) = 0;
    virtual bool IsActive(const ConfigLinkPtr& configLink) = 0;
    virtual void ActivateBooster(const ConfigLinkPtr& config, int32_t amount, const LinkPtr& context) = 0;
    virtual bool TryDeactivateBooster(const ConfigLinkPtr& config) = 0;
    virtual ConfigLinkPtr GenerateBooster(const std::shared_ptr<BoosterTemplateLink>& templateLink) = 0;
    virtual void AddBoosterToInventory(const ConfigLinkPtr& config, int32_t amount, const LinkPtr& context) = 0;
    // The first argument's type chooses the overload: a target link goes with a count, a config
    // link with a context.
    virtual void ForceExpire(const TargetLinkPtr& target, int64_t count) = 0;
    virtual void ForceExpire(const ConfigLinkPtr& config, const LinkPtr& context) = 0;
    virtual void CheckExpiredBoosters() = 0;
    virtual std::vector<BoosterPtr> GetActiveBoosters(BoosterType type, const TargetLinkPtr& target) = 0;
    virtual std::vector<BoosterPtr> GetActiveBoosters(BoosterType type, BoosterOperation operation,
                                                      const TargetLinkPtr& target) = 0;
    virtual std::vector<BoosterPtr> GetActiveBoostersAllOfType(BoosterType type) = 0;
    virtual std::vector<InventoryEntry> GetBoostersInInventory() = 0;
    virtual int32_t GetBoosterAmountInInventory(const ConfigLinkPtr& link) = 0;
    virtual std::shared_ptr<BoosterConfig> TryGetConfig(const ConfigLinkPtr& configLink) = 0;
};

// The constructor raises OnMultipliersUpdated before a caller can subscribe, so code that attaches
// afterwards should read the totals once itself.
class BoosterManager : public IBoosterManager {
public:
    // Sweeps expired boosters (and those whose config no longer resolves), then raises
    // OnMultipliersUpdated. `random` draws generated configs (the economy's shared one by default).
    BoosterManager(std::shared_ptr<BoostersState> state, std::shared_ptr<BoosterManagerConfig> config,
                   core::IRandom* random = nullptr);

    const std::shared_ptr<BoostersState>& State() override { return state; }
    const std::shared_ptr<BoosterManagerConfig>& Config() override { return config; }
    platform::Event<BoosterPtr>& OnBoosterActivated() override { return onActivated; }
    platform::Event<BoosterPtr>& OnBoosterExpired() override { return onExpired; }
    platform::Event<BoosterPtr>& OnBoosterDeactivated() override { return onDeactivated; }
    platform::Event<>& OnMultipliersUpdated() override { return onMultipliersUpdated; }
    platform::Event<>& OnInventoryChanged() override { return onInventoryChanged; }
    platform::Event<>& OnBoosterAddedToInventory() override { return onAddedToInventory; }

    // Saturates at the 64-bit limits.
    int64_t GetTotalMultiplier(const TargetLinkPtr& target) override { return GetTotalMultiplier(target, nullptr); }
    int64_t GetTotalMultiplier(const TargetLinkPtr& target, const LinkPtr& context) override;
    int64_t GetActiveBoostersAmount(const ConfigLinkPtr& configLink) override;
    int64_t GetActiveBoostersAmount(const TargetLinkPtr& target) override;
    int64_t GetTotalSecondsLeft(const ConfigLinkPtr& configLink) override;
    int64_t GetTotalSecondsLeft(const TargetLinkPtr& target) override;
    int64_t GetExpirationTimeStamp(const ConfigLinkPtr& configLink) override;
    bool IsExpired(const ConfigLinkPtr& booster) override;
    bool IsActive(const ConfigLinkPtr& configLink) override;
    // Neither the held amount nor the stack limit holds this back. A caller that wants them
    // respected asks GetBoosterAmountInInventory and CanActivate first.
    void ActivateBooster(const ConfigLinkPtr& config, int32_t amount, const LinkPtr& context) override;
    bool TryDeactivateBooster(const ConfigLinkPtr& config) override;
    ConfigLinkPtr GenerateBooster(const std::shared_ptr<BoosterTemplateLink>& templateLink) override;
    void AddBoosterToInventory(const ConfigLinkPtr& config, int32_t amount, const LinkPtr& context) override;
    void ForceExpire(const TargetLinkPtr& target, int64_t count) override;
    void ForceExpire(const ConfigLinkPtr& config, const LinkPtr& context) override;
    // No member of the class schedules this call. Until the next sweep a finished booster can
    // remain in the state, so OnBoosterExpired may come later than the actual end second.
    void CheckExpiredBoosters() override;
    std::vector<BoosterPtr> GetActiveBoosters(BoosterType type, const TargetLinkPtr& target) override;
    std::vector<BoosterPtr> GetActiveBoosters(BoosterType type, BoosterOperation operation,
                                              const TargetLinkPtr& target) override;
    std::vector<BoosterPtr> GetActiveBoostersAllOfType(BoosterType type) override;
    std::vector<InventoryEntry> GetBoostersInInventory() override;
    int32_t GetBoosterAmountInInventory(const ConfigLinkPtr& link) override;
    // A link may no longer resolve, so check the result for null before using it.
    std::shared_ptr<BoosterConfig> TryGetConfig(const ConfigLinkPtr& configLink) override;

    // Whether the config's stack limit still allows an activation (no operation applies it).
    bool CanActivate(const ConfigLinkPtr& configLink);

private:
    BoosterPtr LastOfGroup(const BoosterConfig& config);
    int64_t SecondsLeft(const Booster& booster) const;
    bool ConfigExpired(const std::shared_ptr<BoosterConfig>& config);
    // Receives the start instead of assuming the present, which lets boosters of one tag follow
    // each other: 60 seconds starting at 1060 end at 1120.
    void ActivateWithStart(const ConfigLinkPtr& configLink, const LinkPtr& context, int64_t start);
    // The optional operation lets one search serve the queries with and without an operation
    // filter.
    std::vector<BoosterPtr> Active(BoosterType type, const std::optional<BoosterOperation>& operation,
                                   const TargetLinkPtr& target);

    // Shared with the owner, so changes land directly in the record the owner saves.
    std::shared_ptr<BoostersState> state;
    std::shared_ptr<BoosterManagerConfig> config;
    // Not owned: a source passed in by the caller must outlive the manager.
    core::IRandom* random;
    platform::Event<BoosterPtr> onActivated, onExpired, onDeactivated;
    platform::Event<> onMultipliersUpdated, onInventoryChanged, onAddedToInventory;
};

// Index of a uniform pick from `size` entries (the draw of 1 counts as the last); -1 when empty.
int64_t PickIndex(core::IRandom& random, size_t size);

}  // namespace qorvane::idle
