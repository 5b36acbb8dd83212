/*
 * Makes the puzzle's types known to a type registry by running each type's description, after the
 * shell's types have been registered. A component or config type that content should be able to
 * name needs its own line here.
 */
#include "game/puzzle/PuzzleTypes.h"

#include <string>

#include "assets/links/LinkTypes.h"
#include "assets/views/ViewTypes.h"
#include "economy/EconomyTypes.h"
#include "game/puzzle/Block.h"
#include "game/puzzle/CustomSkinOwnerBehaviour.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/LevelConfig.h"
#include "game/puzzle/LevelItem.h"
#include "game/puzzle/Player.h"
#include "game/puzzle/PlayerIdleBehaviour.h"
#include "game/puzzle/SkinView.h"
#include "game/puzzle/SwipeInput.h"
#include "game/shell/LevelChildLink.h"
#include "game/shell/LevelConfigLink.h"
#include "game/shell/ShellTypes.h"
#include "kernel/modules/AddrMarks.h"
#include "meta/skins/SkinTypes.h"
#include "platform/assets/AssetTypes.h"
#include "platform/json/RecordDescription.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTypes.h"
#include "ui/windows/WindowTypes.h"

namespace tessary::core {

void RegisterPuzzleTypes(platform::reflect::TypeRegistry& registry) {
    // Level stands for the whole set: once it is registered, a repeated call returns at once.
    // Registering Level on its own beforehand would therefore leave out all the others.
    if (registry.IsRegistered<Level>()) return;
    qorvane::hypercasual::RegisterShellTypes(registry);

    platform::json::DescribeRecord<qorvane::hypercasual::LevelConfigLink>(registry);
    platform::json::DescribeRecord<qorvane::hypercasual::views::LevelChildLink>(registry);

    platform::json::DescribeRecord<configs::ChancePair>(registry);
    platform::json::DescribeRecord<configs::LevelConfig>(registry);

    // The board's parts: the tiles, the custom skin owner and the level itself, whose entry is the
    // one the check at the top looks for.
    platform::json::DescribeRecord<Block>(registry);
    platform::json::DescribeRecord<CustomSkinOwnerBehaviour>(registry);
    platform::json::DescribeRecord<Level>(registry);

    // The piece with its input and looks, and the pickup.
    platform::json::DescribeRecord<SwipeInput>(registry);
    platform::json::DescribeRecord<Player>(registry);
    platform::json::DescribeRecord<PlayerIdleBehaviour>(registry);
    platform::json::DescribeRecord<SkinView>(registry);
    platform::json::DescribeRecord<LevelItem>(registry);
}

}  // namespace tessary::core
