#pragma once
// Modules that own one saved state record, kept by the save storage. After OnInit a producer is
// registered with the storage, which reads the record right before each write; the record is
// loaded (or made with GetDefaultState) on the first State read and replaced after every load of
// the save.
//
// The producer hands the storage State() rather than the field, so that a run in which the record
// was never read writes the held record back instead of dropping it.
//
// T needs a fixed full name (its save key). S is the save storage interface; it only needs to be
// complete where a stateful module class is instantiated.
#include <memory>
#include <type_traits>

#include "kernel/modules/BehaviourModule.h"
#include "kernel/modules/Module.h"
#include "kernel/app/IApp.h"
#include "platform/base/Event.h"

namespace vantor::core {

namespace detail {
template <typename T>
concept StateValueRecord = requires {
    { T::kValueRecord } -> std::convertible_to<bool>;
} && T::kValueRecord;
}  // namespace detail

template <typename Base, typename T, typename S>
class StatefulModuleOf : public Base {
public:
    // Records are held by reference; a record that declares itself a value is copied.
    using Record = std::conditional_t<detail::StateValueRecord<T>, T, std::shared_ptr<T>>;

    using Base::Base;
    ~StatefulModuleOf() override {
        *alive = false;
        DisconnectState();
    }

    Record& State() {
        if (!loaded) {
            if (S* storage = StateStorage()) {
                state = storage->template LoadOrCreateNew<T>([this] { return GetDefaultState(); });
            } else {
                state = GetDefaultState();
            }
            if constexpr (!detail::StateValueRecord<T>) {
                if (!state) state = std::make_shared<T>();
            }
            loaded = true;
        }
        return state;
    }

    // Handler of the storage's OnAfterLoad: the reloaded record (or a first-run default).
    void Storage_OnAfterLoad() {
        if (S* storage = StateStorage()) {
            state = storage->template LoadOrCreateNew<T>([this] { return GetDefaultState(); });
            loaded = true;
        }
    }

    // Takes the producer and the load handler back from the storage, so that a module that is gone
    // hands the storage nothing.
    void Unload() override {
        DisconnectState();
        Base::Unload();
    }

protected:
    void OnInit() override {
        Base::OnInit();
        S* storage = StateStorage();
        if (!storage || registeredWith) return;
        std::weak_ptr<bool> weak = alive;
        producerToken = storage->template RegisterState<T>([this, weak]() -> Record {
            if (weak.expired()) return Record{};
            return State();
        });
        afterLoadToken = storage->AddOnAfterLoad([this, weak] {
            if (!weak.expired()) Storage_OnAfterLoad();
        });
        registeredWith = storage;
    }

    virtual Record GetDefaultState() {
        if constexpr (detail::StateValueRecord<T>)
            return T{};
        else
            return std::make_shared<T>();
    }

    // The storage that keeps the record: the App's. A module may answer another one.
    virtual S* StateStorage() {
        IApp* owner = this->GetApp();
        return owner ? owner->template Storage<S>() : nullptr;
    }

    // Removes the producer and the load handler from the storage they were registered with (the
    // storage must still be alive); OnInit may register again afterwards.
    void DisconnectState() {
        if (!registeredWith) return;
        registeredWith->RemoveOnBeforeSave(producerToken);
        registeredWith->RemoveOnAfterLoad(afterLoadToken);
        registeredWith = nullptr;
    }

    Record state{};

private:
    bool loaded = false;
    S* registeredWith = nullptr;
    platform::SubscriptionToken producerToken{};
    platform::SubscriptionToken afterLoadToken{};
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

template <typename T, typename S = ISaveStorage>
class StatefulModule : public StatefulModuleOf<Module, T, S> {
public:
    using StatefulModuleOf<Module, T, S>::StatefulModuleOf;
};

template <typename T, typename S = ISaveStorage>
class StatefulBehaviourModule : public StatefulModuleOf<BehaviourModule, T, S> {};

}  // namespace vantor::core
