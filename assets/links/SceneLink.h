#pragma once
// A link to an addressable scene. Load(mode) starts a new load on every call and answers true
// once the scene is loaded and active, false on any failure (never rejects); the loaded scene is
// kept for Unload().
#include <memory>
#include <string>
#include <string_view>

#include "assets/links/Link.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/assets/SceneInstance.h"
#include "platform/core/SceneManager.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

class SceneLink : public Link {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.SceneLink";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<SceneLink>& record);

    using Link::Link;
    SceneLink() = default;

    // The file name of Path without its extension, or "null" when that is empty.
    std::string ToString() const override;
    bool HasValue() const override { return !IsEmpty(); }
    // Load(additive) seen as a value-less promise.
    IPromisePtr<> Preload() override;

    IPromisePtr<bool> Load(platform::LoadSceneMode mode);
    // Unloads the loaded scene; rejected with the operation's error (or when nothing is loaded).
    IPromisePtr<> Unload();
    std::string GetScenePath() const { return ToString(); }
    const platform::SceneInstance& SceneInstance() const { return sceneInstance; }

private:
    // Not saved.
    platform::SceneInstance sceneInstance;
};

}  // namespace vantor::core
