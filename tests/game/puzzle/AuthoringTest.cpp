// The authoring tools with which level templates are built: grid and fence generation, tile flags,
// and the level tree built from a level file.
#include <gtest/gtest.h>

#include <cmath>

#include "game/puzzle/Block.h"
#include "game/puzzle/CustomSkinOwnerBehaviour.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/LevelBuilder.h"
#include "game/puzzle/PuzzleTypes.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Runtime.h"
#include "tools/levels/LevelFile.h"
#include "tests/game/GameLayers.h"

using namespace tessary::core;
using platform::GameObject;
using platform::Vector3;

namespace {

// Gives each test a level with two distinguishable materials and one template tile that has a
// renderer and a marker. Tests either generate from the template or change it directly.
class Authoring : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::RegisterEveryLayer();
        root = GameObject::Create("level");
        level = root->AddComponent<Level>();
        level->touchableMaterial = std::make_shared<platform::Material>("flat");
        level->untouchableMaterial = std::make_shared<platform::Material>("raised");
        GameObject* tile = GameObject::Create("tile", &root->transform());
        tile->AddComponent<platform::MeshRenderer>();
        Block* b = tile->AddComponent<Block>();
        b->content = GameObject::Create("marker", &tile->transform());
        level->blockElement = b;
    }
    // Inactive objects are left out, which is what separates generated tiles from the template.
    // Before GenerateLevelGrid the template is still active and would be counted too.
    std::vector<Block*> Generated() const {
        std::vector<Block*> out;
        for (Block* b : root->GetComponentsInChildren<Block>(false)) out.push_back(b);
        return out;
    }
    platform::Runtime runtime;
    GameObject* root = nullptr;
    Level* level = nullptr;
};

TEST_F(Authoring, AFourByThreeGridWithSpacingOne) {
    level->xBlocks = 4;
    level->yBlocks = 3;
    level->GenerateLevelGrid();
    const auto tiles = Generated();  // the template is deactivated
    ASSERT_EQ(tiles.size(), 12u);
    int border = 0;
    for (Block* b : tiles) border += b->IsEdgeBlock();
    // Of the 4 x 3 tiles only the inner 2 x 1 don't touch a side: 12 - 2 = 10.
    EXPECT_EQ(border, 10);
    // The bounds run between tile positions, not outer edges: four tiles at spacing 1 span 0 to 3,
    // three rows 0 to 2.
    EXPECT_EQ(level->GetBounds().min, Vector3(0, 0, 0));
    EXPECT_EQ(level->GetBounds().max, Vector3(3, 0, 2));
    EXPECT_EQ(tiles.back()->transform().position(), Vector3(3, 0, 2));
    EXPECT_FALSE(level->blockElement->gameObject()->activeSelf());
}

TEST_F(Authoring, TheFenceFollowsTheGridsShape) {
    GameObject* fence = GameObject::Create("fence", &root->transform());
    fence->transform().SetPosition(Vector3(-0.25f, 0, -0.25f));
    level->fence = fence;
    level->generateFence = true;
    level->xBlocks = 4;
    level->yBlocks = 3;
    // Half-size tiles make the grid 4 x 0.5 = 2 long in x and 3 x 0.5 = 1.5 in z. From the fence's
    // corner at -0.25 it reaches 1.75 and 1.25.
    level->blockElement->transform().SetLocalScale(Vector3(0.5f, 1, 0.5f));
    level->GenerateLevelGrid();
    std::vector<GameObject*> pieces;
    for (int i = 0; i < root->transform().childCount(); ++i) {
        GameObject* go = root->transform().GetChild(i)->gameObject();
        // Picks the copies by name prefix and leaves out the fence template, which is a child of
        // the same root.
        if (go != fence && go->name().rfind("fence", 0) == 0) pieces.push_back(go);
    }
    // x sides 5 pieces each, z sides 4 each.
    ASSERT_EQ(pieces.size(), 18u);
    // Pieces 0 to 4 are the first x side, from -0.25 to 1.75 in steps of 0.5. Both ends get a
    // piece, hence one more than the tiles along that side.
    EXPECT_EQ(pieces[0]->transform().localPosition(), Vector3(-0.25f, 0, -0.25f));
    EXPECT_EQ(pieces[4]->transform().localPosition(), Vector3(1.75f, 0, -0.25f));
    EXPECT_EQ(pieces[5]->transform().localPosition(), Vector3(2.0f, 0, 0.0f));  // side 1 shifted (+0.25, +0.25)
    // Adding 360 before fmod lets -90 and 270 degrees count as the same turn.
    EXPECT_NEAR(std::fmod(pieces[5]->transform().localEulerAngles().y + 360.0f, 360.0f), 270.0f, 1e-3f);
    EXPECT_FALSE(fence->activeSelf());
}

