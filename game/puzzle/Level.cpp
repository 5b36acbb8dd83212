#include "game/puzzle/Level.h"

#include "game/puzzle/Block.h"
#include "game/puzzle/Player.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace tessary::core {

void Level::CollectBlocks() {
    blocks.clear();
    tiles.clear();
    rewardCoinsAmount = 0;
    for (Block* b : GetComponentsInChildren<Block>(false)) {
        b->Init(untouchableMaterial);
        blocks.push_back(b);
        tools::GridTile tile;
        tile.position = b->transform().position();
        tile.isUntouchable = b->IsUntouchable();
        tile.isEdgeBlock = b->IsEdgeBlock();
        tiles.push_back(tile);
        if (!b->IsUntouchable()) ++rewardCoinsAmount;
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
