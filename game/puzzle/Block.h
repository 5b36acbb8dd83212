#pragma once
// One tile of a level grid. Raised tiles stop the piece and are never coloured; border tiles are
// where a slide may end. The piece colours a flat tile the first time it touches it; re-touching
// recolours it with the piece's current colour.
#include <memory>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Color.h"

namespace platform {
class GameObject;
class Material;
class MeshRenderer;
}  // namespace platform

namespace tessary::core {

class Block : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Tessary.Core.Block";
    static constexpr std::string_view kModuleName = "Tessary";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<Block>& record);

    bool isUntouchable = false;
    bool isEdgeBlock = false;
    bool hasContent = false;
    platform::Ref<platform::GameObject> content;  // the gift marker, authored hidden

    platform::GameObject* Content() const { return content.Get(); }
    bool IsProcessed() const { return processed; }
    void SetIsProcessed(bool value) { processed = value; }
    bool IsUntouchable() const { return isUntouchable; }
    bool IsEdgeBlock() const { return isEdgeBlock; }
    bool HasContent() const { return hasContent; }
    platform::MeshRenderer* meshRenderer() const { return renderer; }

    // Takes the tile's renderer; a raised tile gets the raised material (flat tiles keep theirs).
    void Init(const std::shared_ptr<platform::Material>& untouchableMaterial);
    // Sets "_BaseColor" to the colour every time; true only the first time (then hides the marker).
    bool TryMarkProcessed(platform::Color color);
    void SetItemWithContent(bool value);

    // Authoring: raise (height 0.4) or lower (height 0) the tile, with the marker and the material.
    void SetUntouchable(bool value, const std::shared_ptr<platform::Material>& material);
    void SetEdgeBlock(bool value) { isEdgeBlock = value; }

    bool ReceivesFrameCalls() const override { return false; }

private:
    bool processed = false;
    platform::MeshRenderer* renderer = nullptr;
};

}  // namespace tessary::core
