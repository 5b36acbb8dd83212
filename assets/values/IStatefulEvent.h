#pragma once
// The read-only face of an observable value: its current value and subscription to its two
// events. `OnValueChanged` gets the new value; `OnValueChangedDelta` gets the old and the new one.
#include <functional>

#include "platform/base/Event.h"

namespace vantor::core {

template <typename T>
using ValueHandler = std::function<void(T value)>;
template <typename T>
using ValueDeltaHandler = std::function<void(T oldValue, T newValue)>;

template <typename T>
class IStatefulEvent {
public:
    virtual ~IStatefulEvent() = default;

    virtual platform::SubscriptionToken AddOnValueChanged(ValueHandler<T> handler) = 0;
    // Adds the handler unless one with the same key is there already.
    virtual platform::SubscriptionToken AddOnValueChanged(platform::ListenerKey key, ValueHandler<T> handler) = 0;
    virtual bool RemoveOnValueChanged(platform::SubscriptionToken token) = 0;
    virtual bool RemoveOnValueChanged(platform::ListenerKey key) = 0;
    [[nodiscard]] virtual platform::ScopedConnection ConnectOnValueChanged(ValueHandler<T> handler) = 0;

    virtual platform::SubscriptionToken AddOnValueChangedDelta(ValueDeltaHandler<T> handler) = 0;
    virtual platform::SubscriptionToken AddOnValueChangedDelta(platform::ListenerKey key, ValueDeltaHandler<T> handler) = 0;
    virtual bool RemoveOnValueChangedDelta(platform::SubscriptionToken token) = 0;
    virtual bool RemoveOnValueChangedDelta(platform::ListenerKey key) = 0;
    [[nodiscard]] virtual platform::ScopedConnection ConnectOnValueChangedDelta(ValueDeltaHandler<T> handler) = 0;

    virtual const T& Value() const = 0;
};

}  // namespace vantor::core