TEST_F(Authoring, RaisingATileMovesItAndHidesItsMarker) {
    Block* b = level->blockElement.Get();
    b->transform().SetPosition(Vector3(1, 0, 2));
    // The two flags are opposites: SetUntouchable takes true for raised, GetMaterial takes true
    // for touchable. The caller must pass the matching material, as the tile is given it rather
    // than choosing it.
    b->SetUntouchable(true, level->GetMaterial(false));
    EXPECT_EQ(b->transform().position(), Vector3(1, 0.4f, 2));
    EXPECT_FALSE(b->Content()->activeSelf());
    EXPECT_EQ(b->GetComponent<platform::MeshRenderer>()->sharedMaterial(), level->untouchableMaterial);
    b->SetUntouchable(false, level->GetMaterial(true));
    // Lowering takes off exactly the 0.4 that raising added, so the tile is back at its old
    // height.
    EXPECT_EQ(b->transform().position(), Vector3(1, 0, 2));
    EXPECT_TRUE(b->Content()->activeSelf());
    EXPECT_EQ(b->GetComponent<platform::MeshRenderer>()->sharedMaterial(), level->touchableMaterial);
    b->SetEdgeBlock(true);
    EXPECT_TRUE(b->IsEdgeBlock());
}

// A level built from a level file survives a copy: flags, positions and the references into it.
TEST_F(Authoring, ABuiltLevelIsCopiedWithItsReferences) {
    // The only '#' is the centre tile, which gives one raised tile and eight on the border. Tiles
    // are 0.5 apart, so three per side reach a maximum of (1, 0, 1).
    const auto grid = tessary::tools::LevelFile::FromRows({"...", ".#.", "S.."});
    GameObject* built = LevelBuilder::Build(grid);
    GameObject* copy = platform::Instantiate(built);
    Level* copied = copy->GetComponent<Level>();
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied->skinOwnerBehaviour.Get(), nullptr);
    // The parent must be the copy. A reference still pointing into the original level would have
    // the same position and be noticed only here.
    EXPECT_EQ(copied->skinOwnerBehaviour->gameObject()->transform().parent(), &copy->transform());
    EXPECT_EQ(copied->skinOwnerBehaviour->transform().position(), Vector3(0, 0, 0));
    EXPECT_EQ(copied->maxPos, Vector3(1, 0, 1));
    ASSERT_EQ(copied->confetti.size(), 1u);
    EXPECT_EQ(copied->confetti[0]->gameObject()->transform().parent(), &copy->transform());
    const auto blocks = copy->GetComponentsInChildren<Block>(false);
    ASSERT_EQ(blocks.size(), 9u);
    int raised = 0, border = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        // Compares by index, so the copy must keep its blocks in the order of the grid's tiles.
        EXPECT_EQ(blocks[i]->transform().position(), grid.tiles[i].position);
        raised += blocks[i]->IsUntouchable();
        border += blocks[i]->IsEdgeBlock();
        // Only flat tiles must carry a marker. It has to belong to the copied block and start
        // hidden, because placing gifts is what shows it.
        if (!blocks[i]->IsUntouchable()) {
            ASSERT_NE(blocks[i]->Content(), nullptr);
            EXPECT_EQ(blocks[i]->Content()->transform().parent(), &blocks[i]->transform());
            EXPECT_FALSE(blocks[i]->Content()->activeSelf());
        }
    }
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(border, 8);
    ASSERT_NE(copied->untouchableMaterial, nullptr);
    EXPECT_EQ(copied->untouchableMaterial->name(), "RaisedTile");
}

}  // namespace
