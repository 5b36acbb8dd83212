#pragma once
// Builds the object tree of a puzzle level from a level grid (tools/levels LevelFile): what a level
// template holds.
//
//   <grid name>                Level (config link, camera fit, gifts switch, minPos/maxPos, grid
//                              size, materials, skin owner, confetti)
//     Tile <column>,<row>      one per grid tile, in the grid's tile order: a cube scaled to the
//                              spacing (tileHeight high) with a MeshRenderer and a Block (raised and
//                              border flags from the grid); a raised tile gets the raised material
//       Content                the hidden gift marker (a small cube above the tile)
//     Start                    CustomSkinOwnerBehaviour at the grid's start point
//     Confetti                 a ParticleSystem above the grid's centre, not playing on awake
//
// Tile positions are the grid's exact world positions (the root stays at the origin, unrotated,
// unscaled), so the piece's exact position tests match.
#include <memory>
#include <string>

#include "game/shell/LevelConfigLink.h"
#include "meta/skins/ISkinManager.h"
#include "tools/levels/LevelGrid.h"

namespace platform {
class GameObject;
class Material;
class Transform;
}  // namespace platform

namespace tessary::core {

struct LevelBuildOptions {
    // The level's config asset (the piece, sounds, gift settings); none: a default config.
    std::shared_ptr<qorvane::hypercasual::LevelConfigLink> configLink;
    // Whose equipped skin the piece wears.
    qorvane::core::SkinOwnerLinkPtr skinOwner;
    // Looks of flat and raised tiles; defaults when not given.
    std::shared_ptr<platform::Material> touchableMaterial;
    std::shared_ptr<platform::Material> untouchableMaterial;
    float tileHeight = 0.2f;
};

class LevelBuilder {
public:
    // The level's root object, under `parent` (null: a scene root).
    static platform::GameObject* Build(const tools::LevelGrid& grid, const LevelBuildOptions& options = {},
                                       platform::Transform* parent = nullptr);
};

}  // namespace tessary::core
