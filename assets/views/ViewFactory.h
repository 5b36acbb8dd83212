#pragma once
// The built-in view factory module: a component on a scene object of its own that survives scene
// changes. One pool per view link address, made through ViewPools (the UI framework's Pool once the
// UI layer is installed); the copies of a template live as children of the factory's object. Each frame (Update) every active item of every listed pool gets
// Process(scaled delta time), in pool creation order, through each pool's ProcessActiveItems: a
// view may return itself or take another meanwhile (an item returned before its turn is skipped,
// one taken during the walk waits for the next frame).
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "assets/views/IViewFactory.h"
#include "assets/views/ViewPools.h"
#include "kernel/modules/BehaviourModule.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

class ViewFactory : public BehaviourModule, public IViewFactory {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::Update; }
    static constexpr std::string_view kTypeName = "Vantor.Core.ViewFactory";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<ViewFactory>& record);
    // The initial room of the pool map (not a limit).
    static constexpr int CAPACITY = 128;

    ViewFactory();

    bool IsLoaded(const std::shared_ptr<ViewLink>& link) const override;
    void ReturnEverythingToPool() override;

    IView* CreateView(const std::shared_ptr<ViewLink>& link, std::string_view typeName) override;
    IPromisePtr<> WarmUpView(const std::shared_ptr<ViewLink>& link, int capacity, std::string_view typeName) override;
    void CreateViewAsync(const std::shared_ptr<ViewLink>& link, ViewAction onLoad, FailCallback onError,
                         std::string_view typeName) override;
    IView* FindActiveView(const std::shared_ptr<ViewLink>& link) override;

    // FindView when it gives a view, else Create.
    template <typename T>
    T* GetOrCreateView(const std::shared_ptr<ViewLink>& link) {
        if (T* view = FindView<T>(link)) return view;
        return Create<T>(link);
    }
    // Takes from the link's existing pool (nothing when there is none).
    template <typename T>
    T* TakeFromPool(const std::shared_ptr<ViewLink>& link) {
        auto pool = FindPool(link);
        return pool ? pool->template Take<T>() : nullptr;
    }

    // The per-frame step.
    void Update() override;
    // Disposes every pool, then destroys the factory's object.
    void Unload() override;
    void OnDestroy() override;

private:
    std::shared_ptr<IViewPool> FindPool(const std::shared_ptr<ViewLink>& link) const;
    std::shared_ptr<IViewPool> MakePool(const std::shared_ptr<ViewLink>& link, IView* templateView);
    static std::exception_ptr NoView(std::string_view typeName, const std::shared_ptr<ViewLink>& link);

    // Keyed by the link's address, so that two links of one address share a pool and two
    // addresses never do.
    std::unordered_map<std::string, std::shared_ptr<IViewPool>> pools;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace vantor::core
