/*
 * Plays puzzle levels through a scripted pointer and checks where the piece stops, which tiles
 * take its colour, and how many swipes and sounds result. PuzzleTest builds a level from drawn
 * rows or a loaded grid and feeds drags to the shared InputSystem; a frame callback steps the
 * piece, and the tests read the state it leaves behind. Time advances in fixed steps of a sixtieth
 * of a second, so frame counts convert straight into slide lengths. Build has to run before a test
 * touches level or player, since both are null until then.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/puzzle/Block.h"
#include "game/puzzle/CustomSkinOwnerBehaviour.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/Player.h"
#include "game/puzzle/SkinView.h"
#include "game/puzzle/SwipeInput.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"
#include "tools/levels/LevelFile.h"
#include "tools/levels/LevelSolver.h"
#include "tests/game/puzzle/SwipeDrags.h"

using namespace tessary::core;
using platform::Color;
using platform::GameObject;
using platform::Vector2;
using platform::Vector3;
using tessary::tools::LevelFile;
using tessary::tools::LevelGrid;
using tessary::tools::SwipeDirection;
using leveltest::DragEnd;

namespace {

const Color kRed(1, 0, 0, 1);
constexpr float kDt = 1.0f / 60;

// A level built from drawn rows, with its piece spawned and wearing a red skin; the piece is stepped
// every frame as the view factory does.
class PuzzleTest : public ::testing::Test {
protected:
    // The input system is reached through a static call and outlives a fixture, so a UI query left
    // by another test is cleared first. The callback reads player anew on each frame and skips a
    // null one, which covers the gap between two levels.
    void SetUp() override {
        input().SetPointerOverUiQuery(nullptr);
        input().EnsureAttached();
        runtime.AddFrameCallback([this] {
            if (player) player->Process(platform::Time::deltaTime());
        });
    }
    static platform::InputSystem& input() { return platform::InputSystem::Main(); }

    // Tiles are made before CollectBlocks, which has to find them, and the piece is attached once
    // the level has its config and blocks. A second call replaces level and player but does not
    // remove the earlier level's objects, so the caller destroys the old root itself.
    void Build(const LevelGrid& grid, bool withSkin = true) {
        GameObject* root = GameObject::Create("level");
        level = root->AddComponent<Level>();
        level->untouchableMaterial = std::make_shared<platform::Material>("raised");
        for (const auto& tile : grid.tiles) {
            GameObject* go = GameObject::Create("tile", &root->transform());
            go->transform().SetPosition(tile.position);
            // Half-size cubes at a spacing of 0.5 touch without gaps, so three tiles in a row span
            // 1.5 units.
            go->transform().SetLocalScale(Vector3(0.5f, 0.5f, 0.5f));
            go->AddComponent<platform::MeshFilter>()->SetSharedMesh(platform::Mesh::Cube());
            go->AddComponent<platform::MeshRenderer>();
            Block* b = go->AddComponent<Block>();
            b->isUntouchable = tile.isUntouchable;
            b->isEdgeBlock = tile.isEdgeBlock;
        }
        GameObject* start = GameObject::Create("start", &root->transform());
        start->transform().SetPosition(grid.start);
        level->skinOwnerBehaviour = start->AddComponent<CustomSkinOwnerBehaviour>();
        auto config = std::make_shared<tessary::configs::LevelConfig>();
        config->swipeSfx = vantor::core::Link::Create<vantor::core::AudioClipLink>("Sounds/Swipe");
        level->UseConfig(config);
        level->CollectBlocks();

        GameObject* piece = GameObject::Create("piece", &root->transform());
        piece->AddComponent<SwipeInput>();
        player = piece->AddComponent<Player>();
        player->speed = 10;
        // Linear progress at 10 units per second keeps slide times easy to work out: one tile step
        // of 0.5 takes 0.05 s, or three frames.
        player->moveCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
        player->scaleCurve = platform::AnimationCurve::Linear(0, 0.8f, 1, 1);
        player->OnPlayerSwiped.Subscribe([this] { ++swiped; });
        level->AttachPlayer(*player);
        if (withSkin) WearSkin(kRed);
    }
    // The skin has to hang under the piece before SetUpSkin runs.
    void WearSkin(Color color) {
        GameObject* skin = GameObject::Create("skin", &player->transform());
        skin->AddComponent<SkinView>()->tessary = color;
        player->SetUpSkin();
    }
    void Build(const std::vector<std::string>& rows) { Build(LevelFile::FromRows(rows)); }

    // Compares floats exactly, which works because the drawn tiles lie at multiples of 0.5, free
    // of rounding in binary. The result is null where no tile lies, and the tests dereference it
    // directly, so they must ask for drawn positions.
    Block* At(float x, float z) const {
        for (Block* b : level->Blocks())
            if (b->transform().position().x == x && b->transform().position().z == z) return b;
        return nullptr;
    }
    // Keeps the order of level->Blocks(), so comparing the whole list checks that order as well as
    // the tiles.
    std::vector<Vector2> Coloured() const {
        std::vector<Vector2> out;
        for (Block* b : level->Blocks())
            if (b->IsProcessed()) out.emplace_back(b->transform().position().x, b->transform().position().z);
        return out;
    }
    // One drag per swipe, each over two frames, the next one once the piece has long stopped.
    void PlaySwipes(const std::vector<SwipeDirection>& swipes, int gap = 60) {
        // Swipe i starts at frame i * gap. With the default gap, four swipes start at frames 0,
        // 60, 120 and 180 and 270 frames run in all, leaving the last one 90 frames to finish. At
        // 10 units per second, 60 frames cover 10 units; a longer slide needs a wider gap.
        platform::InputScript script;
        for (size_t i = 0; i < swipes.size(); ++i)
            script.Drag(static_cast<int>(i) * gap, {100, 100}, DragEnd(swipes[i]));
        input().Play(script);
        runtime.StepFrames(static_cast<int>(swipes.size()) * gap + 30, kDt);
    }

    // Counts the swipe sounds the level plays.
    struct Sounds : vantor::core::IClipPlayer {
        int* count;
        explicit Sounds(int* c) : count(c) {}
        void PlayOnce(vantor::core::AudioClipLink& clip, vantor::sound::SoundType, float) override {
            if (clip.GetPath() == "Sounds/Swipe") ++*count;
        }
        void PlayLoop(vantor::core::AudioClipLink&, vantor::sound::SoundType, float) override {}
    };
    // The lookup is static and its lambda holds this fixture's address, so it must be cleared
    // before the fixture is gone.
    void TearDown() override { vantor::core::AudioClipLink::SetPlayerLookup(nullptr); }

    platform::Runtime runtime;
    // Only the address of swipeSounds is taken here; the counter is declared further down and gets
    // its zero later in construction.
    std::shared_ptr<Sounds> sounds = std::make_shared<Sounds>(&swipeSounds);
    // The initializer runs for its side effect, which puts the lookup in place before SetUp. The
    // lambda reads sounds when it is called, not now.
    bool lookupSet = [this] {
        vantor::core::AudioClipLink::SetPlayerLookup([this] { return std::static_pointer_cast<vantor::core::IClipPlayer>(sounds); });
        return true;
    }();
    Level* level = nullptr;
    Player* player = nullptr;
    int swipeSounds = 0;
    int swiped = 0;
};

const std::vector<std::string> kRing = {"...", ".#.", "S.."};

TEST_F(PuzzleTest, RingIsPaintedByFourSwipesAndCompletesOnce) {
    Build(kRing);
    // The reward equals the number of flat tiles in the ring, the start tile included.
    EXPECT_EQ(level->RewardCoinsAmount(), vantor::core::BigNumber(8));
    ASSERT_EQ(Coloured().size(), 1u);  // the start tile, as soon as the skin is worn
    EXPECT_EQ(Coloured()[0], Vector2(0, 0));
    EXPECT_EQ(At(0, 0)->meshRenderer()->material().GetColor("_BaseColor"), kRed);

    PlaySwipes({SwipeDirection::Right});
    EXPECT_EQ(player->transform().position(), Vector3(1, 0, 0));
    EXPECT_TRUE(At(0.5f, 0)->IsProcessed());
    EXPECT_TRUE(At(1, 0)->IsProcessed());

    // From (1, 0) the piece goes to (1, 1), then (0, 1), then back to (0, 0). The start tile is
    // already coloured, so the count ends at 8, not 9.
    PlaySwipes({SwipeDirection::Forward, SwipeDirection::Left, SwipeDirection::Back});
    EXPECT_EQ(player->transform().position(), Vector3(0, 0, 0));
    EXPECT_EQ(Coloured().size(), 8u);
    EXPECT_FALSE(At(0.5f, 0.5f)->IsProcessed());
    EXPECT_EQ(At(0.5f, 0.5f)->meshRenderer()->sharedMaterial(), level->untouchableMaterial);
    EXPECT_TRUE(level->LevelCompleted());
    EXPECT_EQ(swiped, 4);
    EXPECT_EQ(swipeSounds, 4);
}

TEST_F(PuzzleTest, SlideStopsAndBounces) {
    // Right in front of the raised centre: a zero-length slide that still counts as a swipe.
    Build(std::vector<std::string>{"...", "S#.", "..."});
    PlaySwipes({SwipeDirection::Right});
    EXPECT_EQ(player->transform().position(), Vector3(0, 0, 0.5f));
    EXPECT_EQ(swiped, 1);
    EXPECT_EQ(swipeSounds, 1);
    // CanMove tells that a slide is under way, not that the piece is ready for input, so it is
    // false at rest.
    EXPECT_FALSE(player->CanMove());

    // No candidate: bounce only, no sound, no event.
    PlaySwipes({SwipeDirection::Left});
    EXPECT_EQ(swiped, 1);
    EXPECT_EQ(swipeSounds, 1);
}

TEST_F(PuzzleTest, RowOfFiveWithAndWithoutARaisedTile) {
    Build(std::vector<std::string>{"S..#."});
    // The tiles lie at x = 0, 0.5, 1, 1.5 and 2 with the raised one at 1.5, so the slide ends at 1
    // and the tile at 2 stays uncoloured.
    PlaySwipes({SwipeDirection::Right});
    EXPECT_EQ(player->transform().position(), Vector3(1, 0, 0));
    EXPECT_EQ(Coloured(), (std::vector<Vector2>{{0, 0}, {0.5f, 0}, {1, 0}}));
}

TEST_F(PuzzleTest, RowOfFiveSlidesToTheFarEndInAboutAThirdOfASecond) {
    Build(std::vector<std::string>{"S...."});
    platform::InputScript script;
    script.Drag(0, {100, 100}, {130, 100});
    input().Play(script);
    int frames = 0;
    runtime.StepFrames(2, kDt);  // the press, then the drag that swipes
    // The cap of 120 ends the loop if the slide never does, and the upper bound below then fails.
    while (player->CanMove() && frames < 120) {
        runtime.StepFrames(1, kDt);
        ++frames;
    }
    EXPECT_EQ(player->transform().position(), Vector3(2, 0, 0));
    EXPECT_EQ(Coloured().size(), 5u);
    // 2 units at 10 per second: 0.2 s of slide and a frame to see the arrival.
    EXPECT_GE(frames, 11);
    // A slide of 0.2 s is 12 frames, so the range allows one fewer and two more.
    EXPECT_LE(frames, 14);
    EXPECT_TRUE(level->LevelCompleted());
}

TEST_F(PuzzleTest, SwipesWaitingDuringASlideRunMostRecentFirst) {
    Build(std::vector<std::string>{".....", ".....", "S...."});
    platform::InputScript script;
    // This slide lasts about 12 frames, so the drags that start at frames 4, 7 and 10 find the
    // piece still moving.
    script.Drag(0, {100, 100}, {130, 100});   // right: a slide of 2 units
    script.Drag(4, {100, 100}, {100, 130});   // up, during the slide
    script.Drag(7, {100, 100}, {70, 100});    // left, during the slide
    script.Drag(10, {100, 100}, {100, 70});   // a third one: dropped
    input().Play(script);
    std::vector<Vector3> taken;
    // The end position cannot tell the order: from (2, 0), left then up and up then left both
    // finish at (0, 1). The direction recorded at each swipe event can.
    player->OnPlayerSwiped.Subscribe([&] { taken.push_back(player->Direction()); });
    runtime.StepFrames(120, kDt);
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0], Vector3(1, 0, 0));
    EXPECT_EQ(taken[1], Vector3(-1, 0, 0));  // the most recent waiting swipe first
    EXPECT_EQ(taken[2], Vector3(0, 0, 1));
    EXPECT_EQ(player->transform().position(), Vector3(0, 0, 1));
}

TEST_F(PuzzleTest, NoInputBeforeTheSkinArrives) {
    Build(LevelFile::FromRows({"S...."}), /*withSkin=*/false);
    PlaySwipes({SwipeDirection::Right});
    EXPECT_EQ(player->transform().position(), Vector3(0, 0, 0));
    EXPECT_TRUE(Coloured().empty());
}

