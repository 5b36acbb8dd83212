#pragma once
// The built-in routine manager module: a component on a scene object of its own, kept across scene
// changes. Its routines stop when that object is deactivated or destroyed (the module unloaded).
#include <memory>

#include "kernel/modules/FixedTypeName.h"
#include "kernel/modules/BehaviourModule.h"
#include "kernel/timer/ICoroutineManager.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

class CoroutineManager : public BehaviourModule, public ICoroutineManager {
public:
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<CoroutineManager>& record);
    // Makes the manager on a new scene object named "CoroutineManager", kept across scene changes.
    // Throws InvalidOperationException when no engine world is running.
    static CoroutineManager* Create();

    // No configuration, no dependencies and no init step of its own (the base's resolved init).
    // Unloading deactivates the object first, which stops its routines at once, then destroys it.
    void Unload() override;

    platform::RoutineHandle Begin(platform::Routine routine) override;
    void Begin(platform::Routine routine, platform::RoutineHandle& current) override;
    void Stop(platform::RoutineHandle& handle) override;
};

}  // namespace vantor::core

template <>
struct platform::reflect::TypeName<vantor::core::CoroutineManager>
    : vantor::core::FixedTypeName<"Vantor.Core.CoroutineManager", "Vantor.Core"> {};
