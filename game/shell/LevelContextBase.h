#pragma once
// The level context without its config type: events, the spawned children it owns, and the
// load/begin/fail/complete/dispose steps with their hooks. LevelContext<TConfig> adds the config.
//
// Dispose returns every child to its pool (in spawn order), then destroys the level object at the
// next frame. A view whose asynchronous spawn lands after Dispose goes straight back to its pool and
// the spawn yields null, so nothing is left under a level object that is about to die.
//
// Children are held as weak handles: a child destroyed before the level (by its owner, or with its
// pool) is left out of Children() and of the returns at Dispose, never reached after it is gone.
#include <memory>
#include <string>
#include <vector>

#include "game/shell/IInternalLevelContext.h"
#include "game/shell/ILevelContext.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace qorvane::hypercasual::views {

class LevelContextBase : public platform::Component, public ILevelContext, public IInternalLevelContext {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    ~LevelContextBase() override;

    platform::Event<>& OnFailed() override { return onFailed; }
    platform::Event<>& OnCompleted() override { return onCompleted; }
    platform::Event<>& OnLoaded() override { return onLoaded; }
    platform::Event<>& OnBegun() override { return onBegun; }
    platform::Event<>& OnBeforeDispose() override { return onBeforeDispose; }

    core::IHyperCasualGame* Game() const override { return game; }

    vantor::core::IPromisePtr<> Dispose() override;
    platform::GameObject* Root() const override;

    vantor::core::IPromisePtr<> Begin() override;
    vantor::core::IPromisePtr<> Load() override;
    vantor::core::IPromisePtr<> Fail() override;
    vantor::core::IPromisePtr<> Complete() override;

    vantor::core::IView* SpawnViewNow(const std::shared_ptr<vantor::core::ViewLink>& link,
                                      platform::Transform* container, bool asChild) override;
    vantor::core::IPromisePtr<vantor::core::IView*> SpawnViewLater(const std::shared_ptr<vantor::core::ViewLink>& link,
                                                                   platform::Transform* container,
                                                                   bool asChild) override;

    // Adds the view to the children and parents it under `container` (the level's object when null).
    void RegisterView(vantor::core::IView& view, platform::Transform* container);
    void InitView(vantor::core::IView& view, platform::Transform* container);
    // The registered children still alive, in spawn order.
    std::vector<vantor::core::IView*> Children() const;
    bool Disposed() const { return disposed; }

protected:
    virtual void OnChildAdded(vantor::core::IView& /*child*/) {}
    virtual vantor::core::IPromisePtr<> HandleBegin();
    virtual vantor::core::IPromisePtr<> HandleLoad();
    virtual vantor::core::IPromisePtr<> HandleFailed();
    virtual vantor::core::IPromisePtr<> HandleCompleted();
    virtual void HandleDisposed() {}

    // Loads the config asset; resolves once it is set. LevelContext<TConfig> fills it.
    virtual vantor::core::IPromisePtr<> LoadConfig() = 0;

    core::IHyperCasualGame* game = nullptr;
    std::vector<platform::Ref<vantor::core::IView>> children;

private:
    vantor::core::IPromisePtr<> RunStep(vantor::core::IPromisePtr<> handled, platform::Event<>& raised);
    void InitListeners();
    void Adopt(vantor::core::IView& view, platform::Transform* container, bool asChild);
    std::string SpawnFailure(const std::shared_ptr<vantor::core::ViewLink>& link) const;

    platform::Event<> onFailed, onCompleted, onLoaded, onBegun, onBeforeDispose;
    bool disposed = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace qorvane::hypercasual::views
