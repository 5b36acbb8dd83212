#pragma once
// Shows one stage at a time: switches between stages behind the App's screen transition, keeps
// every stage it opened for reuse, and remembers the stages it left so that it can go back.
//
// The link, the loading flag and the view factory are the asset layer's (ViewLink,
// StatefulEvent<bool>, IViewFactory); they need only be complete where a StageManager is used.
// Stages are keyed by their link's path.
//
// A load that cannot finish does not leave the manager stuck: when the transition ends without
// having run the switch (another transition was running) the load fails with "Already in
// transition!", and when the stage's view cannot be made the cover is lifted and the load fails
// with that failure; either way the manager is idle again.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "kernel/app/App.h"
#include "kernel/app/IStage.h"
#include "platform/base/Errors.h"
#include "platform/base/Event.h"

namespace vantor::core {

class ViewLink;
template <typename T>
class StatefulEvent;

template <typename TLink = ViewLink, typename TFlag = StatefulEvent<bool>, typename TViews = IViewFactory>
class StageManager : public IStageManager {
public:
    using LinkPtr = std::shared_ptr<TLink>;

    StageManager() : isLoading(std::make_shared<TFlag>(false)) {}
    ~StageManager() override { *alive = false; }

    template <typename T>
    IPromisePtr<T*> Load(const LinkPtr& stageLink) {
        if (isLoading->Value())
            return Promise<T*>::Rejected(platform::MakeError<platform::InvalidOperationException>("Already loading stage"));
        isLoading->SetValue(true);
        auto promise = Promise<T*>::Create();
        auto loadPromise = Promise<>::Create();
        auto switched = std::make_shared<bool>(false);
        std::weak_ptr<bool> weak = alive;
        App* app = App::Core();
        if (!app) {
            isLoading->SetValue(false);
            promise->Reject(platform::MakeError<platform::InvalidOperationException>("No App to load a stage in"));
            return promise;
        }
        app->MakeTransition(loadPromise, [this, weak, stageLink, promise, loadPromise, switched] {
               if (weak.expired()) return;
               *switched = true;
               Switch<T>(stageLink, promise, loadPromise);
           })
            ->Done([this, weak, promise, switched] {
                if (weak.expired() || *switched) return;
                isLoading->SetValue(false);
                promise->Reject(platform::MakeError<platform::InvalidOperationException>("Already in transition!"));
            });
        return promise;
    }

    IPromisePtr<> LoadPrevious() override {
        if (history.empty()) return Promise<>::Resolved();
        LinkPtr previous = history.back();
        history.pop_back();
        return Load<IStage>(previous)->Then();
    }

    IStage* ActiveStage() const override { return activeStage; }
    const LinkPtr& ActiveStageLink() const { return activeStageLink; }
    std::shared_ptr<TFlag> IsLoading() const { return isLoading; }
    const std::vector<LinkPtr>& History() const { return history; }

    platform::SubscriptionToken AddOnStageLoaded(std::function<void(const LinkPtr&)> handler) {
        return onStageLoaded.Subscribe(std::move(handler));
    }
    bool RemoveOnStageLoaded(platform::SubscriptionToken token) { return onStageLoaded.Unsubscribe(token); }

    void UnloadStage(const LinkPtr& stageLink) {
        if (!stageLink) return;
        auto found = loadedStages.find(stageLink->GetPath());
        if (found == loadedStages.end()) return;
        IStage* stage = found->second;
        loadedStages.erase(found);
        if (stage) stage->UnloadStage(*this);
    }

private:
    template <typename T>
    void Switch(const LinkPtr& stageLink, const PromisePtr<T*>& promise, const PromisePtr<>& loadPromise) {
        const std::string path = stageLink ? stageLink->GetPath() : std::string();
        if (activeStageLink && activeStageLink->GetPath() != path) {
            history.push_back(activeStageLink);
            if (activeStage) activeStage->CloseStage(*this);
        }
        if (auto found = loadedStages.find(path); found != loadedStages.end()) {
            Activate<T>(dynamic_cast<T*>(found->second), stageLink, promise, loadPromise);
            return;
        }
        std::weak_ptr<bool> weak = alive;
        auto fail = [this, weak, promise, loadPromise](const std::exception_ptr& e) {
            if (weak.expired()) return;
            isLoading->SetValue(false);
            loadPromise->Resolve();
            promise->Reject(e);
        };
        TViews* views = App::Core() ? App::Core()->template Views<TViews>() : nullptr;
        if (!views) {
            fail(platform::MakeError<platform::InvalidOperationException>("No view factory to create the stage"));
            return;
        }
        views->template CreateAsync<T>(stageLink)
            ->Done([this, weak, stageLink, promise, loadPromise](T* stage) {
                if (!weak.expired()) Activate<T>(stage, stageLink, promise, loadPromise);
            })
            .Catch(fail);
    }

    template <typename T>
    void Activate(T* stage, const LinkPtr& link, const PromisePtr<T*>& promise, const PromisePtr<>& loadPromise) {
        activeStage = stage;
        activeStageLink = link;
        if (!stage) {
            isLoading->SetValue(false);
            loadPromise->Resolve();
            promise->Reject(platform::MakeError<platform::NullReferenceException>("The stage is not a stage of the asked type"));
            return;
        }
        std::weak_ptr<bool> weak = alive;
        stage->OpenStage(*this)->Done([this, weak, stage, link, promise, loadPromise] {
            if (weak.expired()) return;
            isLoading->SetValue(false);
            loadPromise->Resolve();
            promise->Resolve(stage);
            const std::string path = link ? link->GetPath() : std::string();
            if (!loadedStages.count(path)) loadedStages.emplace(path, stage);
            onStageLoaded.Raise(link);
        });
    }

    IStage* activeStage = nullptr;
    LinkPtr activeStageLink;
    std::shared_ptr<TFlag> isLoading;
    std::vector<LinkPtr> history;
    platform::Event<const LinkPtr&> onStageLoaded;
    std::map<std::string, IStage*> loadedStages;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace vantor::core
