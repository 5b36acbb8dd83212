/*
 * Runs handlers one after another through a small run object that moves forward whenever the
 * current handler's promise settles. Nothing but the pending callback owns that object while it
 * waits.
 */
#include "game/shell/GameLoopHandlerChain.h"

#include "kernel/promises/Promise.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"

namespace qorvane::hypercasual {

namespace {

using vantor::core::Promise;
using vantor::core::PromisePtr;

struct ChainRun : std::enable_shared_from_this<ChainRun> {
    GameLoopHandlerChain::Handlers handlers;
    PromisePtr<> result = Promise<>::Create();
    size_t next = 0;

    // Entered once by Run and again by each awaited promise; next remembers the position between
    // entries.
    void Step() {
        // Handlers that settle at once are taken in this loop, not by recursion.
        while (next < handlers.size()) {
            // Checked at its turn: an earlier handler may have destroyed it.
            IGameLoopHandler* handler = handlers[next++].Get();
            if (!handler) continue;
            vantor::core::IPromisePtr<> promise;
            try {
                promise = handler->Handle();
            } catch (...) {
                platform::Log::Exception(std::current_exception());
                continue;
            }
            if (!promise) {
                platform::Log::Error("Loop handler returned no promise");
                continue;
            }
            // A handler that has already settled, rejected ones included, goes straight on to the
            // next.
            if (promise->CurrentState() != vantor::core::PromiseState::Pending) continue;
            // This shared pointer keeps the run alive after Run has returned; a bare this would
            // dangle.
            auto self = shared_from_this();
            promise->Always([self] { self->Step(); });
            return;
        }
        if (result->CurrentState() == vantor::core::PromiseState::Pending) result->Resolve();
    }
};

}  // namespace

vantor::core::IPromisePtr<> GameLoopHandlerChain::Run(const Handlers& handlers) {
    // Has to be owned by a shared pointer before Step, which calls shared_from_this.
    auto run = std::make_shared<ChainRun>();
    // Copied, so the caller may change or drop its list while the run is waiting.
    run->handlers = handlers;
    auto result = run->result;
    run->Step();
    return result;
}

}  // namespace qorvane::hypercasual
