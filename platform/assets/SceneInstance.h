#pragma once
// A scene loaded through the asset system.
#include <memory>

#include "platform/core/Scene.h"

namespace platform {

struct SceneInstance {
    std::shared_ptr<platform::Scene> scene;

    platform::Scene* Scene() const { return scene.get(); }
    bool IsValid() const { return scene && scene->isLoaded(); }
};

}  // namespace platform
