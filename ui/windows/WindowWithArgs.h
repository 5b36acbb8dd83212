#pragma once
// A window that fills itself from typed arguments in OnStartShowing(args). Arguments stay from one
// show to the next until replaced.
#include <utility>

#include "ui/windows/IWindowWithArgs.h"
#include "ui/windows/Window.h"

namespace vantor::core {

template <typename T>
class WindowWithArgs : public Window, public virtual IWindowWithArgs<T> {
public:
    using Window::Show;
    void Show() override { Window::Show(); }
    void Show(T arguments) override {
        Arguments = std::move(arguments);
        Show();
    }
    void SetArgs(T arguments) override { Arguments = std::move(arguments); }
    void OnStartShowing() override { OnStartShowing(Arguments); }
    virtual void OnStartShowing(const T& /*arguments*/) {}

    T Arguments{};
};

}  // namespace vantor::core
