/*
 * Turns a level grid into a live object tree and wires its Level component. The root and its Level
 * come first, because the tile loop parents to the root and takes its materials from the level.
 * The start point and the confetti are then linked back into the level. Building only prepares
 * data: tiles are listed, gifts drawn and the piece spawned when the level begins.
 */
#include "game/puzzle/LevelBuilder.h"

#include "game/puzzle/Block.h"
#include "game/puzzle/CustomSkinOwnerBehaviour.h"
#include "game/puzzle/Level.h"
#include "platform/base/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace tessary::core {

using platform::GameObject;
using platform::Vector3;

namespace {

std::shared_ptr<platform::Material> MakeMaterial(const char* name, platform::Color color) {
    auto material = std::make_shared<platform::Material>(name);
    material->SetColor(color);
    return material;
}

// A null material leaves the renderer as it was created. The material is shared, so recolouring it
// changes each cube that wears it.
void AddCube(GameObject& go, const std::shared_ptr<platform::Material>& material) {
    go.AddComponent<platform::MeshFilter>()->SetSharedMesh(platform::Mesh::Cube());
    auto* renderer = go.AddComponent<platform::MeshRenderer>();
    if (material) renderer->SetSharedMaterial(material);
}

}  // namespace

GameObject* LevelBuilder::Build(const tools::LevelGrid& grid, const LevelBuildOptions& options,
                                platform::Transform* parent) {
    GameObject* root = GameObject::Create(grid.name.empty() ? std::string("Level") : grid.name, parent);
    Level* level = root->AddComponent<Level>();
    level->configLink = options.configLink;
    level->fitCameraHorizontally = grid.fitCameraHorizontally;
    level->generateRandomItems = grid.generateRandomItems;
    level->minPos = grid.MinPos();
    level->maxPos = grid.MaxPos();
    level->xBlocks = grid.columns;
    level->yBlocks = grid.rows;
    // The chosen materials are kept on the level so that GetMaterial returns what the tiles wear.
    // A fallback is made anew for each build.
    level->touchableMaterial =
        options.touchableMaterial ? options.touchableMaterial : MakeMaterial("Tile", platform::Color(0.92f, 0.92f, 0.92f, 1));
    level->untouchableMaterial = options.untouchableMaterial ? options.untouchableMaterial
                                                             : MakeMaterial("RaisedTile", platform::Color(0.35f, 0.38f, 0.45f, 1));
    auto markerMaterial = MakeMaterial("Gift", platform::Color(1, 0.8f, 0.2f, 1));

    // Creation order becomes hierarchy order, which is the order the level lists its tiles in, so
    // a reordered loop would change the indices of Blocks() and Tiles().
    for (const tools::GridTile& tile : grid.tiles) {
        GameObject* go = GameObject::Create(platform::Format("Tile {0},{1}", tile.column, tile.row), &root->transform());
        go->transform().SetLocalPosition(tile.position);
        go->transform().SetLocalScale(Vector3(grid.spacing, options.tileHeight, grid.spacing));
        AddCube(*go, tile.isUntouchable ? level->untouchableMaterial : level->touchableMaterial);
        Block* block = go->AddComponent<Block>();
        block->isUntouchable = tile.isUntouchable;
        block->isEdgeBlock = tile.isEdgeBlock;
        // Gifts are drawn from flat tiles only, so a raised tile gets no marker and its content
        // stays unset.
        if (!tile.isUntouchable) {
            GameObject* marker = GameObject::Create("Content", &go->transform());
            // Offset and scale are multiplied by the tile's own scale: with tileHeight 0.2 and
            // spacing 1 the marker is centred 0.2 above the tile's centre, 0.2 high and 0.3 wide.
            marker->transform().SetLocalPosition(Vector3(0, 1, 0));
            marker->transform().SetLocalScale(Vector3(0.3f, 1, 0.3f));
            AddCube(*marker, markerMaterial);
            marker->SetActive(false);
            block->content = marker;
        }
    }

    GameObject* start = GameObject::Create("Start", &root->transform());
    start->transform().SetLocalPosition(grid.start);
    auto* owner = start->AddComponent<CustomSkinOwnerBehaviour>();
    owner->skinOwner = options.skinOwner;
    level->skinOwnerBehaviour = owner;

    GameObject* confetti = GameObject::Create("Confetti", &root->transform());
    // The x and z are the midpoint of the two corners while the height is fixed at 1: corners (0,
    // 0, 0) and (4, 0, 6) give (2, 1, 3).
    const Vector3 centre = (grid.MinPos() + grid.MaxPos()) * 0.5f;
    confetti->transform().SetLocalPosition(Vector3(centre.x, 1, centre.z));
    auto* particles = confetti->AddComponent<platform::ParticleSystem>();
    particles->playOnAwake = false;
    particles->loop = false;
    particles->duration = 1.5f;
    level->confetti.emplace_back(particles);
    return root;
}

}  // namespace tessary::core
