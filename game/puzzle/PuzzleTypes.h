#pragma once
// Registers the puzzle's components and data with a type registry (idempotent), so that level
// templates, the piece, the pickups, the skin views and the level configs can be read from content
// and copied: Tessary.Core.Level, Block, Player, SwipeInput, SkinView, PlayerIdleBehaviour,
// CustomSkinOwnerBehaviour, LevelItem; Tessary.Configs.LevelConfig and ChancePair;
// Qorvane.HyperCasual.Views.LevelChildLink. The layers below (render, physics, links, views, skins,
// economy, shell) are registered first.
//
// Materials are written as { "name", "color", "lit", "colors": { "_Name": colour } }, vectors as
// [x, y, z], colours as [r, g, b, a].
#include "platform/reflect/TypeRegistry.h"

namespace tessary::core {

void RegisterPuzzleTypes(platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());

}  // namespace tessary::core