TEST_F(PuzzleTest, APieceTakenAgainStartsClean) {
    Build(std::vector<std::string>{"S...."});
    // Leave the level in the middle of a slide, with a swipe waiting.
    platform::InputScript script;
    script.Drag(0, {100, 100}, {130, 100}).Drag(3, {100, 100}, {70, 100});
    input().Play(script);
    // Six frames are about half of the 12-frame slide, and the drag begun at frame 3 has been read
    // by then, so both leftovers exist.
    runtime.StepFrames(6, kDt);
    ASSERT_TRUE(player->CanMove());
    ASSERT_FALSE(player->swipeInput()->InputCache().empty());
    SkinView* oldSkin = player->skinView();
    // Set by hand so that the reset to full scale shows, wherever the scale animation happens to
    // be.
    oldSkin->transform().SetLocalScale(Vector3(0.8f, 1, 1));

    // The same piece in the next level, placed at its start.
    player->TakeFromPool();
    // The new position goes in before Init, and afterwards the destination must equal it; a
    // destination kept from the old slide would pull the piece away.
    player->transform().SetPosition(Vector3(0.5f, 0, 0));
    player->Init(level);
    EXPECT_FALSE(player->CanMove());
    EXPECT_EQ(player->Destination(), Vector3(0.5f, 0, 0));
    EXPECT_TRUE(player->swipeInput()->InputCache().empty());
    EXPECT_EQ(player->skinView(), nullptr);
    EXPECT_EQ(oldSkin->transform().localScale(), Vector3::one());
    runtime.StepFrames(30, kDt);
    EXPECT_EQ(player->transform().position(), Vector3(0.5f, 0, 0));  // no stale slide, no input
}

