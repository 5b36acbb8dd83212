/*
 * Builds scenes, numbering them from a process-wide counter, and lists their root objects.
 */
#include "platform/core/Scene.h"

#include <atomic>

#include "platform/core/GameObject.h"

namespace platform {

namespace {
std::atomic<int32_t> nextSceneHandle{1};
}

Scene::Scene(World& world, std::string name, std::string address)
    : world_(&world), handle_(nextSceneHandle.fetch_add(1)), name_(std::move(name)), address_(std::move(address)) {}

Scene::~Scene() = default;

// A snapshot in root order: its pointers own nothing and later changes do not show.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

}  // namespace platform
