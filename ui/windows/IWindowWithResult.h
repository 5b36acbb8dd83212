#pragma once
#include "ui/windows/IWindow.h"

namespace vantor::core {

// A window that answers each request with a typed result.
template <typename R>
class IWindowWithResult : public virtual IWindow {
public:
    virtual IPromisePtr<R> Result() const = 0;
    virtual void CreateNewResultPromise() = 0;
};

}  // namespace vantor::core
