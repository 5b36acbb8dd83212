/*
 * Describes the chest room's and the loot box's types to a type registry, going from the records
 * nested in a handler to the handler itself and then to the views and windows that show it.
 */
#include "game/chests/ChestTypes.h"

#include "game/chests/ChestSystem.h"
#include "game/chests/ChestView.h"
#include "game/chests/ChestsWindow.h"
#include "game/lootbox/LootBoxHandler.h"
#include "game/lootbox/LootBoxWindow.h"
#include "game/lootbox/RewardWindow.h"
#include "platform/json/RecordDescription.h"

namespace qorvane::hypercasual {

void RegisterChestTypes(platform::reflect::TypeRegistry& registry) {
    using platform::json::DescribeRecord;
    // ChestSystem stands for the whole set: once it is registered a repeated call returns here, so
    // none of the types below is described twice.
    if (registry.IsRegistered<behaviours::ChestSystem>()) return;
    DescribeRecord<behaviours::ChestSystem::ChestReward>(registry);
    DescribeRecord<behaviours::ChestSystem::ChestsPreset>(registry);
    DescribeRecord<behaviours::ChestSystem::ChestSystemState>(registry);
    DescribeRecord<behaviours::ChestSystem>(registry);
    DescribeRecord<ui::ChestView>(registry);
    DescribeRecord<ui::ChestsWindow>(registry);
    DescribeRecord<behaviours::LootBoxHandler::LootBox>(registry);
    DescribeRecord<behaviours::LootBoxHandler::LootBoxState>(registry);
    DescribeRecord<behaviours::LootBoxHandler>(registry);
    DescribeRecord<ui::LootBoxWindow>(registry);
    DescribeRecord<ui::RewardWindow>(registry);
}

}  // namespace qorvane::hypercasual
