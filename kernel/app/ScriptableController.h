#pragma once
// A data asset that owns one saved state record, keyed in the save by the link it was loaded
// through. When the asset receives its link it registers a producer of its record with the save
// storage (read right before each write), hooks OnSave to the storage's OnBeforeSave, loads its
// record (or makes GetDefaultState) and calls OnLoaded. Without a storage it works from its default
// state and nothing is saved.
//
// The storage may outlive the asset: what it keeps holds a shared copy of the current record and
// a liveness flag, never the asset itself, so a write after the asset is gone still stores the
// last record rather than erasing it.
//
// Base is the asset layer's linked data asset and S its save storage interface; both need only be
// complete where a controller class is instantiated. ControllerStorage<S>::Find() says where the
// storage comes from (the running App's by default; a layer above may specialise it).
#include <memory>
#include <type_traits>

#include "kernel/app/App.h"
#include "kernel/app/StatefulModule.h"

namespace vantor::core {

class LinkedDataAsset;

template <typename S>
struct ControllerStorage {
    static S* Find() {
        App* app = App::Core();
        return app ? app->template Storage<S>() : nullptr;
    }
};

template <typename TState, typename TLink, typename Base = LinkedDataAsset, typename S = ISaveStorage>
class ScriptableController : public Base {
public:
    using Record = std::conditional_t<detail::StateValueRecord<TState>, TState, std::shared_ptr<TState>>;

    ~ScriptableController() override { *alive = false; }

    void OnLinked() override {
        S* storage = ControllerStorage<S>::Find();
        auto ownLink = this->GetLink();
        if (!storage || !ownLink) {
            SetState(GetDefaultState());
            OnLoaded(state);
            return;
        }
        storage->template RegisterState<TState>([held = held]() -> Record { return *held; }, *ownLink);
        storage->AddOnBeforeSave([this, weak = std::weak_ptr<bool>(alive)] {
            if (auto a = weak.lock(); a && *a) OnSave();
        });
        SetState(storage->template LoadOrCreateNew<TState>(*ownLink, [this] { return GetDefaultState(); }));
        OnLoaded(state);
    }

    const Record& State() const { return state; }

    virtual Record GetDefaultState() {
        if constexpr (detail::StateValueRecord<TState>)
            return TState{};
        else
            return std::make_shared<TState>();
    }
    // Right before every write of the save.
    virtual void OnSave() {}
    virtual void OnLoaded(const Record& /*loaded*/) {}
    virtual void ResetState() {}

protected:
    void SetState(Record value) {
        if constexpr (!detail::StateValueRecord<TState>)
            if (!value) value = std::make_shared<TState>();
        state = std::move(value);
        *held = state;
    }

    Record state = GetEmpty();

private:
    static Record GetEmpty() {
        if constexpr (detail::StateValueRecord<TState>)
            return TState{};
        else
            return std::make_shared<TState>();
    }

    std::shared_ptr<Record> held = std::make_shared<Record>(state);
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace vantor::core
