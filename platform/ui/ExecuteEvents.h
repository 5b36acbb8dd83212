#pragma once
// Delivery of events to handler components. Every handler call runs inside a catch-and-log
// boundary: an exception is logged and delivery goes on.
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Guarded.h"

namespace platform::ui {

class ExecuteEvents {
public:
    // Calls fn on every active and enabled component of `go` implementing H; true when any did.
    template <typename H, typename Fn>
    static bool Execute(GameObject* go, Fn&& fn) {
        if (!go || go->destroyed()) return false;
        bool any = false;
        auto components = go->components();  // handlers may add or remove components
        for (auto& c : components) {
            auto* h = dynamic_cast<H*>(c.get());
            if (!h || !c->isActiveAndEnabled()) continue;
            any = true;
            CallGuarded([&] { fn(*h); });
        }
        return any;
    }

    template <typename H>
    static bool CanHandle(const GameObject* go) {
        if (!go || go->destroyed()) return false;
        for (auto& c : go->components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
        return false;
    }

    // The first object from `go` up the parent chain that can handle H, or null.
    template <typename H>
    static GameObject* GetEventHandler(GameObject* go) {
        for (GameObject* g = go; g; g = g->parentObject())
            if (CanHandle<H>(g)) return g;
        return nullptr;
    }

    // Delivers to the first handler up the chain; returns the object that took it (or null).
    template <typename H, typename Fn>
    static GameObject* ExecuteHierarchy(GameObject* go, Fn&& fn) {
        GameObject* target = GetEventHandler<H>(go);
        if (target) Execute<H>(target, fn);
        return target;
    }
};

}  // namespace platform::ui
