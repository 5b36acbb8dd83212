/*
 * Adds the descriptions of the HUD, both level result windows and the pop-up sequence to the given
 * type registry.
 */
#include "game/hud/GameWindowTypes.h"

#include "assets/links/LinkTypes.h"
#include "game/hud/ElementsPopUpSequence.h"
#include "game/hud/GameHud.h"
#include "game/hud/LevelCompletedWindow.h"
#include "game/hud/LevelFailedWindow.h"
#include "platform/json/RecordDescription.h"
#include "ui/windows/WindowTypes.h"

namespace qorvane::hypercasual::ui {

void RegisterGameWindowTypes(platform::reflect::TypeRegistry& registry) {
    // GameHud is described first and stands for the whole group: when it is known, the others are
    // not described again.
    if (registry.IsRegistered<GameHud>()) return;
    platform::json::DescribeRecord<GameHud>(registry);
    platform::json::DescribeRecord<LevelCompletedWindow>(registry);
    platform::json::DescribeRecord<LevelFailedWindow>(registry);
    platform::json::DescribeRecord<ElementsPopUpSequence>(registry);
}

}  // namespace qorvane::hypercasual::ui
