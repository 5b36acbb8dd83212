/*
 * Loads a scene through the asset system and keeps the resulting instance, which Unload later
 * hands back. Unlike the asset links, it shares no promise between calls.
 */
#include "assets/links/SceneLink.h"

#include "assets/cache/AssetHandleExtensions.h"
#include "assets/links/LinkMarks.h"
#include "platform/assets/AssetSystem.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

std::string SceneLink::ToString() const {
    std::string name = GetName();
    // Cuts at the last dot only: "Level.v2.unity" gives "Level.v2", and ".unity" gives an empty
    // name, hence the null text.
    if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
    return name.empty() ? std::string(NULL_PATH) : name;
}

// Really loads the scene, additively. As Load reports failure by the value false, dropping the
// value also drops that news.
IPromisePtr<> SceneLink::Preload() { return Load(platform::LoadSceneMode::Additive)->Then(); }

IPromisePtr<bool> SceneLink::Load(platform::LoadSceneMode mode) {
    auto promise = Promise<bool>::Create();
    platform::AssetSystem* system = platform::AssetSystem::Current();
    if (!system || !HasValue()) {
        promise->Resolve(false);
        return promise;
    }
    try {
        auto handle = system->LoadScene(Path, mode, true, 100);
        // The callback may outlive the link, so it reaches the link through the guard; the promise
        // settles either way.
        Guard guard(this);
        handle.Completed([guard, promise](const platform::AsyncOperationHandle<platform::SceneInstance>& h) {
            const bool ok = h.Status() == platform::AsyncOperationStatus::Succeeded;
            if (ok)
                if (SceneLink* self = guard.Get<SceneLink>()) self->sceneInstance = h.Result();
            promise->Resolve(ok);
        });
    } catch (...) {
        // The completion callback may already have settled the promise before something threw, so
        // only a pending one is answered here.
        if (promise->CurrentState() == PromiseState::Pending) promise->Resolve(false);
    }
    return promise;
}

IPromisePtr<> SceneLink::Unload() {
    platform::AssetSystem* system = platform::AssetSystem::Current();
    if (!system || !sceneInstance.scene)
        return Promise<>::Rejected(
            std::make_exception_ptr(platform::InvalidOperationException("Scene is not loaded: " + Path)));
    auto promise = AssetHandleExtensions::GetPromise(system->UnloadScene(sceneInstance));
    // Cleared as soon as unloading starts, not when it ends, so a second Unload meanwhile is
    // rejected instead of unloading the same instance twice.
    sceneInstance = {};
    return promise;
}

void SceneLink::Describe(platform::json::RecordBuilder<SceneLink>& record) { record.Mark(marks::FlatHierarchy); }

}  // namespace vantor::core
