/*
 * Keeps one tile's look and flags in step: Init takes the renderer that TryMarkProcessed later
 * colours, and the two setters change a flag together with the marker that shows it. Init
 * therefore has to run before a tile can take a colour.
 */
#include "game/puzzle/Block.h"

#include "assets/misc/AnimationCurveCodec.h"
#include "assets/values/BigNumberCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialCodec.h"
#include "platform/render/MeshRenderer.h"

namespace tessary::core {

void Block::Init(const std::shared_ptr<platform::Material>& untouchableMaterial) {
    renderer = GetComponent<platform::MeshRenderer>();
    if (isUntouchable && renderer && untouchableMaterial) renderer->SetSharedMaterial(untouchableMaterial);
}

bool Block::TryMarkProcessed(platform::Color color) {
    // Comes before the processed test so that a re-touch still recolours. Without a renderer the
    // colour is skipped, yet the tile still counts as processed.
    if (renderer) renderer->material().SetColor("_BaseColor", color);
    if (processed) return false;
    processed = true;
    if (platform::GameObject* marker = content.Get()) marker->SetActive(false);
    return true;
}

void Block::SetItemWithContent(bool value) {
    if (platform::GameObject* marker = content.Get()) marker->SetActive(value);
    hasContent = value;
}

void Block::SetUntouchable(bool value, const std::shared_ptr<platform::Material>& material) {
    isUntouchable = value;
    platform::Vector3 p = transform().position();
    p.y = value ? 0.4f : 0.0f;
    transform().SetPosition(p);
    if (platform::GameObject* marker = content.Get()) marker->SetActive(!value);
    // Looks the renderer up itself, because `renderer` is empty until Init has run and this may be
    // called earlier.
    if (auto* r = GetComponent<platform::MeshRenderer>(); r && material) r->SetSharedMaterial(material);
}

void Block::Describe(platform::json::RecordBuilder<Block>& record) {
    record.Base<platform::Component>()
        .Field("isUntouchable", &Block::isUntouchable)
        .Field("isEdgeBlock", &Block::isEdgeBlock)
        .Field("hasContent", &Block::hasContent)
        .Field("content", &Block::content);
}

}  // namespace tessary::core
