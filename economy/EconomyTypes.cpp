#include "economy/EconomyTypes.h"

#include "assets/links/LinkMarks.h"
#include "assets/links/LinkTypes.h"
#include "assets/misc/AnimationCurveCodec.h"
#include "assets/values/BigNumberCodec.h"
#include "economy/core/FundsSourceLink.h"
#include "economy/funds/FundsSource.h"
#include "economy/inventory/InventoryItem.h"
#include "economy/inventory/InventoryItemLink.h"
#include "economy/inventory/InventoryItemState.h"
#include "economy/ui/BounceFundsDeltaEffect.h"
#include "economy/ui/FundsBalanceDrawer.h"
#include "economy/ui/FundsEmitter.h"
#include "economy/ui/FundsSlotBar.h"
#include "economy/ui/LimitedFundsBalanceDrawer.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::core {

void RegisterEconomyTypes(platform::reflect::TypeRegistry& registry) {
    using namespace shareddata;
    using platform::json::RegisterRecord;
    namespace marks = vantor::core::marks;
    if (registry.IsRegistered<inventory::InventoryItemState>()) return;

    registry.Register<IInventoryItem>().Mark(marks::PrewarmAsset);
    registry.Register<IFundsSource>().Interface<IInventoryItem>().Mark(marks::PrewarmAsset);
    RegisterRecord<inventory::InventoryItemState>(registry).Field("amount", &inventory::InventoryItemState::amount);
    RegisterRecord<inventory::InventoryItem>(registry)
        .Base<platform::DataAsset>()
        .Interface<IInventoryItem>()
        .Mark(marks::PrewarmAsset)
        .Field("icon", &inventory::InventoryItem::icon)
        .Field("initialAmount", &inventory::InventoryItem::initialAmount)
        .Field("maxAmount", &inventory::InventoryItem::maxAmount);
    RegisterRecord<funds::FundsSource>(registry)
        .Base<inventory::InventoryItem>()
        .Interface<IFundsSource>()
        .Mark(marks::PrewarmAsset)
        .Field("emitterView", &funds::FundsSource::emitterView);
    RegisterRecord<inventory::InventoryItemLink>(registry).Base<vantor::core::Link>();
    RegisterRecord<FundsSourceLink>(registry).Base<vantor::core::Link>();

    using namespace qorvane::utils::ui;
    RegisterRecord<FundsBalanceDrawer>(registry)
        .Base<platform::Component>()
        .Interface<IFundsBalanceDrawer>()
        .Field("source", static_cast<std::shared_ptr<FundsSourceLink> FundsBalanceDrawer::*>(&BaseFundsDrawer::source))
        .Field("emitterTarget",
               static_cast<platform::Ref<platform::Transform> FundsBalanceDrawer::*>(&BaseFundsDrawer::emitterTarget))
        .Field("amountText", &FundsBalanceDrawer::amountText)
        .Field("icon", &FundsBalanceDrawer::icon)
        .Field("deltaEffect", &FundsBalanceDrawer::deltaEffect);
    RegisterRecord<LimitedFundsBalanceDrawer>(registry)
        .Base<platform::Component>()
        .Interface<IFundsBalanceDrawer>()
        .Field("source",
               static_cast<std::shared_ptr<FundsSourceLink> LimitedFundsBalanceDrawer::*>(&BaseFundsDrawer::source))
        .Field("emitterTarget", static_cast<platform::Ref<platform::Transform> LimitedFundsBalanceDrawer::*>(
                                    &BaseFundsDrawer::emitterTarget))
        .Field("bar", &LimitedFundsBalanceDrawer::bar);
    RegisterRecord<FundsSlot>(registry).Base<platform::Component>().Field("filled", &FundsSlot::filled);
    RegisterRecord<FundsSlotBar>(registry).Base<platform::Component>().Field("slotTemplate", &FundsSlotBar::slotTemplate);
    RegisterRecord<BounceFundsDeltaEffect>(registry)
        .Base<platform::Component>()
        .Interface<IFundsDeltaEffect>()
        .Field("curve", &BounceFundsDeltaEffect::curve)
        .Field("stiffness", &BounceFundsDeltaEffect::stiffness);
    RegisterRecord<FundsEmitter>(registry)
        .Base<platform::Component>()
        .Field("easing", &FundsEmitter::easing)
        .Field("minDelay", &FundsEmitter::minDelay)
        .Field("maxDelay", &FundsEmitter::maxDelay)
        .Field("minSpeed", &FundsEmitter::minSpeed)
        .Field("maxSpeed", &FundsEmitter::maxSpeed)
        .Field("damping", &FundsEmitter::damping)
        .Field("freezeXAxis", &FundsEmitter::freezeXAxis)
        .Field("freezeYAxis", &FundsEmitter::freezeYAxis)
        .Field("freezeZAxis", &FundsEmitter::freezeZAxis)
        .Field("rotationSpeed", &FundsEmitter::rotationSpeed)
        .Field("particles", &FundsEmitter::particles)
        .Field("maxParticlesAmount", &FundsEmitter::maxParticlesAmount)
        .Field("reachSound", &FundsEmitter::reachSound);
}

}  // namespace qorvane::core
