#pragma once
// The windows module as the rest of the system sees it.
//
// The virtual core is type-erased (a window class travels as a WindowRequestType); the typed
// requests are templates on top of it that cast and constrain at the caller:
//
//   windows->Show<PopUpWindow, PopUpArgs>(args);                 // promise of the window
//   windows->Show<EnterTextWindow, EnterTextArgs, std::string>(args);  // promise of its result
//
// A null link means the window of class T fetched by type (T must carry the singleton mark and be
// the template's concrete class); an empty link ("null") is a link like any other.
//
// Every request promise resolves once the window's show has been queued, not when it starts; a
// result request gives the window a fresh result promise and follows it.
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "assets/cache/AddrSingleton.h"
#include "kernel/modules/IModule.h"
#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "ui/windows/CanvasType.h"
#include "ui/windows/IRootCanvas.h"
#include "ui/windows/ITopBar.h"
#include "ui/windows/IWindowWithArgs.h"
#include "ui/windows/IWindowWithArgsAndResult.h"
#include "ui/windows/IWindowWithResult.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowLink.h"

namespace vantor::core {

// A window class as the manager's core sees it.
struct WindowRequestType {
    std::type_index type;
    std::string className;
    std::optional<std::string> singletonAddress;
    bool (*isInstance)(Window& window);
};

template <typename T>
concept WindowClass = std::derived_from<T, Window>;

template <WindowClass T>
WindowRequestType WindowRequestTypeOf() {
    // A class must name itself; otherwise it would be fetched under its base's address.
    static_assert(std::is_same_v<typename T::Self, T>, "a window class declares `using Self = ItsClass;`");
    return WindowRequestType{typeid(T), ClassNameOf<T>(), SingletonAddressOf<T>(),
                             [](Window& window) { return dynamic_cast<T*>(&window) != nullptr; }};
}

using WindowEvent = platform::Event<IWindow*>;

class IWindowsManager : public virtual IModule {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.IWindowsManager";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<IWindowsManager>& record);
    // `preferred` when set (a manager given to a component or a call), else the running app's windows
    // module; null when neither exists.
    static IWindowsManager* OrAppWindows(IWindowsManager* preferred);

    // --- the type-erased core ---
    // The instance of `type` (by type when `link` is null), created on first request.
    virtual IPromisePtr<Window*> FetchWindow(const WindowRequestType& type, const WindowLink* link) = 0;
    virtual void Show(Window* window) = 0;
    virtual void Hide(Window* window) = 0;
    virtual IPromisePtr<Window*> ShowChainedWindow(const WindowRequestType& type, const WindowLink* link,
                                                   std::function<void(Window*)> onShow) = 0;
    virtual IPromisePtr<> SetStackOfTypes(CanvasType type, std::vector<WindowRequestType> windows) = 0;

    // --- requests by link ---
    virtual IPromisePtr<IWindow*> Show(const WindowLink& link) = 0;
    virtual void Hide(const WindowLink& link) = 0;

    // --- typed requests ---
    template <WindowClass T>
    IPromisePtr<T*> GetWindow(const WindowLink* link = nullptr) {
        auto result = Promise<T*>::Create();
        FetchWindow(WindowRequestTypeOf<T>(), link)
            ->Done([result](Window* window) { result->Resolve(dynamic_cast<T*>(window)); })
            .Catch([result](const std::exception_ptr& e) { result->Reject(e); });
        return result;
    }

    template <WindowClass T>
    IPromisePtr<T*> Show(const WindowLink* link = nullptr) {
        auto result = Promise<T*>::Create();
        GetWindow<T>(link)
            ->Done([this, result](T* window) {
                Show(static_cast<Window*>(window));
                result->Resolve(window);
            })
            .Catch([result](const std::exception_ptr& e) { result->Reject(e); });
        return result;
    }

    template <WindowClass T, typename R>
    requires std::derived_from<T, IWindowWithResult<R>> IPromisePtr<R> Show(const WindowLink* link = nullptr) {
        auto result = Promise<R>::Create();
        GetWindow<T>(link)
            ->Done([this, result](T* window) {
                window->CreateNewResultPromise();
                Show(static_cast<Window*>(window));
                Follow<R>(window->Result(), result);
            })
            .Catch([result](const std::exception_ptr& e) { result->Reject(e); });
        return result;
    }

    template <WindowClass T, typename A>
    requires std::derived_from<T, IWindowWithArgs<A>> IPromisePtr<T*> Show(A args, const WindowLink* link = nullptr) {
        auto result = Promise<T*>::Create();
        GetWindow<T>(link)
            ->Done([this, result, args = std::move(args)](T* window) mutable {
                window->SetArgs(std::move(args));
                Show(static_cast<Window*>(window));
                result->Resolve(window);
            })
            .Catch([result](const std::exception_ptr& e) { result->Reject(e); });
        return result;
    }

