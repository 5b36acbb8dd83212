#pragma once
// A window that answers each request with a result of type R (Resolve / Reject, first answer wins).
#include "ui/windows/IWindowWithResult.h"
#include "ui/windows/ResultPromiseHolder.h"
#include "ui/windows/Window.h"

namespace vantor::core {

template <typename R>
class WindowWithResult : public Window, public virtual IWindowWithResult<R> {
public:
    IPromisePtr<R> Result() const override { return result.Current(); }
    void CreateNewResultPromise() override { result.CreateNew(); }
    bool Resolved() const { return result.Resolved(); }
    void Resolve(R value) { result.Resolve(std::move(value), ClassName()); }
    void Reject(std::exception_ptr exception) { result.Reject(std::move(exception), ClassName()); }

private:
    ResultPromiseHolder<R> result;
};

}  // namespace vantor::core