TEST_F(PuzzleTest, RecolouringUsesTheCurrentSkin) {
    Build(std::vector<std::string>{"S.."});
    const Color blue(0, 0, 1, 1);
    PlaySwipes({SwipeDirection::Right});
    // The red skin is switched off and detached first, so the blue one is the only skin under the
    // piece when SetUpSkin runs.
    player->skinView()->gameObject()->SetActive(false);
    player->skinView()->transform().SetParent(nullptr);
    WearSkin(blue);
    // The way back from x = 1 crosses tiles that are already red, so blue there proves that
    // coloured tiles are painted again.
    PlaySwipes({SwipeDirection::Left});
    EXPECT_EQ(At(0.5f, 0)->meshRenderer()->material().GetColor("_BaseColor"), blue);
    EXPECT_EQ(At(0, 0)->meshRenderer()->material().GetColor("_BaseColor"), blue);
}

TEST_F(PuzzleTest, CameraFramesTheRing) {
    Build(kRing);
    GameObject* camObject = GameObject::Create("camera");
    auto* cam = camObject->AddComponent<platform::Camera>();
    cam->SetAspect(0.5625f);
    camObject->transform().SetEulerAngles(Vector3(90, 0, 0));  // looking straight down
    const platform::Bounds box = Level::GetChildRendererBounds(*level->gameObject());
    EXPECT_FLOAT_EQ(box.size().x, 1.5f);
    // The expected values can be checked by hand: 1.5 divided by 60 degrees in radians (1.047198)
    // is 1.432394. Dividing that by the aspect 0.5625 gives 2.546479, and doubling it gives
    // 2.864789.
    EXPECT_FLOAT_EQ(Level::CameraDistance(1.5f, 60, 0.5625f, true, 0), 2.546479f);
    EXPECT_FLOAT_EQ(Level::CameraDistance(1.5f, 60, 0.5625f, false, 0), 2.864789f);
    level->CenterCamera(*cam);
    const Vector3 expected = box.center - camObject->transform().forward() * 2.546479f;
    EXPECT_NEAR(camObject->transform().position().y, expected.y, 1e-5f);
    EXPECT_NEAR(camObject->transform().position().x, 0.5f, 1e-5f);
}

