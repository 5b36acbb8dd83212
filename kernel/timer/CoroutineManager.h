#pragma once
// The built-in routine manager module: a component on a scene object of its own, kept across scene
// changes. Its routines stop when that object is deactivated or destroyed (the module unloaded).
#include <memory>

#include "kernel/IPromise.h"
#include "kernel/timer/ICoroutineManager.h"
#include "platform/core/Component.h"

namespace vantor::core {

class CoroutineManager : public platform::Component, public ICoroutineManager {
public:
    // Makes the manager on a new scene object named "CoroutineManager", kept across scene changes.
    // Throws InvalidOperationException when no engine world is running.
    static CoroutineManager* Create();

    // Module hooks: no configuration, no dependencies; the init promise is resolved from the start.
    std::shared_ptr<IPromise<>> GetInitPromise();
    std::shared_ptr<IPromise<>> Init();
    // Deactivates and destroys the manager's object, which stops its routines.
    void Unload();

    platform::RoutineHandle Begin(platform::Routine routine) override;
    void Begin(platform::Routine routine, platform::RoutineHandle& current) override;
    void Stop(platform::RoutineHandle& handle) override;

private:
    std::shared_ptr<IPromise<>> initPromise;
};

}  // namespace vantor::core
