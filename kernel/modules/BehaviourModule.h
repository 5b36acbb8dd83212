#pragma once
// The base of modules that live as a component on a scene object kept across scene changes.
// Unloading destroys that object. Init is not guarded: an exception from GetInitPromise reaches
// the caller.
#include <string_view>

#include "kernel/modules/ModuleBase.h"
#include "platform/core/Component.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

class BehaviourModule : public ModuleBase<platform::Component, false> {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Vantor.Core.BehaviourModule";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<BehaviourModule>& record);

    void Unload() override;
};

}  // namespace vantor::core
