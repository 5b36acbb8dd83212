#pragma once
// The view factory: pooled views made from view links, one pool per link address, every active
// view stepped once per frame. Reached as App.Views.
#include <exception>
#include <functional>
#include <memory>
#include <string_view>

#include "assets/links/ViewLink.h"
#include "kernel/modules/IModule.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

class IViewFactory : public virtual IModule {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.IViewFactory";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<IViewFactory>& record);

    using ViewAction = std::function<void(IView*)>;
    using FailCallback = std::function<void(const std::exception_ptr&)>;

    // Whether the link has a pool.
    virtual bool IsLoaded(const std::shared_ptr<ViewLink>& link) const = 0;
    // A view from the link's pool, synchronously: only for a pooled or preloaded link (else the
    // error is logged and nothing given).
    template <typename T>
    T* Create(const std::shared_ptr<ViewLink>& link) {
        return ViewCast<T>(CreateView(link, ClassNameOf<T>()));
    }
    // Makes the link's pool with `capacity` idle views; resolves at once when it exists already.
    template <typename T>
    IPromisePtr<> WarmUp(const std::shared_ptr<ViewLink>& link, int capacity) {
        return WarmUpView(link, capacity, ClassNameOf<T>());
    }
    template <typename T>
    IPromisePtr<T*> CreateAsync(const std::shared_ptr<ViewLink>& link) {
        auto promise = Promise<T*>::Create();
        CreateAsync<T>(
            link, [promise](T* view) { promise->Resolve(view); },
            [promise](const std::exception_ptr& error) { promise->Reject(error); });
        return promise;
    }
    // Delivers a view from the link's pool, loading the template when needed.
    template <typename T>
    void CreateAsync(const std::shared_ptr<ViewLink>& link, std::function<void(T*)> onLoad, FailCallback onError = nullptr) {
        CreateViewAsync(
            link, [onLoad](IView* view) { if (onLoad) onLoad(ViewCast<T>(view)); }, std::move(onError),
            ClassNameOf<T>());
    }
    // Every pool returns all its active items.
    virtual void ReturnEverythingToPool() = 0;
    // An active item of the link's pool as T; nothing without a pool or an active item.
    template <typename T>
    T* FindView(const std::shared_ptr<ViewLink>& link) {
        return ViewCast<T>(FindActiveView(link));
    }

    // Type-erased forms; `typeName` names the requested view type in messages.
    virtual IView* CreateView(const std::shared_ptr<ViewLink>& link, std::string_view typeName) = 0;
    virtual IPromisePtr<> WarmUpView(const std::shared_ptr<ViewLink>& link, int capacity,
                                     std::string_view typeName) = 0;
    virtual void CreateViewAsync(const std::shared_ptr<ViewLink>& link, ViewAction onLoad, FailCallback onError,
                                 std::string_view typeName) = 0;
    virtual IView* FindActiveView(const std::shared_ptr<ViewLink>& link) = 0;
};

}  // namespace vantor::core
