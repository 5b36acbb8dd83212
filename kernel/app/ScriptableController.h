#pragma once
// A data asset that owns one saved state record, keyed in the save by the link it was loaded
// through. When the asset receives its link it registers a producer of its record with the save
// storage (read right before each write), hooks OnSave to the storage's OnBeforeSave, loads its
// record (or makes GetDefaultState) and calls OnLoaded.
//
// Base is the asset layer's linked data asset and S its save storage interface; both need only be
// complete where a controller class is instantiated.
#include <memory>
#include <type_traits>

#include "kernel/app/App.h"
#include "kernel/app/StatefulModule.h"

namespace vantor::core {

class LinkedDataAsset;

template <typename TState, typename TLink, typename Base = LinkedDataAsset, typename S = ISaveStorage>
class ScriptableController : public Base {
public:
    using Record = std::conditional_t<detail::StateValueRecord<TState>, TState, std::shared_ptr<TState>>;

    ~ScriptableController() override { *alive = false; }

    void OnLinked() override {
        App* app = App::Core();
        S* storage = app ? app->template Storage<S>() : nullptr;
        auto link = this->GetLink();
        if (!storage || !link) return;
        std::weak_ptr<bool> weak = alive;
        storage->template RegisterState<TState>(
            [this, weak]() -> Record { return weak.expired() ? Record{} : state; }, *link);
        storage->AddOnBeforeSave([this, weak] {
            if (!weak.expired()) OnSave();
        });
        state = storage->template LoadOrCreateNew<TState>(*link, [this] { return GetDefaultState(); });
        OnLoaded(state);
    }

    const Record& State() const { return state; }

protected:
    virtual Record GetDefaultState() {
        if constexpr (detail::StateValueRecord<TState>)
            return TState{};
        else
            return std::make_shared<TState>();
    }
    virtual void OnSave() {}
    virtual void OnLoaded(Record& /*loaded*/) {}
    virtual void ResetState() {}

    Record state{};

private:
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace vantor::core
