#pragma once
// The puzzle level on a level template's root: a level context whose config is a LevelConfig.
//
// Begin collects the tiles, takes the funds collector, places the gifts, sets the reward (one unit
// per flat tile), credits what the previous level collected and restarts the collector, and only
// then spawns the piece (so a start tile that completes the level, or carries a gift, is handled
// like any other tile). The piece wears the equipped skin through the skin owner component, which
// colours the start tile; the camera then frames the level.
//
// Every tile the piece processes comes through HandleBlockProcessed: a newly coloured gift tile
// drops a pickup; once every flat tile is coloured the completion runs once. A completion detected
// before the game-shell has reached IsPlaying (the begin chain still running) waits until it
// does. Completion takes every pickup, collects the reward, asks the shell to complete the level
// and, when that resolves, plays the confetti and its sound and lets gifts be drawn again.
//
// Each frame while the pointer is held the pickups under it are found (RaycastPin) and taken.
#include <memory>
#include <string_view>
#include <vector>

#include "assets/values/BigNumber.h"
#include "game/puzzle/LevelConfig.h"
#include "game/shell/LevelContext.h"
#include "platform/base/Event.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "tools/levels/GridTile.h"

namespace platform {
class Camera;
class GameObject;
class Material;
class ParticleSystem;
}  // namespace platform

namespace qorvane::core {
class IFundsCollector;
}

