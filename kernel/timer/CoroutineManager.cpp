/*
 * Gives callers without a scene object a place to run routines, by starting them on a component
 * that sits on its own persistent object. Create builds that object, both Begin overloads start a
 * routine with this component as its owner, and Stop acts on the handle alone. Unload ends
 * whatever still runs.
 */
#include "kernel/timer/CoroutineManager.h"

#include "kernel/modules/ModuleAttributes.h"
#include "kernel/promises/Promise.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

CoroutineManager* CoroutineManager::Create() {
    auto* object = platform::GameObject::Create("CoroutineManager");
    auto* manager = object->AddComponent<CoroutineManager>();
    object->world().scenes().DontDestroyOnLoad(object);
    return manager;
}

void CoroutineManager::Unload() {
    platform::GameObject* object = gameObject();
    // With no object left, or one already destroyed, there is nothing to stop, so a repeated
    // unload ends here without reaching the base.
    if (!object || destroyed()) return;
    object->SetActive(false);
    BehaviourModule::Unload();
}

platform::RoutineHandle CoroutineManager::Begin(platform::Routine routine) {
    return platform::StartRoutine(*this, std::move(routine));
}

void CoroutineManager::Begin(platform::Routine routine, platform::RoutineHandle& current) {
    current = platform::StartRoutine(*this, std::move(routine));
}

void CoroutineManager::Stop(platform::RoutineHandle& handle) { platform::StopRoutine(handle); }

void CoroutineManager::Describe(platform::json::RecordBuilder<CoroutineManager>& record) {
    record.Base<BehaviourModule>()
        .Interface<ICoroutineManager>()
        .Mark(ModuleMarks::DefaultModule)
        .Mark(ModuleMarks::DisallowCustomModuleBehaviours);
}

}  // namespace vantor::core
