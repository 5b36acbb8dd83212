#pragma once
// The observable value: a current value with two events raised whenever it is set, also when the
// new value equals the old one. Listeners run synchronously in the order they were added, first
// every OnValueChanged(new) listener, then every OnValueChangedDelta(old, new) listener. A listener
// that throws ends the raise (later listeners and, from OnValueChanged, the delta event do not run)
// and the exception reaches the caller of SetValue; the new value stays stored.
//
// Every observable value registers with the domain-reload hook while it lives: a reload drops all
// of its listeners, so none survives into the next run of the App.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "kernel/app/DomainReload.h"
#include "assets/values/IStatefulEvent.h"
#include "platform/base/Format.h"

namespace vantor::core {

namespace detail {

template <typename T>
struct IsPair : std::false_type {};
template <typename A, typename B>
struct IsPair<std::pair<A, B>> : std::true_type {};

template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};

// The text of an observable value: the value's own text (a BigNumber's short form, "True"/"False",
// enumerators by name, "(a, b)" for pairs, "" for a missing object).
template <typename T>
std::string ValueText(const T& value) {
    if constexpr (IsPair<T>::value) {
        return "(" + ValueText(value.first) + ", " + ValueText(value.second) + ")";
    } else if constexpr (IsSharedPtr<T>::value) {
        return value ? ValueText(*value) : std::string();
    } else if constexpr (requires { platform::ToText(value); }) {
        return platform::ToText(value);
    } else {
        return std::string();
    }
}

}  // namespace detail

template <typename T>
class StatefulEvent : public IStatefulEvent<T> {
public:
    explicit StatefulEvent(T defaultValue = T()) : value_(std::move(defaultValue)) {
        reload_ = DomainReload::Subscribe([this] {
            onValueChanged_.Clear();
            onValueChangedDelta_.Clear();
        });
    }
    // Listeners and the reload registration belong to this object: no copies, no moves.
    StatefulEvent(const StatefulEvent&) = delete;
    StatefulEvent& operator=(const StatefulEvent&) = delete;

    const T& Value() const override { return value_; }

    void SetValue(T newValue) {
        T oldValue = std::exchange(value_, std::move(newValue));
        // Copies: a listener may set the value again before the next one runs.
        T current = value_;
        onValueChanged_.Raise(current);
        onValueChangedDelta_.Raise(std::move(oldValue), std::move(current));
    }
    void SetValueWithoutNotify(T newValue) { value_ = std::move(newValue); }

    platform::SubscriptionToken AddOnValueChanged(ValueHandler<T> handler) override {
        return onValueChanged_.Subscribe(std::move(handler));
    }
    platform::SubscriptionToken AddOnValueChanged(platform::ListenerKey key, ValueHandler<T> handler) override {
        return onValueChanged_.Subscribe(key, std::move(handler));
    }
    bool RemoveOnValueChanged(platform::SubscriptionToken token) override { return onValueChanged_.Unsubscribe(token); }
    bool RemoveOnValueChanged(platform::ListenerKey key) override { return onValueChanged_.Unsubscribe(key); }
    platform::ScopedConnection ConnectOnValueChanged(ValueHandler<T> handler) override {
        return onValueChanged_.Connect(std::move(handler));
    }

    platform::SubscriptionToken AddOnValueChangedDelta(ValueDeltaHandler<T> handler) override {
        return onValueChangedDelta_.Subscribe(std::move(handler));
    }
    platform::SubscriptionToken AddOnValueChangedDelta(platform::ListenerKey key, ValueDeltaHandler<T> handler) override {
        return onValueChangedDelta_.Subscribe(key, std::move(handler));
    }
    bool RemoveOnValueChangedDelta(platform::SubscriptionToken token) override {
        return onValueChangedDelta_.Unsubscribe(token);
    }
    bool RemoveOnValueChangedDelta(platform::ListenerKey key) override { return onValueChangedDelta_.Unsubscribe(key); }
    platform::ScopedConnection ConnectOnValueChangedDelta(ValueDeltaHandler<T> handler) override {
        return onValueChangedDelta_.Connect(std::move(handler));
    }

    size_t ListenerCount() const { return onValueChanged_.Count() + onValueChangedDelta_.Count(); }

    // Equal when both values are equal by T's own equality.
    bool Equals(const StatefulEvent& other) const
        requires std::equality_comparable<T>
    {
        return value_ == other.value_;
    }
    // The value's hash minus 1937169414, wrapping in 32 bits.
    int32_t GetHashCode() const
        requires requires(const T& v) { std::hash<T>{}(v); }
    {
        return int32_t(uint32_t(std::hash<T>{}(value_)) - 1937169414u);
    }
    std::string ToString() const { return detail::ValueText(value_); }

private:
    T value_;
    platform::Event<T> onValueChanged_;
    platform::Event<T, T> onValueChangedDelta_;
    platform::ScopedConnection reload_;
};

}  // namespace vantor::core
