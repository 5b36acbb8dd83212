#pragma once
#include "ui/windows/IWindow.h"

namespace vantor::core {

// A window that takes typed arguments before it shows.
template <typename A>
class IWindowWithArgs : public virtual IWindow {
public:
    using IWindow::Show;
    virtual void Show(A args) = 0;
    virtual void SetArgs(A args) = 0;
};

}  // namespace vantor::core