namespace tessary::core {

using configs::ChancePair;

class Block;
class CustomSkinOwnerBehaviour;
class LevelItem;
class Player;

struct GridBounds {
    platform::Vector3 min;
    platform::Vector3 max;
};

class Level : public qorvane::hypercasual::views::LevelContext<configs::LevelConfig> {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::Update; }
    static constexpr std::string_view kTypeName = "Tessary.Core.Level";
    static constexpr std::string_view kModuleName = "Tessary";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<Level>& record);
    static constexpr std::string_view ITEM_DISPLAY_SAVE = "Displayed";
    // Most pickups the tap test finds in one frame.
    static constexpr size_t RAYCAST_BUFFER = 8;

    bool fitCameraHorizontally = true;
    // Puts the equipped skin on the piece; its position is the piece's start point.
    platform::Ref<CustomSkinOwnerBehaviour> skinOwnerBehaviour;
    platform::Vector3 minPos, maxPos;
    bool generateRandomItems = false;
    std::vector<platform::Ref<platform::ParticleSystem>> confetti;
    platform::Ref<Block> blockElement;
    bool generateFence = false;
    platform::Ref<platform::GameObject> fence;
    int xBlocks = 0, yBlocks = 0;
    std::shared_ptr<platform::Material> untouchableMaterial, touchableMaterial;

    // The piece has been spawned and placed on its start point (its skin may still be coming).
    platform::Event<> OnPlayerSpawned;

    Level();
    ~Level() override;

    // A config given in code (builders, tools, tests); it stands when the level has no config link.
    void UseConfig(std::shared_ptr<configs::LevelConfig> value) { config = std::move(value); }

    const std::vector<Block*>& Blocks() const { return blocks; }
    // The tiles as the slide rules see them, index for index with Blocks().
    const std::vector<tools::GridTile>& Tiles() const { return tiles; }
    tessary::core::Player* Player() const;
    bool LevelCompleted() const { return levelCompleted; }
    // A completion was detected and waits for the shell to reach IsPlaying.
    bool CompletionPending() const { return completionPending; }
    const vantor::core::BigNumber& RewardCoinsAmount() const { return rewardCoinsAmount; }
    platform::Camera* Camera() const;
    // The pickups found under the pointer on the last frame it was held.
    std::vector<LevelItem*> LevelItems() const;

    // Every tile under the level (active objects, hierarchy order) is initialised and listed; the
    // reward is one unit per flat tile.
    void CollectBlocks();
    // The spawned piece: listened to, placed at the start point and initialised with this level.
    void AttachPlayer(tessary::core::Player& piece);
    void HandleBlockProcessed(Block& tile, bool newlyProcessed);
    // Plays the config's swipe sound once (the piece's accepted swipes).
    void PlaySwipeSfx() const;

    // Gift placement. Only with generateRandomItems and while the preference "Displayed" reads 0:
    // on a gift level (a multiple of giftItemEveryLevel; 0 places none) a weighted draw picks the
    // count and the first tiles of the shuffled flat tiles get a gift (shared generator). Then
    // "Displayed" is set to 1 and saved. Returns the tiles given a gift.
    std::vector<Block*> PlaceGifts(int currentLevelNumber, int giftItemEveryLevel,
                                   const std::vector<ChancePair>& itemsAmountChance);
    static bool IsGiftLevel(int levelNumber, int giftItemEveryLevel);
    // After a completed level gifts may be drawn again. Not written at once: the next gift placement
    // (or the close) writes it.
    static void ResetGiftDisplay();
    // A gift tile's drop: a key with probability chanceOfKey (engine generator, r in [0, 1]), else a
    // coin, spawned on the tile.
    void DropGift(Block& tile);

    // Frames the level: distance = width / (2 * half vertical fov in radians * k) + cameraOffset,
    // with k the aspect ratio (fitCameraHorizontally) or 0.5; the camera keeps its orientation.
    void CenterCamera();
    void CenterCamera(platform::Camera& camera) const;
    static float CameraDistance(float width, float verticalFov, float aspect, bool fitHorizontally, float offset);
    // The union of the bounds of every active renderer under the object; an empty box at the
    // origin when there is none.
    static platform::Bounds GetChildRendererBounds(platform::GameObject& root);

    // The pickups under the level hit by a ray from the camera through the pointer: at most
    // RAYCAST_BUFFER hits. Only pickups are tested, so other colliders never fill the buffer.
    std::vector<LevelItem*> RaycastPin() const;
    // One frame of the tap test: refresh the list while the pointer is held, take what it holds.
    void TapTest();

    // Authoring. The tile template's x scale is the spacing; xBlocks x yBlocks copies from its
    // position, rows along +z, the outer ring flagged as border tiles; maxPos is the last tile.
    // With generateFence, SpawnFence(xBlocks, yBlocks, spacing). The template is deactivated.
    void GenerateLevelGrid();
    // Four sides of fence pieces around the grid: the x sides get xSize + 1 pieces, the z sides
    // zSize + 1. The fence template is deactivated.
    void SpawnFence(int xSize, int zSize, float spacing);
    void SpawnFence(int size, float spacing) { SpawnFence(size, size, spacing); }
    std::shared_ptr<platform::Material> GetMaterial(bool forTouchable) const {
        return forTouchable ? touchableMaterial : untouchableMaterial;
    }
    GridBounds GetBounds() const { return {minPos, maxPos}; }

    void Update() override { TapTest(); }
    void OnDestroy() override;

protected:
    vantor::core::IPromisePtr<> HandleBegin() override;
    void HandleDisposed() override;
    vantor::core::IPromisePtr<> LoadConfig() override;

private:
    void SpawnPlayer();
    void DetachPlayer();
    void RunCompletion();
    void TakeAllItems();

    std::vector<Block*> blocks;
    std::vector<tools::GridTile> tiles;
    std::vector<Block*> touchable;
    std::vector<platform::Ref<LevelItem>> levelItems;
    bool levelCompleted = false;
    bool completionPending = false;
    vantor::core::BigNumber rewardCoinsAmount;
    platform::Ref<platform::Camera> cam;
    platform::Ref<tessary::core::Player> player_;
    std::shared_ptr<qorvane::core::IFundsCollector> collector;
    platform::SubscriptionToken blockProcessedToken{};
    bool listening = false;
    platform::SubscriptionToken phaseToken{};
    bool waitingForPlaying = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace tessary::core
