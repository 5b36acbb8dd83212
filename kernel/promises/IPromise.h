#pragma once
// The promise contracts. IPromise<> (IPromise<void>) is the value-less promise, IPromise<T> the
// promise that settles with a T. Registration calls return the promise itself for chaining.
// Promises are held through handles (kernel/promises/PromiseHandle.h); IPromisePtr<T>,
// PromisePtr<T> and IBasePromisePtr name the handles of each kind.
#include <exception>

#include "kernel/promises/Callback.h"
#include "kernel/promises/IBasePromise.h"
#include "kernel/promises/PromiseHandle.h"

namespace vantor::core {

template <typename T = void>
class IPromise;
template <typename T = void>
class Promise;

template <typename T = void>
using IPromisePtr = PromiseHandle<IPromise<T>>;
template <typename T = void>
using PromisePtr = PromiseHandle<Promise<T>>;
using IBasePromisePtr = PromiseHandle<IBasePromise>;

using ProgressAction = Callback<void(float)>;
using FailAction = Callback<void(const std::exception_ptr&)>;

template <>
class IPromise<void> : public IBasePromise {
public:
    virtual IPromise& Done(Action action) = 0;
    virtual IPromise& Progress(ProgressAction action) = 0;
    virtual IPromise& Catch(FailAction action) = 0;
    virtual IPromise& Always(Action action) = 0;
    virtual PromiseHandle<IPromise> Then(Action onSuccess = nullptr, FailAction onError = nullptr) = 0;
    // Forwards this promise into `otherPromise`; answers this promise.
    virtual IPromise& Channel(PromisePtr<> otherPromise) = 0;
};

template <typename T>
class IPromise : public IBasePromise {
public:
    virtual IPromise& Done(ActionOf<T> action) = 0;
    virtual IPromise& Progress(ProgressAction action) = 0;
    virtual IPromise& Catch(FailAction action) = 0;
    virtual IPromise& Always(ActionOf<T> action) = 0;
    virtual IPromisePtr<> Then(ActionOf<T> onSuccess = nullptr, FailAction onError = nullptr) = 0;
    virtual IPromise& Channel(PromisePtr<T> otherPromise) = 0;
};

}  // namespace vantor::core