// Every shipped level, played through the pointer with its solver's swipe list, ends with every flat
// tile coloured and one completion.
TEST_F(PuzzleTest, ShippedLevelsCompleteWithTheSolversSwipes) {
    const auto folder = std::filesystem::path(TESSARY_SOURCE_DIR) / "content" / "levels";
    const auto files = LevelFile::ListFolder(folder);
    // The lower limit keeps an empty or wrong folder from passing with no level played.
    ASSERT_GE(files.size(), 40u);
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const LevelGrid grid = LevelFile::Load(file);
        const auto solved = tessary::tools::LevelSolver::Solve(grid);
        ASSERT_TRUE(solved.Solved()) << solved.message;
        // The piece is a child of the level's root and goes with it, so player is cleared before
        // the next frame, whose callback would otherwise step a destroyed piece.
        if (level) GameObject::Destroy(level->gameObject());
        player = nullptr;
        runtime.StepFrames(1, kDt);
        Build(grid);
        // A gap of 90 frames gives each slide 1.5 s, enough for 15 units or 30 tile steps.
        PlaySwipes(solved.swipes, 90);
        EXPECT_EQ(static_cast<int>(Coloured().size()), grid.TouchableCount());
        EXPECT_TRUE(level->LevelCompleted());
    }
}

}  // namespace
