#pragma once
// The base of every window: a component on a UI object, created from its template by the windows
// manager, shown and hidden in the manager's batches and kept for the life of the app.
//
// Hooks in batch order: OnStartShowing, OnShown (show batch); OnStartHiding, OnHidden (hide
// batch). Init runs once right after the manager creates the instance, WarmUp once when the app
// reaches ModulesInitialized.
#include <memory>
#include <string>
#include <string_view>

#include "kernel/promises/Promise.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Vector.h"
#include "ui/adapters/AppearAnimationHandler.h"
#include "ui/windows/IWindow.h"

namespace platform::ui {
class Button;
class CanvasGroup;
class RectTransform;
}  // namespace platform::ui

namespace vantor::core {

class WindowsManager;

class Window : public platform::Component, public virtual IWindow {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Vantor.Core.Windows.Window";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<Window>& record);
    // Every concrete window names itself: `using Self = MyWindow;` guards requests by type against
    // a class that silently inherits its base's name and singleton address.
    using Self = Window;

    // IWindow
    IAppearAnimationHandler* Animation() const override;
    void Show() override;
    void Hide() override;
    bool IsFullScreen() const override { return isFullScreen; }
    bool IsShown() const override { return isShown; }
    platform::ui::RectTransform* LayoutRect() override;
    IPromisePtr<> HidePromise() override;
    CanvasType GetCanvasType() const override { return canvasType; }
    bool ShowToolbarBackButton() const override { return showTopBarBackButton; }

    virtual void Init(WindowsManager* manager);
    virtual void HandleCloseButtonClick();
    virtual void WarmUp() {}
    // Whether the manager creates an instance of this template at its initialisation.
    virtual bool WarmUpInstance() const { return false; }
    virtual void OnStartShowing() {}
    virtual void OnShown() {}
    virtual void OnStartHiding() {}
    virtual void OnHidden() {}

    bool ShowTopBar() const { return showTopBar; }
    bool CanBeClosed() const { return closeButton.Get() != nullptr || showTopBarBackButton; }
    void SetCloseButtonActive(bool active);
    void SetShown();
    void SetHidden();
    void SetAlpha(float alpha);
    WindowsManager* Manager() const { return windowsManager; }

    // The class's simple name as messages print it ("PopUpWindow").
    std::string ClassName() const;

    // Set in the editor (the template).
    AppearAnimationHandler animationHandler;
    // The object carrying the appear animation, as templates name it (becomes animationHandler's
    // target at Init when that is unassigned).
    platform::Ref<platform::GameObject> animationObject;
    CanvasType canvasType = CanvasType::Window;
    bool isFullScreen = false;
    bool showTopBar = false;
    platform::Ref<platform::ui::Button> closeButton;
    bool showTopBarBackButton = false;

protected:
    bool isShown = false;
    platform::Ref<platform::ui::RectTransform> layoutRect;
    WindowsManager* windowsManager = nullptr;
    platform::Ref<platform::ui::CanvasGroup> canvasGroup;
    PromisePtr<> hidePromise;
    platform::Vector3 defaultLocalPosition;
};

}  // namespace vantor::core
