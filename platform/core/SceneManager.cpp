/*
 * Keeps the list of open scenes and decides which one receives new root objects. Load and unload
 * requests only enter a queue; Process later takes the whole queue, runs it in order, and each
 * request reports through its SceneOperation. A load fills a new scene through the source while
 * that scene is the target, and the callback given to the source settles success or failure.
 * Unloads end in UnloadNow and Remove, which replaces the active scene if it was the one removed.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>

#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Guarded.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace platform {

namespace {
// "levels/Level1.scene" -> "Level1"
std::string NameFromAddress(const std::string& address) {
    size_t slash = address.find_last_of('/');
    std::string name = slash == std::string::npos ? address : address.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    // Cuts only the last extension: "maps/a.b.scene" gives "a.b". A leading dot is kept, so
    // ".scene" stays whole.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}
}  // namespace

SceneManager::SceneManager(World& world) : world_(world) {
    // GetActiveScene dereferences active_ without a check, so a scene must exist from the start;
    // Remove keeps the same rule.
    auto first = std::make_shared<Scene>(world, "Untitled", "");
    active_ = first.get();
    scenes_.push_back(std::move(first));
}

SceneManager::~SceneManager() = default;

bool SceneManager::SetActiveScene(Scene& scene) {
    if (!scene.loaded_ || scene.persistent_) return false;
    active_ = &scene;
    return true;
}

Scene& SceneManager::persistentScene() {
    if (!persistent_) {
        persistent_ = std::make_shared<Scene>(world_, "DontDestroyOnLoad", "");
        persistent_->persistent_ = true;
        scenes_.push_back(persistent_);
    }
    return *persistent_;
}

std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    return out;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (auto& s : scenes_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByAddress(const std::string& address) const {
    for (auto& s : scenes_)
        if (!s->address_.empty() && s->address_ == address) return s.get();
    return nullptr;
}

Scene& SceneManager::CreateScene(const std::string& name) {
    if (name.empty()) throw ArgumentException("A scene needs a name");
    // Only this call checks for duplicates; a load can add a second scene with a taken name, and
    // GetSceneByName then returns the earlier one.
    if (GetSceneByName(name)) throw InvalidOperationException("A scene named '" + name + "' already exists");
    auto scene = std::make_shared<Scene>(world_, name, "");
    Scene& ref = *scene;
    scenes_.push_back(std::move(scene));
    return ref;
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->destroyed()) return;
    if (object->transform().parent()) {
        Log::Warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    MoveGameObjectToScene(object, persistentScene());
}

void SceneManager::MoveGameObjectToScene(GameObject* object, Scene& scene) {
    if (!object || object->destroyed()) throw ArgumentException("The object is null or destroyed");
    if (object->transform().parent()) throw ArgumentException("Gameobject is not a root in a scene");
    if (!scene.loaded_) throw ArgumentException("The scene is not loaded");
    Scene* from = object->scene_;
    if (from == &scene) return;
    // Holds the object while it is in neither list, since the root list may be its last owner.
    std::shared_ptr<GameObject> keep;
    if (from) {
        auto& list = from->roots_;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == object; });
        if (it != list.end()) {
            keep = *it;
            list.erase(it);
        }
    }
    if (!keep) keep = std::static_pointer_cast<GameObject>(object->shared_from_this());
    scene.roots_.push_back(std::move(keep));
    object->scene_ = &scene;
}

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(const std::string& address, LoadSceneMode mode) {
    auto op = std::make_shared<SceneOperation>();
    pending_.push_back(Pending{Pending::Load, address, mode, nullptr, op});
    return op;
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
    auto op = std::make_shared<SceneOperation>();
    std::shared_ptr<Scene> shared;
    // Finds the owning pointer, which keeps the scene allocated until the request runs. A scene no
    // longer in the list gives null, and RunUnload then fails the operation.
    for (auto& s : scenes_)
        if (s.get() == &scene) shared = s;
    op->SetScene(shared);
    pending_.push_back(Pending{Pending::Unload, scene.address_, LoadSceneMode::Additive, shared, op});
    return op;
}

void SceneManager::Process() {
    if (pending_.empty()) return;
    // The queue is emptied before anything runs, so requests made by callbacks wait for the next
    // Process call and cannot disturb this loop.
    auto batch = std::move(pending_);
    pending_.clear();
    for (auto& p : batch) {
        if (p.kind == Pending::Load)
            RunLoad(p);
        else
            RunUnload(p);
    }
}

void SceneManager::RunLoad(Pending& p) {
    auto op = p.operation;
    if (!source_) {
        op->Complete(MakeError<NotFoundException>("No scene source is registered (scene '" + p.address + "')"));
        return;
    }
    auto scene = std::make_shared<Scene>(world_, NameFromAddress(p.address), p.address);
    // Listed before it is filled, so lookups already find it and it can be unloaded before the
    // source has finished.
    scenes_.push_back(scene);
    op->SetScene(scene);
    op->SetProgress(0.9f);

    LoadSceneMode mode = p.mode;
    std::weak_ptr<SceneOperation> weakOp = op;
    // Shared by the copies of done, so only the first call counts, even if the source reports a
    // result and then throws.
    auto finished = std::make_shared<bool>(false);
    auto done = [this, scene, mode, op, finished](std::exception_ptr error) {
        if (*finished) return;
        *finished = true;
        if (error) {
            // A failed load leaves the scenes that were open as they were.
            if (scene->loaded_) UnloadNow(*scene);
            op->SetScene(nullptr);
            op->Complete(error);
            return;
        }
        // Possible when the source finishes late, for instance after another Single load has
        // closed this scene.
        if (!scene->loaded_) {
            op->Complete(MakeError<InvalidOperationException>("The scene was unloaded while it was loading"));
            return;
        }
        if (mode == LoadSceneMode::Single) {
            // Made active before the others go, so Remove has no need to choose a replacement.
            active_ = scene.get();
            // Collected first because UnloadNow erases from scenes_, which would break a loop over
            // it.
            std::vector<Scene*> others;
            for (auto& s : scenes_)
                if (s.get() != scene.get() && !s->persistent_) others.push_back(s.get());
            for (Scene* s : others) UnloadNow(*s);
        }
        op->Complete(nullptr);
    };

    // The redirect lasts only for the Populate call itself; a source that finishes later no longer
    // has this scene as target.
    Scene* previousTarget = target_;
    target_ = scene.get();
    try {
        source_->Populate(p.address, *scene, done);
    } catch (...) {
        target_ = previousTarget;
        done(std::current_exception());
        return;
    }
    target_ = previousTarget;
}

void SceneManager::RunUnload(Pending& p) {
    auto& op = p.operation;
    Scene* scene = p.scene.get();
    // Two queued unloads of one scene end here: the first clears loaded_, the second fails.
    if (!scene || !scene->loaded_) {
        op->Complete(MakeError<InvalidOperationException>("Scene to unload is invalid"));
        return;
    }
    if (scene->persistent_) {
        op->Complete(MakeError<InvalidOperationException>("The DontDestroyOnLoad scene cannot be unloaded"));
        return;
    }
    // The persistent scene does not count: with one ordinary scene and the persistent one open,
    // others is 0 and the unload is refused.
    int others = 0;
    for (auto& s : scenes_)
        if (s.get() != scene && !s->persistent_) ++others;
    if (others == 0) {
        op->Complete(MakeError<InvalidOperationException>("Unloading the last loaded scene '" + scene->name_ +
                                                          "' is not supported"));
        return;
    }
    UnloadNow(*scene);
    op->Complete(nullptr);
}

void SceneManager::UnloadNow(Scene& scene) {
    // In case destroying objects adds new roots, the list is copied again each round; after 16
    // rounds the scene is removed anyway.
    for (int round = 0; round < 16 && !scene.roots_.empty(); ++round) {
        auto roots = scene.roots_;
        for (auto& r : roots) world_.DestroyGameObject(*r);
    }
    Remove(scene);
}

void SceneManager::Remove(Scene& scene) {
    scene.loaded_ = false;
    std::shared_ptr<Scene> keep;
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == &scene; });
    if (it != scenes_.end()) {
        keep = *it;
        scenes_.erase(it);
    }
    if (target_ == &scene) target_ = nullptr;
    if (active_ == &scene) {
        active_ = nullptr;
        for (auto& s : scenes_)
            if (!s->persistent_) {
                active_ = s.get();
                break;
            }
        if (!active_) {
            // Never leave the world without a scene for new objects.
            auto fresh = std::make_shared<Scene>(world_, "Untitled", "");
            active_ = fresh.get();
            scenes_.push_back(std::move(fresh));
        }
    }
}

}  // namespace platform
