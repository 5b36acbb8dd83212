#pragma once
// Gathering and running one chain of loop handlers.
//
// Collect walks the object and its active descendants in hierarchy order (pre-order), takes every
// live component that is a T, and sorts the list by Priority, highest first; equal priorities keep
// the walk order. One component can sit in several chains.
//
// Run calls each handler's Handle() when the previous handler's promise settled, resolved or
// rejected; the returned promise resolves after the last one and never rejects. A handler that
// throws from Handle(), or returns no promise, is logged and skipped. An empty chain resolves at once.
//
// The chain holds its handlers as weak handles: a handler whose component was destroyed after the
// collection (or while an earlier handler was running) is skipped, never called.
#include <algorithm>
#include <memory>
#include <vector>

#include "game/shell/IGameLoopHandler.h"
#include "kernel/promises/IPromise.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace qorvane::hypercasual {

class GameLoopHandlerChain {
public:
    using Handlers = std::vector<platform::Ref<IGameLoopHandler>>;

    template <typename T>
    static Handlers Collect(const platform::GameObject& root) {
        Handlers handlers;
        if (root.activeInHierarchy()) {
            for (T* handler : root.GetComponentsInChildren<T>(false))
                handlers.emplace_back(static_cast<IGameLoopHandler*>(handler));
        }
        std::stable_sort(handlers.begin(), handlers.end(),
                         [](const platform::Ref<IGameLoopHandler>& a, const platform::Ref<IGameLoopHandler>& b) {
                             return a->Priority() > b->Priority();
                         });
        return handlers;
    }

    static vantor::core::IPromisePtr<> Run(const Handlers& handlers);
};

}  // namespace qorvane::hypercasual
