#pragma once
// A linked data asset that owns one saved record, `state`, filed by the save storage in the bucket
// of the first link the asset was reached through.
//
// On that first link: a producer of `state` is registered with the storage (the storage keeps the
// very record object, so changes made to it before a write reach the file), OnSave is subscribed to
// the storage's before-save event, `state` becomes the record held under the link (else
// GetDefaultState()) and OnLoaded(state) runs. Without a storage the asset works from its default
// state and nothing is saved.
//
// The storage may outlive the asset: the handlers it keeps hold only a shared copy of the record
// and a liveness flag, never the asset itself.
#include <memory>
#include <string_view>

#include "assets/links/LinkServices.h"
#include "assets/links/LinkedDataAsset.h"
#include "assets/save/ISaveStorage.h"
#include "kernel/app/App.h"

namespace vantor::core {

// The storage links use, else the running App's; null without either.
inline ISaveStorage* CurrentSaveStorage() {
    if (ISaveStorage* storage = LinkServices::Storage()) return storage;
    if (App* app = App::Core()) return app->Storage<ISaveStorage>();
    return nullptr;
}

template <typename TState, typename TLink>
class ScriptableController : public LinkedDataAsset {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.ScriptableController";
    static constexpr std::string_view kModuleName = "Vantor.Core";

    ~ScriptableController() override { *alive_ = false; }

    const std::shared_ptr<TState>& State() const { return state; }

    void OnLinked() override {
        if (ISaveStorage* storage = CurrentSaveStorage()) {
            const Link& path = *linkPath;
            // The producer hands the storage the record the asset holds now.
            storage->template RegisterState<TState>([holder = holder_] { return *holder; }, path);
            storage->AddOnBeforeSave([alive = alive_, this] {
                if (*alive) OnSave();
            });
            SetState(storage->template LoadOrCreateNew<TState>(path, [this] { return GetDefaultState(); }));
        } else {
            SetState(GetDefaultState());
        }
        OnLoaded(state);
    }

    virtual std::shared_ptr<TState> GetDefaultState() { return std::make_shared<TState>(); }
    // Right before every write of the save.
    virtual void OnSave() {}
    virtual void OnLoaded(const std::shared_ptr<TState>& /*loaded*/) {}
    virtual void ResetState() {}

protected:
    void SetState(std::shared_ptr<TState> value) {
        state = value ? std::move(value) : std::make_shared<TState>();
        *holder_ = state;
    }

    std::shared_ptr<TState> state = std::make_shared<TState>();

private:
    std::shared_ptr<std::shared_ptr<TState>> holder_ = std::make_shared<std::shared_ptr<TState>>(state);
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vantor::core
