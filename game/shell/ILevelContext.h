#pragma once
// The running level as the rest of the game sees it: its events, the game it belongs to, the views
// spawned into it (returned to their pools when it is disposed) and its root object.
//
// ConfigBase() stands in for the typed Config of a LevelContext<TConfig>: listeners cast it to the
// config type they expect.
#include <memory>

#include "assets/links/ViewLink.h"
#include "game/shell/ILevelConfig.h"
#include "kernel/promises/IPromise.h"
#include "platform/base/Event.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace qorvane::core {
class IHyperCasualGame;
}

namespace qorvane::hypercasual::views {

class ILevelChild;

class ILevelContext {
public:
    virtual ~ILevelContext() = default;

    virtual platform::Event<>& OnFailed() = 0;
    virtual platform::Event<>& OnCompleted() = 0;
    virtual platform::Event<>& OnLoaded() = 0;
    virtual platform::Event<>& OnBegun() = 0;
    virtual platform::Event<>& OnBeforeDispose() = 0;

    virtual core::IHyperCasualGame* Game() const = 0;
    virtual const ILevelConfig* ConfigBase() const = 0;

    // Asynchronous spawns never reject: a view that cannot be made is logged and yields null.
    template <typename T>
    vantor::core::IPromisePtr<T*> SpawnChildAsync(const std::shared_ptr<vantor::core::ViewLink>& link,
                                                  platform::Transform* container = nullptr);
    template <typename T>
    vantor::core::IPromisePtr<T*> SpawnViewAsync(const std::shared_ptr<vantor::core::ViewLink>& link,
                                                 platform::Transform* container = nullptr);
    template <typename T>
    T* SpawnChild(const std::shared_ptr<vantor::core::ViewLink>& link, platform::Transform* container = nullptr) {
        return dynamic_cast<T*>(SpawnViewNow(link, container, true));
    }
    template <typename T>
    T* SpawnView(const std::shared_ptr<vantor::core::ViewLink>& link, platform::Transform* container = nullptr) {
        return dynamic_cast<T*>(SpawnViewNow(link, container, false));
    }

    virtual vantor::core::IPromisePtr<> Dispose() = 0;
    virtual platform::GameObject* Root() const = 0;

    // The type-erased spawns. With `asChild` the view is initialised with this level (it must be an
    // ILevelChild). `typeName` names the requested type in messages.
    virtual vantor::core::IView* SpawnViewNow(const std::shared_ptr<vantor::core::ViewLink>& link,
                                              platform::Transform* container, bool asChild) = 0;
    virtual vantor::core::IPromisePtr<vantor::core::IView*> SpawnViewLater(
        const std::shared_ptr<vantor::core::ViewLink>& link, platform::Transform* container, bool asChild) = 0;
};

namespace detail {
template <typename T>
vantor::core::IPromisePtr<T*> CastSpawn(vantor::core::IPromisePtr<vantor::core::IView*> spawn);
}

template <typename T>
vantor::core::IPromisePtr<T*> ILevelContext::SpawnChildAsync(const std::shared_ptr<vantor::core::ViewLink>& link,
                                                             platform::Transform* container) {
    return detail::CastSpawn<T>(SpawnViewLater(link, container, true));
}
template <typename T>
vantor::core::IPromisePtr<T*> ILevelContext::SpawnViewAsync(const std::shared_ptr<vantor::core::ViewLink>& link,
                                                            platform::Transform* container) {
    return detail::CastSpawn<T>(SpawnViewLater(link, container, false));
}

}  // namespace qorvane::hypercasual::views

#include "kernel/promises/Promise.h"

namespace qorvane::hypercasual::views::detail {
template <typename T>
vantor::core::IPromisePtr<T*> CastSpawn(vantor::core::IPromisePtr<vantor::core::IView*> spawn) {
    if constexpr (std::is_same_v<T, vantor::core::IView>) {
        return spawn;
    } else {
        auto result = vantor::core::Promise<T*>::Create();
        spawn->Done([result](vantor::core::IView* view) { result->Resolve(dynamic_cast<T*>(view)); });
        return result;
    }
}
}  // namespace qorvane::hypercasual::views::detail
