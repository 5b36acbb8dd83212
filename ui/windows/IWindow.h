#pragma once
// The contract of every window. The generic contracts derive from it virtually, so a window that
// takes arguments and produces a result is still one IWindow.
#include <memory>

#include "kernel/promises/IPromise.h"
#include "ui/adapters/IAppearAnimationHandler.h"
#include "ui/windows/CanvasType.h"

namespace platform::ui {
class RectTransform;
}

namespace vantor::core {

class IWindow {
public:
    virtual ~IWindow() = default;
    virtual IAppearAnimationHandler* Animation() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsFullScreen() const = 0;
    virtual bool IsShown() const = 0;
    virtual platform::ui::RectTransform* LayoutRect() = 0;
    virtual IPromisePtr<> HidePromise() = 0;
    virtual CanvasType GetCanvasType() const = 0;
    virtual bool ShowToolbarBackButton() const = 0;
};

}  // namespace vantor::core
