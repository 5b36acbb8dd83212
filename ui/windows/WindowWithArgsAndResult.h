/*
 * Joins the argument handling of WindowWithArgs with a result promise kept in a
 * ResultPromiseHolder. Show and SetArgs forward to the base, which stores the arguments and goes
 * through the manager; neither creates a new promise, which is left to CreateNewResultPromise.
 */
#pragma once
// Typed arguments in, a typed result out.
#include "ui/windows/IWindowWithArgsAndResult.h"
#include "ui/windows/ResultPromiseHolder.h"
#include "ui/windows/WindowWithArgs.h"

namespace vantor::core {

template <typename T, typename R>
class WindowWithArgsAndResult : public WindowWithArgs<T>, public virtual IWindowWithArgsAndResult<T, R> {
public:
    using WindowWithArgs<T>::Show;
    void Show() override { WindowWithArgs<T>::Show(); }
    void Show(T arguments) override { WindowWithArgs<T>::Show(std::move(arguments)); }
    void SetArgs(T arguments) override { WindowWithArgs<T>::SetArgs(std::move(arguments)); }
    IPromisePtr<R> Result() const override { return result.Current(); }
    void CreateNewResultPromise() override { result.CreateNew(); }
    bool Resolved() const { return result.Resolved(); }
    // this-> is required: ClassName comes from a base that depends on T, where an unqualified name
    // is not looked up.
    void Resolve(R value) { result.Resolve(std::move(value), this->ClassName()); }
    void Reject(std::exception_ptr exception) { result.Reject(std::move(exception), this->ClassName()); }

private:
    ResultPromiseHolder<R> result;
};

}  // namespace vantor::core
