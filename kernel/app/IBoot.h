#pragma once
// The boot component as the rest of the system sees it: the application's pause, resume, focus and
// initialised events, the boot configuration and the restart.
#include <functional>
#include <memory>

#include "kernel/signals/GlobalEvent.h"
#include "kernel/promises/IPromise.h"
#include "kernel/app/BootConfig.h"
#include "platform/base/Event.h"

namespace vantor::core {

class IBoot {
public:
    virtual ~IBoot() = default;
    // The event asset invoked once the App has initialised (nothing without one).
    virtual std::shared_ptr<GlobalEvent> AppInitialized() const = 0;
    // Swallows the next pause and its resume (for at most one second of game time).
    virtual void IgnoreNextPauseEvent() = 0;
    virtual IPromisePtr<> Restart() = 0;

    virtual platform::SubscriptionToken AddOnPaused(std::function<void()> handler) = 0;
    virtual bool RemoveOnPaused(platform::SubscriptionToken token) = 0;
    virtual platform::SubscriptionToken AddOnResumed(std::function<void()> handler) = 0;
    virtual bool RemoveOnResumed(platform::SubscriptionToken token) = 0;
    virtual platform::SubscriptionToken AddOnInitialized(std::function<void()> handler) = 0;
    virtual bool RemoveOnInitialized(platform::SubscriptionToken token) = 0;
    virtual platform::SubscriptionToken AddOnFocused(std::function<void(bool)> handler) = 0;
    virtual bool RemoveOnFocused(platform::SubscriptionToken token) = 0;

    virtual std::shared_ptr<BootConfig> Config() const = 0;
};

}  // namespace vantor::core
