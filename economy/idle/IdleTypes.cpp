/*
 * Fills the type registry with the idle economy's records so that they can be described by their
 * registered types. One function lists them by area, from upgrades and stats to rewards, and uses
 * two routes: types with their own description go through DescribeRecord, and link types go
 * through the local RegisterLink. A check at the top ends a repeated call before it registers
 * anything. A new saved or configured type of this economy needs its line here, next to the link
 * type that points to it.
 */
#include "economy/idle/IdleTypes.h"

#include "assets/links/Link.h"
#include "economy/idle/Abilities.h"
#include "economy/idle/Boosters.h"
#include "economy/idle/IdleContract.h"
#include "economy/idle/IdleRewards.h"
#include "economy/idle/Prestige.h"
#include "economy/idle/Stats.h"
#include "economy/idle/SupervisorButton.h"
#include "economy/idle/Supervisors.h"
#include "economy/idle/Unlocker.h"
#include "economy/idle/UpgradeController.h"
#include "platform/json/RecordDescription.h"

namespace qorvane::idle {

namespace {

// For link types, which add no fields of their own to the record: the registration just names Link
// as the base.
template <typename L>
void RegisterLink(platform::reflect::TypeRegistry& registry) {
    // The word "template" is required because the builder's type depends on L; without it the
    // compiler would read the "<" after Base as a comparison.
    platform::json::RegisterRecord<L>(registry).template Base<vantor::core::Link>();
}

}  // namespace

void RegisterIdleTypes(platform::reflect::TypeRegistry& registry) {
    using platform::json::DescribeRecord;
    // BoosterConfig stands for the whole list, since it is registered further down in this same
    // function. Registering it somewhere else beforehand would make this call skip all the other
    // types, so keep its registration here.
    if (registry.IsRegistered<BoosterConfig>()) return;

    DescribeRecord<IIdleGameModule>(registry);
    DescribeRecord<IAbilityHandler>(registry);
    RegisterLink<AbilityHandlerLink>(registry);

    // Upgrades and stats.
    DescribeRecord<IntStat::Entry>(registry);
    // A stat table and its Entry are separate records, so a new kind of stat needs both lines.
    DescribeRecord<IntStat>(registry);
    DescribeRecord<FloatStat::Entry>(registry);
    DescribeRecord<FloatStat>(registry);
    DescribeRecord<BigNumberStat::Entry>(registry);
    DescribeRecord<BigNumberStat>(registry);
    DescribeRecord<IntStatRanged::Entry>(registry);
    DescribeRecord<IntStatRanged>(registry);
    DescribeRecord<FloatStatRanged::Entry>(registry);
    DescribeRecord<FloatStatRanged>(registry);
    DescribeRecord<BigNumberStatRange::Entry>(registry);
    DescribeRecord<BigNumberStatRange>(registry);
    DescribeRecord<UpgradeIcons>(registry);
    RegisterLink<UpgradeIconsLink>(registry);
    DescribeRecord<UpgradeSettings::LevelBoost>(registry);
    DescribeRecord<UpgradeSettings>(registry);

    // Prestige and the unlocker.
    DescribeRecord<PrestigeSettings::PresigeLevel>(registry);
    // The nested PresigeLevel is a record of its own, because the settings hold a vector of them.
    DescribeRecord<PrestigeSettings>(registry);
    DescribeRecord<PrestigeState>(registry);
    DescribeRecord<UnlockerConfig::TimeReduction>(registry);
    DescribeRecord<UnlockerConfig>(registry);
    RegisterLink<UnlockerLink>(registry);
    DescribeRecord<Unlocker::State>(registry);

    // Boosters.
    DescribeRecord<BoosterTarget>(registry);
    RegisterLink<BoosterTargetLink>(registry);
    DescribeRecord<BoosterConfig>(registry);
    RegisterLink<BoosterConfigLink>(registry);
    DescribeRecord<BoosterTemplate>(registry);
    RegisterLink<BoosterTemplateLink>(registry);
    DescribeRecord<BoosterManagerConfig>(registry);
    RegisterLink<BoosterManagerConfigLink>(registry);
    DescribeRecord<Booster>(registry);
    DescribeRecord<BoosterContainer>(registry);
    DescribeRecord<BoostersState>(registry);

    // Abilities.
    DescribeRecord<BaseStatInfo>(registry);
    DescribeRecord<Ability>(registry);
    RegisterLink<AbilityLink>(registry);
    DescribeRecord<AbilityState>(registry);
    DescribeRecord<AbilityManagerState>(registry);

    // Supervisors.
    DescribeRecord<SupervisorSkin>(registry);
    RegisterLink<SupervisorSkinLink>(registry);
    DescribeRecord<SupervisorFamily>(registry);
    RegisterLink<SupervisorFamilyLink>(registry);
    DescribeRecord<SupervisorStats>(registry);
    DescribeRecord<Perk>(registry);
    RegisterLink<PerkLink>(registry);
    DescribeRecord<Supervisor>(registry);
    RegisterLink<SupervisorLink>(registry);
    DescribeRecord<SupervisorTemplate::LevelRoll>(registry);
    DescribeRecord<SupervisorTemplate>(registry);
    RegisterLink<SupervisorTemplateLink>(registry);
    // This link is registered without a matching DescribeRecord line for a target, unlike most
    // links in the list.
    RegisterLink<SubordinateLink>(registry);
    DescribeRecord<SubordinateState>(registry);
    DescribeRecord<SupervisorsPool>(registry);
    DescribeRecord<SharedSupervisorState>(registry);
    DescribeRecord<SharedSupervisorsManagerState>(registry);

    // The supervisor button and its ability timer.
    DescribeRecord<AbilityTimer>(registry);
    DescribeRecord<SupervisorButton>(registry);

    // Rewards.
    DescribeRecord<core::shareddata::boosters::BoosterReward>(registry);
    // Two reward classes share the short name SupervisorReward. They stay apart through their
    // namespaces here and through their different kTypeName strings, so the qualification must be
    // kept.
    DescribeRecord<core::shareddata::boosters::SupervisorReward>(registry);
    DescribeRecord<shopmanager::SupervisorReward>(registry);
    DescribeRecord<shopmanager::InstantSoftCurrencyReward>(registry);
}

}  // namespace qorvane::idle
