#include "game/puzzle/Level.h"

#include "game/puzzle/Block.h"
#include "game/puzzle/Player.h"
#include "assets/helpers/ExtensionMethods.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer.h"

namespace tessary::core {

void Level::CollectBlocks() {
    blocks.clear();
    tiles.clear();
    touchable.clear();
    rewardCoinsAmount = 0;
    for (Block* b : GetComponentsInChildren<Block>(false)) {
        b->Init(untouchableMaterial);
        blocks.push_back(b);
        tools::GridTile tile;
        tile.position = b->transform().position();
        tile.isUntouchable = b->IsUntouchable();
        tile.isEdgeBlock = b->IsEdgeBlock();
        tiles.push_back(tile);
        if (!b->IsUntouchable()) {
            ++rewardCoinsAmount;
            touchable.push_back(b);
        }
    }
}

void Level::AttachPlayer(Player& piece) {
    DetachPlayer();
    player_.Reset(&piece);
    blockProcessedToken =
        piece.OnBlockProcessed.Subscribe([this](Block& tile, bool newly) { HandleBlockProcessed(tile, newly); });
    listening = true;
    if (startPoint) piece.transform().SetPosition(startPoint->position());
    piece.Init(this);
}

void Level::DetachPlayer() {
    if (listening)
        if (Player* p = player_.Get()) p->OnBlockProcessed.Unsubscribe(blockProcessedToken);
    listening = false;
}

void Level::HandleBlockProcessed(Block& /*tile*/, bool /*newlyProcessed*/) {
    if (levelCompleted) return;
    for (Block* b : blocks)
        if (!b->IsProcessed() && !b->IsUntouchable()) return;
    levelCompleted = true;
    OnCompletionDetected.Raise(rewardCoinsAmount);
}

bool Level::IsGiftLevel(int levelNumber, int every) {
    if (every == 0) return false;
    if (every == 1 || every == -1) return true;  // also keeps INT_MIN % -1 out
    return levelNumber % every == 0;
}

void Level::ResetGiftDisplay() {
    platform::prefs::Prefs::SetInt(std::string(ITEM_DISPLAY_SAVE), 0);
    platform::prefs::Prefs::Save();
}

std::vector<Block*> Level::PlaceGifts(int currentLevelNumber, int giftItemEveryLevel,
                                      const std::vector<ChancePair>& itemsAmountChance) {
    std::vector<Block*> gifted;
    if (!generateRandomItems) return gifted;
    const std::string key(ITEM_DISPLAY_SAVE);
    if (platform::prefs::Prefs::GetInt(key, 0) != 0) return gifted;
    if (IsGiftLevel(currentLevelNumber, giftItemEveryLevel)) {
        std::vector<int> weighted;
        for (const ChancePair& pair : itemsAmountChance)
            for (int i = 0; i < pair.chance; ++i) weighted.push_back(pair.amount);
        const int amount = vantor::core::ExtensionMethods::Random(weighted);
        vantor::core::ExtensionMethods::Shuffle(touchable);
        const size_t count = amount > 0 ? std::min(static_cast<size_t>(amount), touchable.size()) : 0;
        for (size_t i = 0; i < count; ++i) {
            touchable[i]->SetItemWithContent(true);
            gifted.push_back(touchable[i]);
        }
    }
    platform::prefs::Prefs::SetInt(key, 1);
    platform::prefs::Prefs::Save();
    return gifted;
}

float Level::CameraDistance(float width, float verticalFov, float aspect, bool fitHorizontally, float offset) {
    const float half = verticalFov * platform::Mathf::PI / 180.0f * 0.5f;
    const float k = fitHorizontally ? aspect : 0.5f;
    return width / (2.0f * half * k) + offset;
}

platform::Bounds Level::GetChildRendererBounds(platform::GameObject& root) {
    std::vector<platform::Renderer*> renderers = root.GetComponentsInChildren<platform::Renderer>(false);
    if (renderers.empty()) return platform::Bounds(platform::Vector3(), platform::Vector3());
    platform::Bounds box = renderers.front()->bounds();
    for (size_t i = 1; i < renderers.size(); ++i) box.Encapsulate(renderers[i]->bounds());
    return box;
}

void Level::CenterCamera(platform::Camera& camera) const {
    const platform::Bounds box = GetChildRendererBounds(*gameObject());
    const float distance =
        CameraDistance(box.size().x, camera.fieldOfView(), camera.aspect(), fitCameraHorizontally, cameraOffset);
    camera.transform().SetPosition(box.center - camera.transform().forward() * distance);
}

}  // namespace tessary::core
