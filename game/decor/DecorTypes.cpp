#include "game/decor/DecorTypes.h"

#include "assets/values/BigNumberCodec.h"
#include "game/decor/BaseFundsCollectorTrigger.h"
#include "game/decor/CameraFocus.h"
#include "game/decor/CameraFocusTarget.h"
#include "game/decor/CollectedFundsText.h"
#include "game/decor/FundsCollectorReceiver.h"
#include "game/decor/FundsCollectorTrigger.h"
#include "game/decor/FundsCollectorTrigger2D.h"
#include "game/decor/Instructions.h"
#include "game/decor/LevelFill.h"
#include "game/decor/SoundToggle.h"
#include "kernel/modules/IModule.h"
#include "meta/skins/IProgressiveSkinUnlocker.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace tessary::core {

namespace {

using platform::json::Dom;
using platform::json::ReadContext;
using platform::json::WriteContext;

// A box as {"center": [x, y, z], "size": [x, y, z]}.
void WriteBounds(const platform::Bounds& b, Dom& out, WriteContext& ctx) {
    out = Dom::object();
    platform::json::WriteVector3(b.center, out["center"], ctx);
    platform::json::WriteVector3(b.size(), out["size"], ctx);
}

bool ReadBounds(platform::Bounds& b, const Dom& in, ReadContext& ctx) {
    if (!in.is_object()) {
        ctx.Error("A box needs \"center\" and \"size\"");
        return false;
    }
    platform::Vector3 center = b.center, size = b.size();
    if (in.contains("center") && !platform::json::ReadVector3(center, in["center"], ctx)) return false;
    if (in.contains("size") && !platform::json::ReadVector3(size, in["size"], ctx)) return false;
    b = platform::Bounds(center, size);
    return true;
}

}  // namespace

void RegisterDecorTypes(platform::reflect::TypeRegistry& registry) {
    using platform::json::RegisterRecord;
    if (registry.IsRegistered<Instructions>()) return;

    RegisterRecord<Instructions>(registry)
        .Base<platform::Component>()
        .Field("instructionsHolder", &Instructions::instructionsHolder)
        .Field("tutorialRemindTime", &Instructions::tutorialRemindTime);
    RegisterRecord<LevelFill>(registry).Base<platform::Component>().Field("levelSides", &LevelFill::levelSides);
    RegisterRecord<ui::SoundToggle>(registry).Base<vantor::core::SimpleToggle>();

    namespace behaviours = qorvane::hypercasual::behaviours;
    RegisterRecord<behaviours::CameraFocusTarget>(registry).Base<platform::Component>();
    RegisterRecord<behaviours::CameraFocus>(registry)
        .Base<platform::Component>()
        .Field("bounds", &behaviours::CameraFocus::bounds, WriteBounds, ReadBounds);

    namespace fc = qorvane::fundscollector;
    RegisterRecord<fc::CollectedFundsText>(registry)
        .Base<platform::Component>()
        .Field("root", &fc::CollectedFundsText::root)
        .Field("amountText", &fc::CollectedFundsText::amountText)
        .Field("icon", &fc::CollectedFundsText::icon)
        .Field("multiplyButton", &fc::CollectedFundsText::multiplyButton)
        .Field("multiplierText", &fc::CollectedFundsText::multiplierText)
        .Field("multiplyAnimation", &fc::CollectedFundsText::multiplyAnimation);
    RegisterRecord<fc::BaseFundsCollectorTrigger>(registry)
        .Base<platform::Component>()
        .Field("amount", &fc::BaseFundsCollectorTrigger::amount)
        .Field("disableOnCollect", &fc::BaseFundsCollectorTrigger::disableOnCollect);
    RegisterRecord<fc::FundsCollectorTrigger>(registry).Base<fc::BaseFundsCollectorTrigger>();
    RegisterRecord<fc::FundsCollectorTrigger2D>(registry).Base<fc::BaseFundsCollectorTrigger>();
    RegisterRecord<fc::FundsCollectorReceiver>(registry).Base<platform::Component>();
}

}  // namespace tessary::core
