#pragma once
// The multicast event: handlers run in subscription order over the list as it stood when the
// raise began (subscribing or unsubscribing during a raise changes only later raises). A handler
// that throws ends the raise and the exception reaches the caller. Removal is by the token that
// Subscribe returned, or by an explicit identity key where a listener must be found again
// (de-duplication, "was it there"). Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

// Identity of a listener: the owning object and a tag telling its handlers apart.
struct ListenerKey {
    const void* owner = nullptr;
    std::uintptr_t tag = 0;
    friend bool operator==(const ListenerKey&, const ListenerKey&) = default;
};

using SubscriptionToken = std::uint64_t;

// Disconnects a subscription when it goes out of scope. Safe when the event is gone already.
class ScopedConnection {
public:
    ScopedConnection() = default;
    explicit ScopedConnection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    ScopedConnection(ScopedConnection&& other) noexcept : disconnect_(std::exchange(other.disconnect_, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            disconnect_ = std::exchange(other.disconnect_, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { Disconnect(); }
    void Disconnect() {
        if (disconnect_) std::exchange(disconnect_, {})();
    }
    bool Connected() const { return static_cast<bool>(disconnect_); }

private:
    std::function<void()> disconnect_;
};

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : state_(std::make_shared<State>()) {}
    // A copy holds the same handlers, independently of the original from then on.
    Event(const Event& other) : state_(std::make_shared<State>(*other.state_)) {}
    Event& operator=(const Event& other) {
        if (this != &other) *state_ = *other.state_;
        return *this;
    }
    // A moved-from event is empty and usable.
    Event(Event&& other) noexcept : state_(std::exchange(other.state_, std::make_shared<State>())) {}
    Event& operator=(Event&& other) noexcept {
        if (this != &other) state_ = std::exchange(other.state_, std::make_shared<State>());
        return *this;
    }

    SubscriptionToken Subscribe(Handler handler) { return Add(NoKeyValue(), std::move(handler)); }

    // Adds the handler unless a handler with the same key is there already; either way returns
    // the token of the key's subscription.
    SubscriptionToken Subscribe(ListenerKey key, Handler handler) {
        for (auto& e : *Handlers())
            if (e.keyed && e.key == key) return e.token;
        return Add(key, std::move(handler));
    }

    // Subscribes and returns a connection that unsubscribes when destroyed.
    [[nodiscard]] ScopedConnection Connect(Handler handler) {
        SubscriptionToken token = Subscribe(std::move(handler));
        std::weak_ptr<State> weak = state_;
        return ScopedConnection([weak, token] {
            if (auto s = weak.lock()) RemoveIf(*s, [token](const Entry& e) { return e.token == token; });
        });
    }

    bool Unsubscribe(SubscriptionToken token) {
        return RemoveIf(*state_, [token](const Entry& e) { return e.token == token; });
    }
    bool Unsubscribe(ListenerKey key) {
        return RemoveIf(*state_, [&key](const Entry& e) { return e.keyed && e.key == key; });
    }
    bool Contains(ListenerKey key) const {
        for (auto& e : *Handlers())
            if (e.keyed && e.key == key) return true;
        return false;
    }
    bool Contains(SubscriptionToken token) const {
        for (auto& e : *Handlers())
            if (e.token == token) return true;
        return false;
    }

    void Raise(Args... args) const {
        std::shared_ptr<const std::vector<Entry>> snapshot = state_->handlers;
        for (const Entry& e : *snapshot) e.handler(args...);
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    void Clear() { state_->handlers = std::make_shared<const std::vector<Entry>>(); }
    size_t Count() const { return Handlers()->size(); }
    bool Empty() const { return Handlers()->empty(); }

private:
    struct Entry {
        SubscriptionToken token;
        bool keyed;
        ListenerKey key;
        Handler handler;
    };
    struct State {
        std::shared_ptr<const std::vector<Entry>> handlers = std::make_shared<const std::vector<Entry>>();
        SubscriptionToken next = 1;
    };
    struct NoKey {};
    static NoKey NoKeyValue() { return {}; }

    const std::shared_ptr<const std::vector<Entry>>& Handlers() const { return state_->handlers; }

    template <typename K>
    SubscriptionToken Add(K key, Handler handler) {
        auto copy = std::make_shared<std::vector<Entry>>(*state_->handlers);
        SubscriptionToken token = state_->next++;
        if constexpr (std::is_same_v<K, ListenerKey>)
            copy->push_back(Entry{token, true, key, std::move(handler)});
        else
            copy->push_back(Entry{token, false, {}, std::move(handler)});
        state_->handlers = std::move(copy);
        return token;
    }

    template <typename Pred>
    static bool RemoveIf(State& s, Pred pred) {
        auto& current = *s.handlers;
        for (size_t i = 0; i < current.size(); ++i) {
            if (pred(current[i])) {
                auto copy = std::make_shared<std::vector<Entry>>(current);
                copy->erase(copy->begin() + std::ptrdiff_t(i));
                s.handlers = std::move(copy);
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<State> state_;
};

}  // namespace platform
