#pragma once
// Routines for plain objects that have no scene object of their own: they run on the manager's
// object. Main thread only.
#include "kernel/modules/FixedTypeName.h"
#include "kernel/modules/IModule.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/runtime/Routine.h"

namespace vantor::core {

class ICoroutineManager : public virtual IModule {
public:
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<ICoroutineManager>& record);
    // Starts the routine at once (its first step runs inside this call) and returns its handle.
    virtual platform::RoutineHandle Begin(platform::Routine routine) = 0;
    // The same, storing the handle into `current`; a routine `current` held before runs on.
    virtual void Begin(platform::Routine routine, platform::RoutineHandle& current) = 0;
    // Stops the routine of a set handle and clears the handle; an empty handle does nothing.
    virtual void Stop(platform::RoutineHandle& handle) = 0;
};

}  // namespace vantor::core

template <>
struct platform::reflect::TypeName<vantor::core::ICoroutineManager>
    : vantor::core::FixedTypeName<"Vantor.Core.ICoroutineManager", "Vantor.Core"> {};
