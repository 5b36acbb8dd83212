#pragma once
// A latched event: once fired it keeps the value and hands it at once to later subscribers (who are
// then not kept). Listeners that must be found again (no double subscription, unsubscribing) carry
// an explicit identity key. Main thread only; listener exceptions reach the caller of Fire.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "kernel/promises/Callback.h"
#include "platform/base/Event.h"

namespace vantor::core {

template <typename T>
class Signal {
public:
    // Remembers `result`, then calls every listener with it in subscription order. The listeners
    // stay subscribed. A listener that throws ends the call; the signal stays fired.
    void Fire(T result) {
        fired = true;
        lastResult = std::move(result);
        const T value = lastResult;
        const auto snapshot = listeners;
        for (const auto& listener : snapshot)
            if (listener.action) listener.action(value);
    }

    // Back to unfired with the empty value; the listeners stay and hear the next Fire.
    void Reset() {
        fired = false;
        lastResult = T{};
    }

    // A listener without identity: never de-duplicated, cannot be unsubscribed.
    void Subscribe(ActionOf<T> action) { Add(Listener{{}, false, std::move(action)}); }
    // A listener with identity: subscribed at most once.
    void Subscribe(platform::ListenerKey key, ActionOf<T> action) { Add(Listener{key, true, std::move(action)}); }
    // Removes the first listener with that identity, if there is one.
    void Unsubscribe(platform::ListenerKey key) {
        auto it = std::find_if(listeners.begin(), listeners.end(),
                               [&](const Listener& l) { return l.keyed && l.key == key; });
        if (it != listeners.end()) listeners.erase(it);
    }

    // A new signal that is fired from the start with `result`.
    static std::shared_ptr<Signal> PreFired(T result) {
        auto signal = std::make_shared<Signal>();
        signal->fired = true;
        signal->lastResult = std::move(result);
        return signal;
    }

    bool IsFired() const { return fired; }
    const T& LastResult() const { return lastResult; }
    int ListenerCount() const { return static_cast<int>(listeners.size()); }

private:
    struct Listener {
        platform::ListenerKey key;
        bool keyed = false;
        ActionOf<T> action;
    };

    void Add(Listener listener) {
        if (fired) {
            if (listener.action) listener.action(lastResult);
            return;
        }
        if (listener.keyed && std::any_of(listeners.begin(), listeners.end(),
                                          [&](const Listener& l) { return l.keyed && l.key == listener.key; }))
            return;
        listeners.push_back(std::move(listener));
    }

    std::vector<Listener> listeners;
    bool fired = false;
    T lastResult{};
};

}  // namespace vantor::core
