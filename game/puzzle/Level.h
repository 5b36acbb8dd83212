#pragma once
// The puzzle level on a level template's root: collects the tiles, takes the spawned piece, reacts
// to every processed tile (gift drops, completion when every flat tile is coloured) and frames the
// grid with the camera.
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Rect.h"
#include "tools/levels/GridTile.h"

namespace platform {
class Camera;
class GameObject;
class Material;
class ParticleSystem;
}  // namespace platform

namespace tessary::core {

class Block;
class Player;

// A candidate number of gift tiles and its integer weight.
struct ChancePair {
    int amount = 0;
    int chance = 0;
};

struct GridBounds {
    platform::Vector3 min;
    platform::Vector3 max;
};

class Level : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "Tessary.Core.Level";
    static constexpr std::string_view kModuleName = "Tessary";
    static constexpr std::string_view ITEM_DISPLAY_SAVE = "Displayed";

    bool fitCameraHorizontally = true;
    platform::Transform* startPoint = nullptr;  // where the piece starts (the skin owner's position)
    platform::Vector3 minPos, maxPos;
    bool generateRandomItems = false;
    std::vector<platform::ParticleSystem*> confetti;
    Block* blockElement = nullptr;
    bool generateFence = false;
    platform::GameObject* fence = nullptr;
    int xBlocks = 0, yBlocks = 0;
    std::shared_ptr<platform::Material> untouchableMaterial, touchableMaterial;
    float cameraOffset = 0;

    // Sound of an accepted swipe (the level's swipe clip); none set: silent.
    std::function<void()> playSwipeSfx;
    // Raised once, when the last flat tile has been coloured, with the level's reward.
    platform::Event<int> OnCompletionDetected;

    const std::vector<Block*>& Blocks() const { return blocks; }
    // The tiles as the slide rules see them, index for index with Blocks().
    const std::vector<tools::GridTile>& Tiles() const { return tiles; }
    Player* player() const { return player_.Get(); }
    bool LevelCompleted() const { return levelCompleted; }
    int RewardCoinsAmount() const { return rewardCoinsAmount; }

    // Every tile under the level (active objects, hierarchy order) is initialised and listed; the
    // reward is one unit per flat tile.
    void CollectBlocks();
    // The spawned piece: listened to and placed at the start point.
    void AttachPlayer(Player& piece);
    // Stops listening to the piece.
    void DetachPlayer();
    void HandleBlockProcessed(Block& tile, bool newlyProcessed);

    // Gift placement at the level's begin. Only with generateRandomItems and while the preference
    // "Displayed" reads 0: on a gift level (a multiple of giftItemEveryLevel; 0 places none) a
    // weighted draw picks the count and the first tiles of the shuffled flat tiles get a gift (shared
    // generator). Then "Displayed" is set to 1 and saved. Returns the tiles given a gift.
    std::vector<Block*> PlaceGifts(int currentLevelNumber, int giftItemEveryLevel,
                                   const std::vector<ChancePair>& itemsAmountChance);
    static bool IsGiftLevel(int levelNumber, int giftItemEveryLevel);
    // After a completed level gifts may be drawn again.
    static void ResetGiftDisplay();

    // Frames the level: distance = width / (2 * half vertical fov in radians * k) + cameraOffset, with
    // k the aspect ratio (fitCameraHorizontally) or 0.5; the camera keeps its orientation.
    void CenterCamera(platform::Camera& camera) const;
    static float CameraDistance(float width, float verticalFov, float aspect, bool fitHorizontally, float offset);
    // The union of the bounds of every active renderer under the object; an empty box at the origin
    // when there is none.
    static platform::Bounds GetChildRendererBounds(platform::GameObject& root);

    GridBounds GetBounds() const { return {minPos, maxPos}; }
    std::shared_ptr<platform::Material> GetMaterial(bool touchable) const {
        return touchable ? touchableMaterial : untouchableMaterial;
    }

    void OnDestroy() override { DetachPlayer(); }
    bool ReceivesFrameCalls() const override { return false; }

private:
    std::vector<Block*> blocks;
    std::vector<tools::GridTile> tiles;
    std::vector<Block*> touchable;
    bool levelCompleted = false;
    int rewardCoinsAmount = 0;
    platform::Ref<Player> player_;
    platform::SubscriptionToken blockProcessedToken{};
    bool listening = false;
};

}  // namespace tessary::core