    template <WindowClass T, typename A, typename R>
    requires std::derived_from<T, IWindowWithArgsAndResult<A, R>> IPromisePtr<R> Show(
        A args, const WindowLink* link = nullptr) {
        auto result = Promise<R>::Create();
        GetWindow<T>(link)
            ->Done([this, result, args = std::move(args)](T* window) mutable {
                window->CreateNewResultPromise();
                window->SetArgs(std::move(args));
                Show(static_cast<Window*>(window));
                Follow<R>(window->Result(), result);
            })
            .Catch([result](const std::exception_ptr& e) { result->Reject(e); });
        return result;
    }

    template <WindowClass T>
    void Hide(const WindowLink* link = nullptr) {
        FetchWindow(WindowRequestTypeOf<T>(), link)->Done([this](Window* window) { Hide(window); });
    }

    template <WindowClass T>
    IPromisePtr<T*> ShowChained(const WindowLink* link = nullptr) {
        return Typed<T>(ShowChainedWindow(WindowRequestTypeOf<T>(), link, nullptr));
    }

    template <WindowClass T, typename A>
    requires std::derived_from<T, IWindowWithArgs<A>> IPromisePtr<T*> ShowChained(A args,
                                                                                  const WindowLink* link = nullptr) {
        return Typed<T>(ShowChainedWindow(WindowRequestTypeOf<T>(), link, [args = std::move(args)](Window* window) {
            if (auto* typed = dynamic_cast<T*>(window)) typed->SetArgs(args);
        }));
    }

    // Replaces the layer's stack with one window of each class, the first at the bottom.
    template <WindowClass... Ws>
    requires(sizeof...(Ws) >= 1) IPromisePtr<> SetStack(CanvasType type) {
        return SetStackOfTypes(type, {WindowRequestTypeOf<Ws>()...});
    }
    virtual IPromisePtr<> SetStack(CanvasType type, const std::vector<WindowLink>& windows) = 0;
    virtual IPromisePtr<> SetStack(const std::vector<IWindow*>& windows, CanvasType type) = 0;

    // --- layers ---
    virtual IWindow* GetBottomWindow(CanvasType type) const = 0;
    virtual IWindow* GetTopWindow(CanvasType type) const = 0;
    // A snapshot of the layer's stack, top first.
    virtual std::vector<IWindow*> GetWindowStack(CanvasType type) const = 0;
    virtual void HideTopFullScreenWindow(CanvasType type) = 0;
    virtual void HideAll(CanvasType type) = 0;
    virtual bool IsShowingAnimation() const = 0;
    virtual void SetTopBarShown(bool visible) = 0;
    virtual ITopBar* GetTopBar() const = 0;
    virtual IRootCanvas* GetRootCanvas(CanvasType type) = 0;

    // --- transition and tooltips ---
    virtual IPromisePtr<> MakeTransition(IPromisePtr<> promiseToWait, std::function<void()> action) = 0;
    virtual bool IsInTransition() const = 0;
    virtual void ShowTooltip(const std::string& message, platform::Vector3 screenPoint, float duration,
                             std::optional<platform::Color> color = std::nullopt) = 0;

    // --- events (subscribe and unsubscribe on the returned event) ---
    virtual WindowEvent& OnWindowShown() = 0;
    virtual WindowEvent& OnWindowWillBeShown() = 0;
    virtual WindowEvent& OnWindowHidden() = 0;
    virtual WindowEvent& OnWindowWillBeHidden() = 0;
    virtual WindowEvent& OnWindowJustEnabled() = 0;

    virtual void CloseActiveWindow() = 0;

private:
    template <typename R>
    static void Follow(const IPromisePtr<R>& source, const PromisePtr<R>& target) {
        if (!source) {
            target->Reject(std::make_exception_ptr(platform::InvalidOperationException("Window has no result promise")));
            return;
        }
        source->Done([target](const R& value) { target->Resolve(value); })
            .Catch([target](const std::exception_ptr& e) { target->Reject(e); });
    }
    template <typename T>
    static IPromisePtr<T*> Typed(const IPromisePtr<Window*>& source) {
        auto result = Promise<T*>::Create();
        source->Done([result](Window* window) { result->Resolve(dynamic_cast<T*>(window)); })
            .Catch([result](const std::exception_ptr& e) { result->Reject(e); });
        return result;
    }
};

}  // namespace vantor::core
