#include "game/puzzle/PuzzleTypes.h"

#include <string>

#include "assets/cache/AddrGroups.h"
#include "assets/links/LinkTypes.h"
#include "assets/misc/AnimationCurveCodec.h"
#include "assets/values/BigNumberCodec.h"
#include "assets/views/ViewTypes.h"
#include "economy/EconomyTypes.h"
#include "game/puzzle/Block.h"
#include "game/puzzle/CustomSkinOwnerBehaviour.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/LevelConfig.h"
#include "game/puzzle/LevelItem.h"
#include "game/puzzle/Player.h"
#include "game/puzzle/PlayerIdleBehaviour.h"
#include "game/puzzle/SkinView.h"
#include "game/puzzle/SwipeInput.h"
#include "game/shell/LevelConfigLink.h"
#include "game/shell/ShellTypes.h"
#include "kernel/modules/AddrMarks.h"
#include "meta/skins/SkinTypes.h"
#include "platform/assets/AssetTypes.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialCodec.h"
#include "platform/render/RenderTypes.h"
#include "ui/windows/WindowTypes.h"

namespace tessary::core {

namespace {

using platform::json::Dom;
using platform::json::ReadColor;
using platform::json::ReadContext;
using platform::json::ReadVector3;
using platform::json::WriteColor;
using platform::json::WriteContext;
using platform::json::WriteVector3;

// A level's materials may be left out (null): they read as no material; others as the render layer reads
// them.
bool ReadOptionalMaterial(std::shared_ptr<platform::Material>& m, const Dom& in, ReadContext& ctx) {
    if (in.is_null()) {
        m.reset();
        return true;
    }
    return platform::ReadMaterial(m, in, ctx);
}

}  // namespace

void RegisterPuzzleTypes(platform::reflect::TypeRegistry& registry) {
    using platform::json::RegisterRecord;
    if (registry.IsRegistered<Level>()) return;
    qorvane::hypercasual::RegisterShellTypes(registry);

    RegisterRecord<qorvane::hypercasual::LevelConfigLink>(registry).Base<vantor::core::Link>();
    RegisterRecord<qorvane::hypercasual::views::LevelChildLink>(registry).Base<vantor::core::ViewLink>();

    RegisterRecord<configs::ChancePair>(registry)
        .Field("amount", &configs::ChancePair::amount)
        .Field("chance", &configs::ChancePair::chance);
    RegisterRecord<configs::LevelConfig>(registry)
        .Base<platform::DataAsset>()
        .Field("player", &configs::LevelConfig::player)
        .Field("cameraOffset", &configs::LevelConfig::cameraOffset)
        .Field("confettiSfx", &configs::LevelConfig::confettiSfx)
        .Field("swipeSfx", &configs::LevelConfig::swipeSfx)
        .Field("coin", &configs::LevelConfig::coin)
        .Field("key", &configs::LevelConfig::key)
        .Field("giftItemEveryLevel", &configs::LevelConfig::giftItemEveryLevel)
        .Field("chanceOfKey", &configs::LevelConfig::chanceOfKey)
        .Field("itemsAmountChance", &configs::LevelConfig::itemsAmountChance);

    RegisterRecord<Block>(registry)
        .Base<platform::Component>()
        .Field("isUntouchable", &Block::isUntouchable)
        .Field("isEdgeBlock", &Block::isEdgeBlock)
        .Field("hasContent", &Block::hasContent)
        .Field("content", &Block::content);
    RegisterRecord<CustomSkinOwnerBehaviour>(registry)
        .Base<platform::Component>()
        .Field("skinOwner", &CustomSkinOwnerBehaviour::skinOwner);
    RegisterRecord<Level>(registry)
        .Base<platform::Component>()
        .Mark(vantor::core::AddrGroup::Key, vantor::core::AddrGroup{std::string(vantor::core::AddrGroups::Levels)})
        .Field<std::shared_ptr<qorvane::hypercasual::LevelConfigLink>>("configLink", &Level::configLink)
        .Field("fitCameraHorizontally", &Level::fitCameraHorizontally)
        .Field("skinOwnerBehaviour", &Level::skinOwnerBehaviour)
        .Field("minPos", &Level::minPos, WriteVector3, ReadVector3)
        .Field("maxPos", &Level::maxPos, WriteVector3, ReadVector3)
        .Field("generateRandomItems", &Level::generateRandomItems)
        .Field("confetti", &Level::confetti)
        .Field("blockElement", &Level::blockElement)
        .Field("generateFence", &Level::generateFence)
        .Field("fence", &Level::fence)
        .Field("xBlocks", &Level::xBlocks)
        .Field("yBlocks", &Level::yBlocks)
        .Field("untouchableMaterial", &Level::untouchableMaterial, platform::WriteMaterial, ReadOptionalMaterial)
        .Field("touchableMaterial", &Level::touchableMaterial, platform::WriteMaterial, ReadOptionalMaterial);

    RegisterRecord<SwipeInput>(registry)
        .Base<platform::Component>()
        .Field("maxTimeToConsiderSwipe", &SwipeInput::maxTimeToConsiderSwipe)
        .Field("minDistanceToConsiderSwipe", &SwipeInput::minDistanceToConsiderSwipe)
        .Field("swipeCacheSize", &SwipeInput::swipeCacheSize);
    RegisterRecord<Player>(registry)
        .Base<vantor::core::View>()
        .Interface<vantor::core::IView>()
        .Field("moveCurve", &Player::moveCurve)
        .Field("speed", &Player::speed)
        .Field("particles", &Player::particles)
        .Field("rotateModelToDir", &Player::rotateModelToDir)
        .Field("scaleCurve", &Player::scaleCurve);
    RegisterRecord<PlayerIdleBehaviour>(registry)
        .Base<platform::Component>()
        .Field("repeatRate", &PlayerIdleBehaviour::repeatRate)
        .Field("startShineValue", &PlayerIdleBehaviour::startShineValue)
        .Field("endShineValue", &PlayerIdleBehaviour::endShineValue)
        .Field("xShineOffset", &PlayerIdleBehaviour::xShineOffset)
        .Field("duration", &PlayerIdleBehaviour::duration)
        .Field("shiny", &PlayerIdleBehaviour::shiny)
        .Field("scaleCurve", &PlayerIdleBehaviour::scaleCurve)
        .Field("bounceDuration", &PlayerIdleBehaviour::bounceDuration);
    RegisterRecord<SkinView>(registry)
        .Base<qorvane::skinmanager::BaseSkinView>()
        .Field("tessary", &SkinView::tessary, WriteColor, ReadColor)
        .Field("idleBehaviour", &SkinView::idleBehaviour)
        .Field("model", &SkinView::model);
    RegisterRecord<LevelItem>(registry)
        .Base<vantor::core::View>()
        .Interface<vantor::core::IView>()
        .Field("rotateSpeed", &LevelItem::rotateSpeed)
        .Field("effectOnTake", &LevelItem::effectOnTake)
        .Field("item", &LevelItem::item)
        .Field("fundsToGive", &LevelItem::fundsToGive)
        .Field("curve", &LevelItem::curve)
        .Field("duration", &LevelItem::duration)
        .Field("targetPos", &LevelItem::targetPos)
        .Field("fundsSource", &LevelItem::fundsSource)
        .Field("pickupSound", &LevelItem::pickupSound)
        .Field("rotateZ", &LevelItem::rotateZ);
}

}  // namespace tessary::core
